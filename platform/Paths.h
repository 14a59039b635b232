#pragma once

#include <string>

namespace platform
{
// The user's application-data folder: $XDG_DATA_HOME, else
// $HOME/.local/share (created when missing).  No trailing separator.
std::string UserDataFolder();

// Creates one folder; false when it does not exist afterwards.
bool CreateFolder(const std::string& path);

// Turns the game's '\' separators into '/'.
std::string NativePath(const char* path);

// Replaces the file at path with the bytes written to a temporary file
// beside it: rename is atomic, so the old file stays whole until the new
// one is complete.
bool ReplaceFile(const std::string& temporaryPath, const std::string& path);
} // namespace platform
