#pragma once

#include <string>

// The test Data folder's sound library: every sound the game loads by name,
// each a short tone (music tracks a longer stereo one), WAV or Ogg Vorbis
// by the name's extension.  A name missing from the library is fatal, so a
// part that loads a new sound adds its name here.
bool WriteTestSoundLibrary(const std::string& path);
