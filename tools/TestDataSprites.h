#pragma once

#include "tools/SpritePackWriter.h"

#include <string>

// The sprites every start of the game loads before a level: the maker's
// logo "kesvlogo" and the five fonts' pictures (rendered from the fonts'
// own glyph tables).  The test Data folder's pack holds these.
void AddStartUpSprites(CSpritePackWriter& writer);
bool WriteStartUpSpritePack(const std::string& path);
