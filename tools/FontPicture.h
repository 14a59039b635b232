#pragma once

#include "engine/graphics/BitmapFont.h"
#include "tools/SpritePackWriter.h"

#include <cstdint>
#include <string>

// Font pictures drawn from a font's own glyph table, so the picture and the
// table can never disagree.  The picture is as large as the table needs.

// Each glyph's rectangle filled with GlyphColour(code): tests read back
// which glyph landed where.
PackPicture MakeGlyphBoxPicture(const GlyphTable& glyphs);
uint32_t GlyphColour(unsigned char code);

// Each glyph rendered from a TrueType font (fitted into its rectangle, in
// the colour, on transparent); a glyph the font can't render, or every
// glyph when the font file can't be opened, becomes an outlined box.
PackPicture RenderFontPicture(const GlyphTable& glyphs, uint32_t colour, const std::string& fontPath);

// The system's bold sans-serif font file the demo data renders with.
extern const char* const DefaultFontPath;
