#pragma once

#include "tools/SpritePackWriter.h"

#include <string>

// The sprites every start of the game loads before a level: the maker's
// logo "kesvlogo", the five fonts' pictures (rendered from the fonts' own
// glyph tables), and the pictures of the main menu, its dialogs and the
// world map.  The test Data folder's pack holds these.
void AddStartUpSprites(CSpritePackWriter& writer);
bool WriteStartUpSpritePack(const std::string& path);
