#pragma once

#include <cstddef>
#include <string>

class CDemoManifest;

// Writes the demo Data folder from the manifest: <folder>/Data/2DArt.kvt
// (every picture row, in manifest order), Data/CrestwingSFX.kap (every
// sound row) and Data/Ferrul.jpg.  The same manifest gives the same bytes.
class CDemoDataBuilder
{
public:
    bool Build(const CDemoManifest& manifest, const std::string& folder);
    const std::string& Error() const { return m_error; }

    // What the last build wrote.
    size_t m_sprites = 0;
    size_t m_frames = 0;
    size_t m_sounds = 0;
    size_t m_packBytes = 0;
    size_t m_libraryBytes = 0;

private:
    bool _Fail(const std::string& message);
    std::string m_error;
};

// The data folder's path inside a game folder ("<folder>/Data").
std::string DemoDataFolder(const std::string& gameFolder);
