#pragma once

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/KVSprite.h"

// The font of the HUD's info bar and the game manager's messages.
class CFullInfoFont : public CBitmapFont
{
public:
    static constexpr const char* SpriteName = "FullInfoFont";
    static constexpr int32_t Spacing = 0;

    CFullInfoFont();
    CKVSprite* GetSprite() override { return &m_sprite; }
    void GetSpriteName(char* buffer) override { CopySpriteName(buffer, SpriteName); }

    // Where each glyph lies in the font's picture: the one table the font
    // draws with and the font picture is made from.
    static const GlyphTable& Glyphs();

    CKVSprite m_sprite;
};

// The one shared instance (the HUD's message lines and the game manager's
// loading text); the HUD's loader loads its sprite and its release lets it go.
extern CFullInfoFont g_fullInfoFont;
