// Builds the demo Data folder the game starts on, from tools/demo/manifest.tsv
// and the level sources tools/demo/levels/*.txt:
//   make_demo_data <folder> [--manifest <path>] [--levels <folder>]
//       ->   <folder>/Data/...
// The levels default to the folder "levels" beside the manifest.  The build
// runs it into build/game; the game then starts from that folder.

#include "tools/DemoDataBuilder.h"
#include "tools/DemoManifest.h"

#include <chrono>
#include <cstdio>
#include <string>

#ifndef CRESTWING_DEMO_MANIFEST
#define CRESTWING_DEMO_MANIFEST "tools/demo/manifest.tsv"
#endif

int main(int argc, char** argv)
{
    std::string folder;
    std::string manifestPath = CRESTWING_DEMO_MANIFEST;
    std::string levels;
    for (int i = 1; i < argc; ++i)
    {
        std::string argument = argv[i];
        if (argument == "--manifest" && i + 1 < argc)
            manifestPath = argv[++i];
        else if (argument == "--levels" && i + 1 < argc)
            levels = argv[++i];
        else if (folder.empty() && argument.rfind("--", 0) != 0)
            folder = argument;
        else
            folder.clear(), i = argc;
    }
    if (folder.empty())
    {
        std::fprintf(stderr, "usage: make_demo_data <folder> [--manifest <path>] [--levels <folder>]\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    CDemoManifest manifest;
    if (!manifest.Load(manifestPath))
    {
        std::fprintf(stderr, "make_demo_data: %s\n", manifest.Error().c_str());
        return 1;
    }
    CDemoDataBuilder builder;
    size_t slash = manifestPath.find_last_of('/');
    builder.m_levelSources = !levels.empty() ? levels
                             : slash == std::string::npos ? std::string("levels")
                                                          : manifestPath.substr(0, slash) + "/levels";
    if (!builder.Build(manifest, folder))
    {
        std::fprintf(stderr, "make_demo_data: %s\n", builder.Error().c_str());
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("make_demo_data: %s: %zu sprites (%zu frames, %zu bytes), %zu sounds (%zu bytes), %zu levels in "
                "%.2f s\n",
                DemoDataFolder(folder).c_str(), builder.m_sprites, builder.m_frames, builder.m_packBytes,
                builder.m_sounds, builder.m_libraryBytes, builder.m_levels, seconds);
    return 0;
}
