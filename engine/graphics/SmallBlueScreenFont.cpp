/*
 * Lays out the glyph rectangles of the small font and gives them to the base class on
 * construction.
 */
#include "engine/graphics/SmallBlueScreenFont.h"

// Its constructor runs before main and calls Glyphs, whose local static table is made on that
// first call, whatever the order of other globals.
CSmallBlueScreenFont g_smallBlueScreenFont;

CSmallBlueScreenFont::CSmallBlueScreenFont()
{
    _SetGlyphs(Glyphs(), Spacing);
}

// Seven rows of glyphs 17 pixels high, one pixel apart.
const GlyphTable& CSmallBlueScreenFont::Glyphs()
{
    // Row tops step by 18, the height of 17 plus the gap. Each width belongs to the character at
    // the same place in the string: the space in the fifth row is 6 wide.
    static const GlyphTable table = LayOutGlyphs({
        {0, 0, "ABCDEFGHIJKLM", {9, 9, 9, 9, 9, 9, 9, 9, 4, 7, 9, 9, 12}, {17}},
        {0, 18, "NOPQRSTUVWXY", {9, 9, 9, 9, 9, 9, 9, 9, 9, 14, 9, 9}, {17}},
        {0, 36, "Zabcdefghijklmn", {9, 8, 8, 8, 8, 8, 6, 8, 8, 3, 4, 8, 3, 12, 8}, {17}},
        {0, 54, "opqrstuvwxyz01", {9, 9, 9, 6, 9, 6, 9, 9, 12, 9, 9, 9, 8, 6}, {17}},
        {0, 72, "23456789 !@#$", {10, 9, 9, 9, 9, 9, 9, 9, 6, 3, 16, 10, 7}, {17}},
        {0, 90, "%^&*()-_=+\\|,.", {12, 7, 11, 7, 5, 5, 7, 9, 7, 7, 7, 3, 3, 3}, {17}},
        {0, 108, "<>/?;:'\"[]{}", {7, 7, 7, 7, 3, 3, 3, 6, 5, 5, 7, 7}, {17}},
    });
    return table;
}
