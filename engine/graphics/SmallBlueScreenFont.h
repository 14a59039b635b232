#pragma once

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/KVSprite.h"

// The small font of the HUD, the menu dialogs and the world-map and end-game screens.
class CSmallBlueScreenFont : public CBitmapFont
{
public:
    static constexpr const char* SpriteName = "SmallBlueScreen";
    static constexpr int32_t Spacing = 0;

    CSmallBlueScreenFont();
    CKVSprite* GetSprite() override { return &m_sprite; }
    void GetSpriteName(char* buffer) override { CopySpriteName(buffer, SpriteName); }

    // Where each glyph lies in the font's picture: the one table the font
    // draws with and the font picture is made from.
    static const GlyphTable& Glyphs();

    CKVSprite m_sprite;
};

// The one shared instance (the HUD's weapon and info-bar texts); the HUD's
// loader loads its sprite and its release lets it go.
extern CSmallBlueScreenFont g_smallBlueScreenFont;
