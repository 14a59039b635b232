#include "engine/graphics/MainFont.h"

#include "engine/graphics/MainFontWhite.h"

CMainFont::CMainFont()
{
    _SetGlyphs(Glyphs(), Spacing);
}

// The white font's picture in another colour: the same layout.
const GlyphTable& CMainFont::Glyphs()
{
    return CMainFontWhite::Glyphs();
}
