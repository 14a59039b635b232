/*
 * Picks a level's default sprite pack by testing whether the file exists, and gathers GAME_TRACE
 * lines in one shared string, which the Keep hook fills once KeepReaderTraces has set it and
 * TakeReaderTraces empties.
 */
#include "tools/LevelToolSupport.h"

#include "engine/app/GameTrace.h"

#include <sys/stat.h>

namespace
{
std::string g_traces;

void Keep(const char* text)
{
    if (std::string(text).find("GAME_TRACE") != std::string::npos)
        g_traces += text;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}
} // namespace

std::string DefaultLevelPack(const std::string& levelPath)
{
    const size_t slash = levelPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : levelPath.substr(0, slash);
    // For "Data/Levels/a" this tries "Data/Levels/../2DArt.kvt".
    return Exists(folder + "/../2DArt.kvt") ? folder + "/../2DArt.kvt" : "Data/2DArt.kvt";
}

void KeepReaderTraces()
{
    SetDebugOutputHook(Keep);
}

std::string TakeReaderTraces()
{
    std::string traces;
    traces.swap(g_traces);
    return traces;
}
