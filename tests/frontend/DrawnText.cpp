/*
 * Turns recorded draw calls back into text, so that tests can compare what a bitmap font drew with
 * the strings they expect. ReadTexts walks the draws in order, looks up the source rectangle of
 * those using the font's texture, and joins glyphs that continue one another. Drawable puts an
 * expected string through the same lookup, and TextsAt picks texts by their starting place.
 */
#include "tests/frontend/DrawnText.h"

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteFrame.h"

namespace
{
// The first character drawn with this rectangle: fonts may draw several
// characters with one glyph.
int CodeOf(const CBitmapFont& font, const platform::Rect& source)
{
    for (int c = 0; c < GlyphTableSize; ++c)
    {
        const platform::Rect& glyph = font.m_glyphs[c];
        if (font.HasGlyph(static_cast<unsigned char>(c)) && glyph.left == source.left && glyph.top == source.top &&
            glyph.right == source.right && glyph.bottom == source.bottom)
            return c;
    }
    return -1;
}
} // namespace

std::vector<DrawnText> ReadTexts(const std::vector<RecordingGraphicsDevice::DrawCall>& draws, const CBitmapFont& font)
{
    std::vector<DrawnText> texts;
    const CSpriteFrame* frame = font.m_pSprite ? font.m_pSprite->m_pFirstFrame : nullptr;
    if (!frame)
        return texts;
    float penX = 0.0f;
    bool open = false; // the last draw was a glyph of this font
    for (const RecordingGraphicsDevice::DrawCall& draw : draws)
    {
        if (draw.texture != frame->m_pTexture || !draw.hasSource)
        {
            // Any other draw in between ends the text, even if the next glyph stands just where
            // the pen was.
            open = false;
            continue;
        }
        const int code = CodeOf(font, draw.source);
        if (code < 0)
        {
            open = false;
            continue;
        }
        // The stored y was cut to a whole number, so a glyph drawn at y = 10.5 does not join the
        // text before it.
        const bool continues = open && !texts.empty() && draw.translation.x == penX &&
                               draw.translation.y == static_cast<float>(texts.back().y) &&
                               draw.colour == texts.back().colour;
        if (!continues)
            texts.push_back(
                {static_cast<int>(draw.translation.x), static_cast<int>(draw.translation.y), draw.colour, ""});
        texts.back().text += static_cast<char>(code);
        // For a glyph 8 wide with spacing 1, drawn at x = 100 and scale 0.5, the pen goes to
        // 104.5, cut to 104.
        const platform::Rect& glyph = font.m_glyphs[code];
        // The pen's next place, truncated as the font truncates it.
        penX = static_cast<float>(static_cast<int32_t>(
            draw.translation.x + draw.scaling.x * static_cast<float>(font.m_spacing + glyph.right - glyph.left)));
        open = true;
    }
    return texts;
}

std::string Drawable(const CBitmapFont& font, const std::string& text)
{
    std::string drawn;
    // The casts matter where char is signed: codes from 128 up would otherwise index the glyph
    // table with negative numbers.
    for (char c : text)
        if (font.HasGlyph(static_cast<unsigned char>(c)))
            drawn += static_cast<char>(CodeOf(font, font.m_glyphs[static_cast<unsigned char>(c)]));
    return drawn;
}

std::vector<DrawnText> TextsAt(const std::vector<DrawnText>& texts, int x, int y)
{
    std::vector<DrawnText> found;
    for (const DrawnText& text : texts)
        if (text.x == x && text.y == y)
            found.push_back(text);
    return found;
}
