// The save-slot file reader on any bytes: name, date and progress record
// as the save-game manager reads each slot, then the date as the most
// recent slot is chosen by it.

#include "engine/app/GameTrace.h"
#include "engine/io/GameFile.h"
#include "frontend/SaveGameManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
volatile int64_t g_sink = 0;

void Quiet(const char*) {}
} // namespace

int FuzzSaveSlot(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return -1;
    // The slot is a file to the game: the bytes go to an in-memory file
    // opened by its /proc path.
    static const int fd = ::memfd_create("crestwing-saveslot", 0);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    SetDebugOutputHook(Quiet);
    CGameFile file;
    if (!file.Open(("/proc/self/fd/" + std::to_string(fd)).c_str(), "rb"))
        std::abort();
    SaveSlot slot;
    if (!CSaveGameManager::ReadSlotFile(file, slot))
        return 0;
    // What the dialogs index with a record that was read.
    const CPlayerSettings& p = slot.m_progress;
    if (p.m_levelIndex < 0 || p.m_levelIndex > 22 || p.m_difficulty < 0 || p.m_difficulty > 2)
        std::abort();
    std::time_t when = 0;
    if (CSaveGameManager::DateToTime(slot.m_date.CStr(), when))
        g_sink = g_sink + when;
    return 0;
}
