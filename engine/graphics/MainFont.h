#pragma once

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/KVSprite.h"

// The large font of the menus and screens; the same glyph layout as CMainFontWhite.
class CMainFont : public CBitmapFont
{
public:
    static constexpr const char* SpriteName = "MainFont";
    static constexpr int32_t Spacing = -4;

    CMainFont();
    CKVSprite* GetSprite() override { return &m_sprite; }
    void GetSpriteName(char* buffer) override { CopySpriteName(buffer, SpriteName); }

    // Where each glyph lies in the font's picture: the one table the font
    // draws with and the font picture is made from.
    static const GlyphTable& Glyphs();

    CKVSprite m_sprite;
};
