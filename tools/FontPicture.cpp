/*
 * Builds font pictures from a glyph table, either as flat boxes in a colour per code or as
 * characters rendered through FreeType. Both start from a transparent picture just large enough
 * for the table's rectangles, and both treat a rectangle whose right edge is 0 as an absent glyph.
 * The FreeType library and face live for a single call, and a glyph that yields no bitmap falls
 * back to an outlined box.
 */
#include "tools/FontPicture.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H

const char* const DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace
{
// Right and bottom are exclusive, so their maxima are the size itself: rectangles ending at 40 and
// 64 need a width of 64. A table without glyphs gives a 1 x 1 picture.
PackPicture EmptyPictureFor(const GlyphTable& glyphs)
{
    int32_t width = 1;
    int32_t height = 1;
    for (const platform::Rect& r : glyphs)
        if (r.right != 0)
        {
            width = std::max(width, r.right);
            height = std::max(height, r.bottom);
        }
    return PackPicture(width, height, 0x00000000u);
}

// The frame lies one pixel inside the rectangle, so frames of adjoining glyphs stay apart. For a
// rectangle from 0 to 10 it runs along 1 and 8.
void OutlineBox(PackPicture& picture, const platform::Rect& r, uint32_t colour)
{
    for (int32_t x = r.left + 1; x < r.right - 1; ++x)
    {
        picture.At(x, r.top + 1) = colour;
        picture.At(x, r.bottom - 2) = colour;
    }
    for (int32_t y = r.top + 1; y < r.bottom - 1; ++y)
    {
        picture.At(r.left + 1, y) = colour;
        picture.At(r.right - 2, y) = colour;
    }
}
} // namespace

uint32_t GlyphColour(unsigned char code)
{
    // Opaque and different for every code.
    return 0xFF000000u | uint32_t(code) << 16 | uint32_t(255 - code) << 8 | uint32_t(code * 7 % 256);
}

PackPicture MakeGlyphBoxPicture(const GlyphTable& glyphs)
{
    PackPicture picture = EmptyPictureFor(glyphs);
    for (int code = 0; code < GlyphTableSize; ++code)
    {
        const platform::Rect& r = glyphs[static_cast<size_t>(code)];
        if (r.right != 0)
            picture.FillRect(r.left, r.top, r.right, r.bottom, GlyphColour(static_cast<unsigned char>(code)));
    }
    return picture;
}

PackPicture RenderFontPicture(const GlyphTable& glyphs, uint32_t colour, const std::string& fontPath)
{
    PackPicture picture = EmptyPictureFor(glyphs);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face is opened only if the library started; if either fails, the loop below draws boxes
    // alone.
    bool haveFont = FT_Init_FreeType(&library) == 0 && FT_New_Face(library, fontPath.c_str(), 0, &face) == 0;
    const uint32_t rgb = colour & 0x00FFFFFFu;
    // Every glyph at the capitals' size, on a baseline a quarter of that
    // height above the capitals' bottom: taller rectangles leave room for
    // descenders.
    const platform::Rect& capital = glyphs['A'];
    // Without an 'A' in the table this is 0, and each glyph is sized by its own rectangle.
    const int32_t lineHeight = capital.right != 0 ? capital.bottom - capital.top : 0;
    for (int code = 0; code < GlyphTableSize; ++code)
    {
        const platform::Rect& r = glyphs[static_cast<size_t>(code)];
        // A space has no ink and would otherwise count as not drawn and get a box.
        if (r.right == 0 || code == ' ')
            continue;
        const int32_t width = r.right - r.left;
        const int32_t height = r.bottom - r.top;
        bool drawn = false;
        const int32_t size = lineHeight > 0 ? std::min(lineHeight, height) : height;
        // The font size is three quarters of the line: size 16 gives 12 px, with the baseline 12
        // below the top and 4 rows left for descenders. The minimum of 1 avoids asking for size 0.
        if (haveFont && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, size * 3 / 4))) == 0 &&
            FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) == 0)
        {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            const int32_t baseline = r.top + size - size / 4;
            // Centres the bitmap; one wider than its rectangle overhangs on both sides and is cut
            // by the test below, so it can't spill into a neighbour.
            const int32_t left = r.left + (width - static_cast<int32_t>(bitmap.width)) / 2;
            const int32_t top = baseline - face->glyph->bitmap_top;
            for (unsigned int y = 0; y < bitmap.rows; ++y)
                for (unsigned int x = 0; x < bitmap.width; ++x)
                {
                    const int32_t px = left + static_cast<int32_t>(x);
                    const int32_t py = top + static_cast<int32_t>(y);
                    if (px < r.left || px >= r.right || py < r.top || py >= r.bottom)
                        continue;
                    const uint8_t coverage = bitmap.buffer[y * static_cast<unsigned int>(bitmap.pitch) + x];
                    // Coverage becomes the alpha and the colour stays at full strength; the alpha
                    // of the colour passed in is not used.
                    if (coverage)
                        picture.At(px, py) = uint32_t(coverage) << 24 | rgb;
                }
            drawn = bitmap.width > 0;
        }
        if (!drawn)
            OutlineBox(picture, r, 0xFF000000u | rgb);
    }
    if (face)
        FT_Done_Face(face);
    if (library)
        FT_Done_FreeType(library);
    return picture;
}
