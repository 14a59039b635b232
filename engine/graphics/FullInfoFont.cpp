/*
 * Supplies one bitmap font with its glyph table: the constructor hands the table and the spacing
 * to the base class.
 */
#include "engine/graphics/FullInfoFont.h"

CFullInfoFont g_fullInfoFont;

CFullInfoFont::CFullInfoFont()
{
    _SetGlyphs(Glyphs(), Spacing);
}

// Six rows of glyphs 33 pixels high, one pixel apart.
const GlyphTable& CFullInfoFont::Glyphs()
{
    // Built at the first call and kept for later ones. Each row's y is 34 times its index, so the
    // sixth starts at 170.
    static const GlyphTable table = LayOutGlyphs({
        {0, 0, "ABCDEFGHIJKLMNO", {19, 19, 19, 19, 19, 16, 19, 19, 7, 12, 19, 16, 24, 19, 19}, {33}},
        {0, 34, "PQRSTUVWXYZabc", {18, 18, 18, 18, 18, 18, 18, 26, 18, 18, 18, 14, 14, 14}, {33}},
        {0, 68, "defghijklmnopqrstu", {14, 14, 9, 14, 14, 5, 6, 14, 5, 22, 14, 14, 14, 14, 10, 14, 9, 14}, {33}},
        {0, 102, "vwxyz0123456789 !", {15, 24, 15, 15, 15, 14, 10, 16, 16, 16, 16, 15, 16, 15, 16, 6, 5}, {33}},
        {0, 136, "@#$%^&*()-_=+\\|,", {24, 17, 14, 20, 12, 18, 12, 8, 8, 12, 14, 12, 12, 12, 4, 5}, {33}},
        {0, 170, ".<>/?;:'\"[]{}", {5, 12, 12, 12, 12, 5, 5, 4, 9, 8, 8, 12, 12}, {33}},
    });
    return table;
}
