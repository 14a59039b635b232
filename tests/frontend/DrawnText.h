#pragma once

#include "engine/graphics/BitmapFont.h"
#include "tests/support/lib/RecordingGraphicsDevice.h"

#include <string>
#include <vector>

// A text as a bitmap font drew it: its glyph draws read back into the
// characters whose rectangles they show.  Glyphs that follow one another
// where the pen would put them (same line, colour and scale) are one text.
struct DrawnText
{
    int x = 0;
    int y = 0;
    uint32_t colour = 0;
    std::string text;
};

std::vector<DrawnText> ReadTexts(const std::vector<RecordingGraphicsDevice::DrawCall>& draws, const CBitmapFont& font);

// The text as ReadTexts reads it back: characters without a glyph left out,
// characters that share a glyph read as the first of them.
std::string Drawable(const CBitmapFont& font, const std::string& text);

// The texts read at a place, in the order they were drawn.
std::vector<DrawnText> TextsAt(const std::vector<DrawnText>& texts, int x, int y);
