// Writes a settings file "GameSettings.dat" with the game's defaults:
//   write_settings <path> [--windowed]
// --windowed turns full screen off (a fresh machine starts in full screen).

#include "engine/app/GameSettings.h"
#include "engine/io/GameFile.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: write_settings <path> [--windowed]\n");
        return 2;
    }
    CGameSettings settings;
    for (int i = 2; i < argc; ++i)
        if (std::strcmp(argv[i], "--windowed") == 0)
            settings.m_fullScreen = 0;
    CGameFile file;
    if (!file.Open(argv[1], "wb") || !settings.Write(file))
    {
        std::fprintf(stderr, "write_settings: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
