#pragma once

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/KVSprite.h"

// The narrow font of the HUD's figures.
class CFontImpact : public CBitmapFont
{
public:
    static constexpr const char* SpriteName = "FontImpact";
    static constexpr int32_t Spacing = 1;

    CFontImpact();
    CKVSprite* GetSprite() override { return &m_sprite; }
    void GetSpriteName(char* buffer) override { CopySpriteName(buffer, SpriteName); }

    // Where each glyph lies in the font's picture: the one table the font
    // draws with and the font picture is made from.
    static const GlyphTable& Glyphs();

    CKVSprite m_sprite;
};

// The one shared instance (the HUD's score); the HUD's loader loads its sprite
// and its release lets it go.
extern CFontImpact g_fontImpact;
