#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/io/GameString.h"

#include <cstdint>

// One image button of a dialog: its two pictures, its hit rectangle and an
// optional caption over it.
class CMenuButton
{
public:
    // The caption offsets that ask for a centred caption, resolved with the
    // current font at the next draw.
    static constexpr int32_t CentreCaption = 0xFFFFFF;

    // A new caption is centred again, whatever its offsets were.
    void SetCaption(const char* caption);
    void Draw(bool selected);

    CKVSprite m_highlightSprite;
    CKVSprite m_normalSprite;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    CGameString m_caption;
    int32_t m_captionOffsetX = CentreCaption;
    int32_t m_captionOffsetY = CentreCaption;
    uint8_t m_enabled = 1;
};
