// Writes one save slot as the game stores it, for end-to-end set-ups:
//   write_save_slot <save folder> <slot> [--name TEXT] [--date TEXT]
//       [--lives N] [--hull N] [--shield N] [--score N] [--level N]
//       [--difficulty N] [--saves-left N] [--screenshot RRGGBB]
// The progress fields not given keep the record's defaults; the date is
// asctime's form of now unless given (a newline is added when missing).
// --screenshot also writes screenshot<slot>.dat, 800 x 600 of that colour.

#include "frontend/SaveGameManager.h"
#include "tools/SaveSlotWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: write_save_slot <save folder> <slot 0-7> [--name TEXT] [--date TEXT] [--lives N] "
                         "[--hull N] [--shield N] [--score N] [--level N] [--difficulty N] [--saves-left N] "
                         "[--screenshot RRGGBB]\n");
    return 2;
}

bool ParseInt(const char* text, int32_t& value, int base = 10)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, base);
    if (!*text || *end || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string folder = argv[1];
    SaveSlotFile slot;
    if (!ParseInt(argv[2], slot.slot) || slot.slot < 0 || slot.slot >= CSaveGameManager::SlotCount)
        return Usage();
    const CGameString now = CSaveGameManager::CurrentDate();
    slot.date = now.CStr() ? now.CStr() : "";
    bool screenshot = false;
    int32_t colour = 0;
    CPlayerSettings& p = slot.progress;
    const struct
    {
        const char* option;
        int32_t* field;
    } numbers[] = {{"--lives", &p.m_lives},        {"--hull", &p.m_hull},
                   {"--shield", &p.m_shield},      {"--score", &p.m_totalScore},
                   {"--level", &p.m_levelIndex},   {"--difficulty", &p.m_difficulty},
                   {"--saves-left", &p.m_savesLeft}};
    for (int i = 3; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const char* value = argv[++i];
        bool good = false;
        if (option == "--name")
            slot.name = value, good = true;
        else if (option == "--date")
        {
            slot.date = value;
            if (slot.date.empty() || slot.date.back() != '\n')
                slot.date += '\n';
            good = true;
        }
        else if (option == "--screenshot")
            good = screenshot = ParseInt(value, colour, 16);
        for (const auto& number : numbers)
            if (option == number.option)
                good = ParseInt(value, *number.field);
        if (!good)
            return Usage();
    }
    if (!WriteSaveSlot(folder, slot))
    {
        std::fprintf(stderr, "write_save_slot: cannot write slot %d in %s\n", slot.slot, folder.c_str());
        return 1;
    }
    if (screenshot)
    {
        const std::vector<uint32_t> picture(800 * 600, 0xFF000000u | static_cast<uint32_t>(colour));
        if (!WriteSaveScreenshot(folder, slot.slot, picture, 800, 600))
        {
            std::fprintf(stderr, "write_save_slot: cannot write screenshot %d in %s\n", slot.slot, folder.c_str());
            return 1;
        }
    }
    return 0;
}
