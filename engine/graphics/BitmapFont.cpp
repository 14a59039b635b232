/*
 * Draws and measures text using glyph rectangles that point into a sprite's first frame.
 * LayOutGlyphs builds a font's table, _SetGlyphs stores it, and Init loads the sprite the draws
 * read. The public draws all end in one pen walk, _Draw; MeasureText makes the same walk unscaled,
 * which lets DrawTextAligned shift the start before drawing.
 */
#include "engine/graphics/BitmapFont.h"

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteFrame.h"

#include <cstring>

namespace
{
int32_t Truncate(float value)
{
    // The cast drops the fraction towards zero: 10.8 becomes 10 and -2.5 becomes -2.
    return static_cast<int32_t>(value);
}
} // namespace

GlyphTable LayOutGlyphs(std::initializer_list<GlyphRun> runs)
{
    GlyphTable table{};
    for (const GlyphRun& run : runs)
    {
        // A run at (0, 140) with "AB", widths 11 and 12 and height 12 gives A the rectangle 0,
        // 140, 11, 152 and B 11, 140, 23, 152.
        int32_t x = run.left;
        const int32_t* width = run.widths.begin();
        const int32_t* height = run.heights.begin();
        for (const char* c = run.characters; *c && width != run.widths.end(); ++c, ++width)
        {
            const unsigned char code = static_cast<unsigned char>(*c);
            // A single height serves the whole run; with several, the list must hold one for each
            // character walked.
            const int32_t h = run.heights.size() == 1 ? *run.heights.begin() : *height++;
            if (code < GlyphTableSize)
                table[code] = platform::Rect{x, run.top, x + *width, run.top + h};
            x += *width;
        }
    }
    return table;
}

void CopySpriteName(char* buffer, const char* name)
{
    std::strncpy(buffer, name, 255);
    // strncpy writes no terminator when the name has 255 characters or more.
    buffer[255] = 0;
}

CBitmapFont::CBitmapFont()
{
    m_glyphs.fill(platform::Rect{});
}

void CBitmapFont::_SetGlyphs(const GlyphTable& glyphs, int32_t spacing)
{
    m_glyphs = glyphs;
    m_spacing = spacing;
}

void CBitmapFont::Init()
{
    char name[256] = {};
    GetSpriteName(name);
    m_pSprite = GetSprite();
    m_pSprite->Load(name, -1, -1);
}

int32_t CBitmapFont::DrawTextAlpha(int32_t x, int32_t y, const char* text, uint8_t alpha, float scale)
{
    return DrawTextColored(x, y, text, uint32_t(alpha) << 24 | 0xFFFFFFu, scale);
}

int32_t CBitmapFont::DrawTextColored(int32_t x, int32_t y, const char* text, uint32_t colour, float scale)
{
    if (!text)
        return 0;
    _Draw(x, y, text, colour, scale, 2);
    return static_cast<int32_t>(std::strlen(text));
}

int32_t CBitmapFont::DrawTextAligned(int32_t x, int32_t y, const char* text, uint32_t colour, int32_t alignment,
                                     float scale)
{
    if (!text)
        return 0;
    if (alignment == 0)
        return DrawTextColored(x, y, text, colour, scale);
    int32_t startX = x;
    if (alignment == 1 || alignment == 2)
    {
        int32_t width = 0;
        int32_t height = 0;
        MeasureText(text, width, height);
        // With x = 400, scale 1 and a width of 101, alignment 1 starts at 299 and alignment 2 at
        // 350, as 101 / 2 is 50.
        if (alignment == 1)
            startX = Truncate(static_cast<float>(x) - scale * static_cast<float>(width));
        else
            startX = Truncate(static_cast<float>(x) - scale * static_cast<float>(width / 2));
    }
    // Every line starts where the widest line does, and a line break adds
    // the glyph height alone.
    _Draw(startX, y, text, colour, scale, 0);
    return static_cast<int32_t>(std::strlen(text));
}

void CBitmapFont::_Draw(int32_t startX, int32_t y, const char* text, uint32_t colour, float scale,
                        int32_t lineAdvanceExtra)
{
    // Without a sprite or a first frame the pen still walks the text, but nothing is drawn.
    CSpriteFrame* frame = m_pSprite ? m_pSprite->m_pFirstFrame : nullptr;
    const platform::Rect& a = m_glyphs['A'];
    int32_t penX = startX;
    int32_t penY = y;
    for (const char* c = text; *c; ++c)
    {
        const unsigned char code = static_cast<unsigned char>(*c);
        if (code == '\n')
        {
            penX = startX;
            // The line height comes from the letter A: 12 pixels plus 2 extra at scale 1.5 move
            // the pen down 21.
            penY = Truncate(static_cast<float>(penY) + scale * static_cast<float>((a.bottom - a.top) + lineAdvanceExtra));
            continue;
        }
        if (!HasGlyph(code))
            continue;
        const platform::Rect& glyph = m_glyphs[code];
        if (frame)
            frame->DrawRectRotatedScaledTinted(penX, penY, 0, 0, 0.0f, scale, scale, colour, glyph);
        // The pen is cut to a whole pixel after each glyph, so fractions are lost as it goes: two
        // steps of 19.5 from 0 end at 38, not 39.
        penX = Truncate(static_cast<float>(penX) + scale * static_cast<float>(m_spacing + glyph.right - glyph.left));
    }
}

void CBitmapFont::MeasureText(const char* text, int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    if (!text)
        return;
    int32_t line = 0;
    for (const char* c = text; *c; ++c)
    {
        const unsigned char code = static_cast<unsigned char>(*c);
        if (code == '\n')
        {
            if (line > width)
                width = line;
            line = 0;
            continue;
        }
        if (!HasGlyph(code))
            continue;
        const platform::Rect& glyph = m_glyphs[code];
        // Spacing counts after the last glyph too: widths 11 and 12 with spacing 2 measure 27.
        line += m_spacing + glyph.right - glyph.left;
        if (glyph.bottom - glyph.top > height)
            height = glyph.bottom - glyph.top;
    }
    // The last line has no line break to close it, so it is compared here.
    if (line > width)
        width = line;
}
