#pragma once

#include "tools/SpritePackWriter.h"

#include <string>
#include <vector>

struct DemoPictureEntry;
class CDemoTextRenderer;

// The frames of one picture row of the demo manifest, each the row's width
// by height, drawn by the generator its draw column names.  False with the
// reason for a generator that does not exist or a row it cannot fill (a font
// picture too small for its glyph table, a missing outline font).
bool DrawDemoPicture(const DemoPictureEntry& entry, CDemoTextRenderer& text, std::vector<PackPicture>& frames,
                     std::string& error);
