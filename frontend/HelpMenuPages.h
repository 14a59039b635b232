#pragma once

#include "platform/GraphicsDevice.h"

#include <cstdint>
#include <vector>

// What the help pages show, as tables one routine draws (CHelpMenu::Render).
// Places are relative to the help frame's left and top.

// A line of text in the help's font, scale 1.
struct HelpText
{
    int32_t x, y;
    uint32_t colour;
    int32_t alignment; // 0 from x, 1 ending at x, 2 centred on x
    const char* text;
};

// The animated picture of a pick-up item kind, drawn by its anchor.
struct HelpIcon
{
    int32_t x, y;
    int32_t item; // 0-22
};

// The help's own pictures.
enum class HelpSprite : uint8_t
{
    Ship,        // a frame by its anchor, scaled (a negative scale mirrors)
    RotateArrow, // likewise
    UpArrow,     // likewise
    Shot,        // turned by the angle, added to the picture under it
    Hatch,       // the source rectangle of the sprite
    Hole,        // the hole's animation by its anchor
    GateButton,  // the source rectangle of the sprite
    Total,
};

struct HelpPicture
{
    HelpSprite sprite;
    int32_t frame;
    int32_t x, y;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float angle = 0.0f; // radians
    platform::Rect source{};
};

struct HelpPage
{
    std::vector<HelpText> texts;
    std::vector<HelpIcon> icons;
    std::vector<HelpPicture> pictures;
};

constexpr int32_t HelpPageCount = 9;
// The page of an index 0-8.
const HelpPage& GetHelpPage(int32_t index);

constexpr uint32_t HelpOrange = 0xFFFF942Bu;
constexpr uint32_t HelpWhite = 0xFFFFFFFFu;
constexpr uint32_t HelpGrey = 0xFFA0A0A0u;
