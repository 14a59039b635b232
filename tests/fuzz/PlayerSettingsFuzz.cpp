// The player-progress record's reader on any bytes.  A record it takes must
// survive being written and read again unchanged, with its selections inside
// their lists and its level and difficulty inside their tables.

#include "engine/app/GameTrace.h"
#include "engine/io/GameFile.h"
#include "world/PlayerSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
// The reader takes a file: the bytes go to an in-memory file opened by its
// /proc path, one for the input and one for the record written back.
std::string ScratchPath(const char* name)
{
    int fd = ::memfd_create(name, 0);
    if (fd < 0)
        std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
}

void Fill(const std::string& path, const uint8_t* data, size_t size)
{
    CGameFile file;
    if (!file.Open(path.c_str(), "wb") || (size > 0 && !file.Write(data, size)))
        std::abort();
}

bool SameList(const std::vector<WeaponRecord>& a, const std::vector<WeaponRecord>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

bool Same(const CPlayerSettings& a, const CPlayerSettings& b)
{
    return a.m_lives == b.m_lives && a.m_hull == b.m_hull && a.m_shield == b.m_shield &&
           a.m_totalScore == b.m_totalScore && a.m_levelIndex == b.m_levelIndex && a.m_difficulty == b.m_difficulty &&
           a.m_savesLeft == b.m_savesLeft && a.m_selectedPrimary == b.m_selectedPrimary &&
           a.m_selectedItem == b.m_selectedItem && SameList(a.m_primaries, b.m_primaries) &&
           SameList(a.m_secondaries, b.m_secondaries) && SameList(a.m_items, b.m_items);
}

void Quiet(const char*) {}
} // namespace

int FuzzPlayerSettings(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return -1;
    static const std::string input = ScratchPath("crestwing-progress-in");
    static const std::string output = ScratchPath("crestwing-progress-out");
    SetDebugOutputHook(Quiet);
    Fill(input, data, size);

    CPlayerSettings record;
    CGameFile in;
    if (!in.Open(input.c_str(), "rb"))
        std::abort();
    if (record.Read(in))
    {
        if (record.m_levelIndex < 0 || record.m_levelIndex >= CPlayerSettings::LevelCount || record.m_difficulty < 0 ||
            record.m_difficulty >= CPlayerSettings::DifficultyCount || record.m_primaries.empty() ||
            record.m_selectedPrimary < 0 || record.m_selectedPrimary >= static_cast<int32_t>(record.m_primaries.size()) ||
            (!record.m_items.empty() && record.m_selectedItem >= static_cast<int32_t>(record.m_items.size())) ||
            record.m_selectedItem < 0)
            std::abort();
        CGameFile out;
        if (!out.Open(output.c_str(), "wb") || !record.Write(out))
            std::abort();
        out.Close();
        CPlayerSettings again;
        CGameFile back;
        if (!back.Open(output.c_str(), "rb") || !again.Read(back) || !Same(record, again))
            std::abort();
    }
    SetDebugOutputHook(nullptr);
    return 0;
}
