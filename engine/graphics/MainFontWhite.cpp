/*
 * Lays out the glyph rectangles of the large white font and gives them to the base class on
 * construction.
 */
#include "engine/graphics/MainFontWhite.h"

// Built during static initialisation. The table is a local static made on the first call of
// Glyphs, so it exists whenever this constructor asks for it.
CMainFontWhite g_mainFontWhite;

CMainFontWhite::CMainFontWhite()
{
    _SetGlyphs(Glyphs(), Spacing);
}

// Three rows of glyphs 33 pixels high, one pixel apart.
const GlyphTable& CMainFontWhite::Glyphs()
{
    // Row tops step by 34, the height of 33 plus the gap. Widths pair with characters in order, so
    // the space in the third row is 10 wide.
    static const GlyphTable table = LayOutGlyphs({
        {0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd",
         {17, 17, 17, 18, 16, 15, 18, 18, 9, 13, 18, 15, 23, 18, 19, 16, 18, 17, 16, 16, 17, 17, 25, 17, 17, 16,
          16, 16, 15, 16},
         {33}},
        {0, 34, "efghijklmnopqrstuvwxyz012345678",
         {17, 13, 18, 18, 9, 10, 17, 9, 25, 18, 18, 18, 18, 14, 16, 13, 18, 17, 25, 18, 18, 16,
          16, 12, 16, 16, 16, 16, 16, 16, 16},
         {33}},
        {0, 68, "9 !@#$%^&*()-_=+\\|,.<>/?;:'\"[]{}",
         {17, 10, 8, 24, 18, 16, 22, 14, 20, 13, 10, 10, 11, 16, 15, 15, 12, 8, 8, 8, 14, 14, 12, 15, 8, 8, 8, 12,
          10, 10, 11, 11},
         {33}},
    });
    return table;
}
