// Tells whether levels can be won by flying, read with the game's own reader:
//   check_level [--pack 2DArt.kvt] LEVEL.KVL...
// one line a level, "LEVEL: finishable" or "LEVEL: " and what keeps it from
// being won, a line each; status 0 when every level is finishable, 1 when
// one is not or can't be read.  The pack defaults to the 2DArt.kvt of the
// Data folder the first level lies in.

#include "engine/app/GameException.h"
#include "engine/app/GameSettings.h"
#include "engine/io/GameFile.h"
#include "engine/io/KSVISpritePack.h"
#include "tools/LevelChecker.h"
#include "tools/LevelToolSupport.h"
#include "world/Level.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
bool CheckOne(const std::string& path, KSVISpritePack& pack)
{
    TakeReaderTraces();
    CGameFile file;
    if (!file.Open(path.c_str(), "rb"))
    {
        std::printf("%s: cannot be opened\n", path.c_str());
        return false;
    }
    CLevel level;
    try
    {
        if (!level.Load(file, pack))
        {
            std::printf("%s: the game's reader refuses it\n%s", path.c_str(), TakeReaderTraces().c_str());
            return false;
        }
    }
    catch (const QRNGameException& error)
    {
        std::printf("%s: the game's reader refuses it: %s\n", path.c_str(), error.Description().c_str());
        return false;
    }
    const std::vector<std::string> faults = CLevelChecker::Check(level);
    level.Clear();
    if (faults.empty())
        std::printf("%s: finishable\n", path.c_str());
    for (const std::string& fault : faults)
        std::printf("%s: %s\n", path.c_str(), fault.c_str());
    return faults.empty();
}
} // namespace

int main(int argc, char** argv)
{
    std::string packPath;
    std::vector<std::string> paths;
    bool good = true;
    for (int i = 1; i < argc && good; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--pack" && i + 1 < argc)
            packPath = argv[++i];
        else if (argument.rfind("--", 0) == 0)
            good = false;
        else
            paths.push_back(argument);
    }
    if (!good || paths.empty())
    {
        std::fprintf(stderr, "usage: check_level [--pack 2DArt.kvt] LEVEL.KVL...\n");
        return 2;
    }
    if (packPath.empty())
        packPath = DefaultLevelPack(paths[0]);
    KeepReaderTraces();
    KSVISpritePack pack(false);
    if (!pack.Open(packPath.c_str(), "rb"))
    {
        std::fprintf(stderr, "check_level: cannot open the sprite pack %s\n", packPath.c_str());
        return 1;
    }
    // Only the tiles matter here; the background picture would come from the
    // game's own pack.
    BackgroundOn = 0;
    bool all = true;
    for (const std::string& path : paths)
        all = CheckOne(path, pack) && all;
    return all ? 0 : 1;
}
