#include "engine/graphics/FontImpact.h"

CFontImpact g_fontImpact;

CFontImpact::CFontImpact()
{
    _SetGlyphs(Glyphs(), Spacing);
}

// Capitals and the space, small letters and the digits in rows of their
// own; the rest of the punctuation sits further up, beside other art of
// the picture.  Letters with descenders and the tall marks are taller.
const GlyphTable& CFontImpact::Glyphs()
{
    static const GlyphTable table = LayOutGlyphs({
        {0, 140, "ABCDEFGHIJKLMNOPQRSTUVWXYZ ",
         {11, 12, 12, 12, 11, 11, 11, 11, 5, 8, 11, 11, 14, 11, 11, 11, 11, 11, 11, 11, 11, 11, 17, 11, 11, 11, 7},
         {12}},
        {1, 159, "abcdefghijklmnopqrstuvwxyz",
         {8, 8, 8, 8, 8, 5, 8, 8, 4, 4, 8, 4, 12, 8, 8, 8, 8, 6, 8, 5, 8, 8, 12, 8, 8, 8},
         {12, 12, 12, 12, 12, 12, 15, 12, 12, 15, 12, 12, 12, 12, 12, 15, 15, 12, 12, 12, 12, 12, 12, 12, 15, 12}},
        {0, 178, "0123456789!@", {8, 5, 8, 8, 8, 8, 8, 8, 8, 8, 4, 20}, {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 16}},
        {151, 46, "#$%^&*()-=+\\|,.<>/?;:'\"{}~",
         {9, 8, 12, 8, 11, 7, 5, 5, 6, 8, 8, 6, 2, 3, 3, 8, 8, 6, 8, 3, 3, 2, 5, 6, 6, 9},
         {12, 19, 12, 12, 12, 12, 19, 19, 12, 12, 12, 12, 19, 14, 12, 12, 12, 12, 12, 14, 12, 12, 12, 19, 19, 12}},
    });
    return table;
}
