#pragma once

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/KVSprite.h"

// The large white font of the HUD, the score pop-ups, the intro and the name entry.
class CMainFontWhite : public CBitmapFont
{
public:
    static constexpr const char* SpriteName = "MainFontWhite";
    static constexpr int32_t Spacing = -4;

    CMainFontWhite();
    CKVSprite* GetSprite() override { return &m_sprite; }
    void GetSpriteName(char* buffer) override { CopySpriteName(buffer, SpriteName); }

    // Where each glyph lies in the font's picture: the one table the font
    // draws with and the font picture is made from.
    static const GlyphTable& Glyphs();

    CKVSprite m_sprite;
};

// The one shared instance (the HUD's lives and the score pop-ups); the HUD's
// loader loads its sprite and its release lets it go.
extern CMainFontWhite g_mainFontWhite;
