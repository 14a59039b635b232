// Writes a settings file "GameSettings.dat" with the game's defaults:
//   write_settings <path> [--windowed] [--layers-off] [--local NAME=SCORE]...
// --windowed turns full screen off (a fresh machine starts in full screen);
// --layers-off turns the background picture and the middle layer off, so a
// level clears to black behind its tiles;
// each --local enters a score into the local table as the game's name entry
// does (a score that does not beat the table's last row is an error).
// Or lists a settings file's two score tables and the last typed name:
//   write_settings <path> --list
// one line a row, "local|online <TAB> row <TAB> name <TAB> score", then
// "last typed name <TAB> name".

#include "engine/app/GameSettings.h"
#include "engine/io/GameFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
void ListTable(const char* title, const HighScoreEntry (&table)[CGameSettings::ScoreCount])
{
    for (int i = 0; i < CGameSettings::ScoreCount; ++i)
        std::printf("%s\t%d\t%.*s\t%d\n", title, i, static_cast<int>(sizeof table[i].name), table[i].name,
                    table[i].score);
}

int List(const char* path)
{
    CGameSettings settings;
    CGameFile file;
    if (!file.Open(path, "rb") || !settings.Read(file))
    {
        std::fprintf(stderr, "write_settings: cannot read %s\n", path);
        return 1;
    }
    ListTable("local", settings.m_localScores);
    ListTable("online", settings.m_onlineScores);
    std::printf("last typed name\t%.*s\n", static_cast<int>(sizeof settings.m_lastTypedName),
                settings.m_lastTypedName);
    return 0;
}

// NAME=SCORE, the score a decimal int32.
bool EnterLocalScore(CGameSettings& settings, const char* entry)
{
    const char* equals = std::strrchr(entry, '=');
    if (!equals || equals == entry)
        return false;
    std::string name(entry, equals);
    char* end = nullptr;
    errno = 0;
    long score = std::strtol(equals + 1, &end, 10);
    if (errno != 0 || end == equals + 1 || *end != '\0' || score < INT32_MIN || score > INT32_MAX)
        return false;
    return settings.InsertHighScore(name.data(), static_cast<int32_t>(score)) != -1;
}

bool EnterLocalScores(CGameSettings& settings, int argc, char** argv)
{
    for (int i = 2; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--local") != 0)
            continue;
        if (i + 1 >= argc || !EnterLocalScore(settings, argv[i + 1]))
        {
            std::fprintf(stderr, "write_settings: --local wants NAME=SCORE beating the table's last row\n");
            return false;
        }
        ++i;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: write_settings <path> [--windowed] [--layers-off] [--local NAME=SCORE]...\n");
        return 2;
    }
    if (argc == 3 && std::strcmp(argv[2], "--list") == 0)
        return List(argv[1]);
    CGameSettings settings;
    for (int i = 2; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--windowed") == 0)
            settings.m_fullScreen = 0;
        else if (std::strcmp(argv[i], "--layers-off") == 0)
            settings.SetLayers(false, false);
        else if (std::strcmp(argv[i], "--local") == 0)
            ++i; // entered below, once every other option is set
        else
        {
            std::fprintf(stderr, "write_settings: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (!EnterLocalScores(settings, argc, argv))
        return 2;
    CGameFile file;
    if (!file.Open(argv[1], "wb") || !settings.Write(file))
    {
        std::fprintf(stderr, "write_settings: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
