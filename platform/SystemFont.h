#pragma once

#include <cstdint>
#include <vector>

namespace platform
{
// The small built-in text face of the device: printable ASCII (32 .. 126)
// in 5 x 8 glyphs (rows 0 .. 6 above the base line, row 7 for descenders),
// laid out in cells of Advance x LineHeight pixels.  Other characters show
// as '?'; '\n' starts a new line.
namespace SystemFont
{
constexpr int GlyphWidth = 5;
constexpr int GlyphHeight = 8;
constexpr int Advance = 6;
constexpr int LineHeight = 9;
// The glyphs sit in a grid of AtlasColumns x AtlasRows cells of
// GlyphWidth x GlyphHeight in the atlas picture.
constexpr int AtlasColumns = 16;
constexpr int AtlasRows = 6;
constexpr int AtlasWidth = AtlasColumns * GlyphWidth;
constexpr int AtlasHeight = AtlasRows * GlyphHeight;

// Eight rows of a glyph, bit 4 the leftmost pixel.
const uint8_t* Glyph(char c);
// The atlas cell of a character (after the '?' substitution).
int AtlasIndex(char c);
// All glyphs as A8R8G8B8 words: white, opaque where a glyph pixel is set,
// transparent elsewhere; rows top-down, AtlasWidth words a row.
std::vector<uint32_t> AtlasPixels();
// Widest line x number of lines, in pixels; 0 x 0 for an empty text.
void Measure(const char* text, int& width, int& height);
} // namespace SystemFont
} // namespace platform
