#pragma once

#include <cstddef>
#include <string>

class CDemoManifest;

// Writes the demo Data folder from the manifest: <folder>/Data/2DArt.kvt
// (every picture row, in manifest order), Data/CrestwingSFX.kap (every
// sound row) and Data/Ferrul.jpg; with a folder of level sources also
// Data/Levels/<name>.KVL for each of the game's 23 levels, their tiles'
// masks from the pack just written.  The same input gives the same bytes.
class CDemoDataBuilder
{
public:
    bool Build(const CDemoManifest& manifest, const std::string& folder);
    const std::string& Error() const { return m_error; }

    // Holds <name>.txt for exactly the 23 level names of the game; empty:
    // no levels are written.
    std::string m_levelSources;

    // What the last build wrote.
    size_t m_sprites = 0;
    size_t m_frames = 0;
    size_t m_sounds = 0;
    size_t m_packBytes = 0;
    size_t m_libraryBytes = 0;
    size_t m_levels = 0;

private:
    bool _Fail(const std::string& message);
    bool _BuildLevels(const std::string& data);
    std::string m_error;
};

// The data folder's path inside a game folder ("<folder>/Data").
std::string DemoDataFolder(const std::string& gameFolder);
