#pragma once

#include "platform/GraphicsDevice.h"

#include <array>
#include <cstdint>
#include <initializer_list>

class CKVSprite;

// A glyph rectangle for each character code 0 to 254 in the font picture's
// pixels (right and bottom exclusive); a character has a glyph when its
// right edge is not 0.  Code 255 never has one.
constexpr int32_t GlyphTableSize = 255;
using GlyphTable = std::array<platform::Rect, GlyphTableSize>;

// One run of glyphs in a font picture: the characters side by side from
// (left, top), each as wide as its width; heights holds one height for the
// whole run or one a glyph.
struct GlyphRun
{
    int32_t left;
    int32_t top;
    const char* characters;
    std::initializer_list<int32_t> widths;
    std::initializer_list<int32_t> heights;
};
// The table of a picture laid out in runs; every other entry is empty.
GlyphTable LayOutGlyphs(std::initializer_list<GlyphRun> runs);

// All text of the game is drawn from pictures: the first frame of a font's
// sprite holds every glyph, and the table says where each one is.  Texts
// are single bytes; '\n' starts a new line; codes without a glyph are
// skipped without moving the pen.
class CBitmapFont
{
public:
    CBitmapFont();
    virtual ~CBitmapFont() = default;
    CBitmapFont(const CBitmapFont&) = delete;
    CBitmapFont& operator=(const CBitmapFont&) = delete;

    // Every font returns its own sprite member and copies its sprite's name,
    // terminated, into a buffer of 256 characters.
    virtual CKVSprite* GetSprite() = 0;
    virtual void GetSpriteName(char* buffer) = 0;

    // Loads the font's sprite at native size; a missing one is fatal.
    void Init();

    // White with the given alpha; returns the text's length.
    int32_t DrawTextAlpha(int32_t x, int32_t y, const char* text, uint8_t alpha, float scale);
    int32_t DrawTextColored(int32_t x, int32_t y, const char* text, uint32_t colour, float scale);
    // 0 as DrawTextColored; 1 puts the right edge at x, 2 centres on x, any
    // other value starts at x.
    int32_t DrawTextAligned(int32_t x, int32_t y, const char* text, uint32_t colour, int32_t alignment, float scale);
    // Unscaled: the widest line, and the tallest glyph of the whole text.
    void MeasureText(const char* text, int32_t& width, int32_t& height);

    bool HasGlyph(unsigned char code) const { return code < GlyphTableSize && m_glyphs[code].right != 0; }

    CKVSprite* m_pSprite = nullptr;
    GlyphTable m_glyphs;
    // Pixels added after every glyph's width (may be negative).
    int32_t m_spacing = 2;

protected:
    void _SetGlyphs(const GlyphTable& glyphs, int32_t spacing);

private:
    // The pen walk the draws share; lineAdvanceExtra is the 2 pixels the
    // plain draws add to a line break.
    void _Draw(int32_t startX, int32_t y, const char* text, uint32_t colour, float scale, int32_t lineAdvanceExtra);
};

// Copies a font's sprite name into a caller's 256-character buffer.
void CopySpriteName(char* buffer, const char* name);
