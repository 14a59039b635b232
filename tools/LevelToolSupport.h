#pragma once

#include <string>

// What the programs that read levels with the game's reader share.

// The 2DArt.kvt of the Data folder a level lies in (LEVEL's folder's
// parent), else the working folder's Data/2DArt.kvt.
std::string DefaultLevelPack(const std::string& levelPath);

// From now on the game's trace lines (they say why its reader refused a
// file) are kept; the sprite loads and other log lines are no news.
void KeepReaderTraces();
// The trace lines kept since the last call, which forgets them.
std::string TakeReaderTraces();
