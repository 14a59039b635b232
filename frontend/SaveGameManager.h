#pragma once

#include "engine/io/GameString.h"
#include "frontend/SaveSlot.h"

#include <cstdint>
#include <ctime>

class CGameFile;

// The eight save slots, 0 to 7, and their files in the save folder:
// "slot%d.dat" (name, date, progress record), "screenshot%d.dat" (a BMP of
// the game screen) and, for slots 0-6, "game%d.dat" (the level image, which
// the dialogs that save write and the game manager reads).  Slot 7 is the
// auto-save.  The records are a cache of the files: every dialog reads them
// again when it is shown.
class CSaveGameManager
{
public:
    static constexpr int32_t SlotCount = 8;
    static constexpr int32_t AutoSaveSlot = 7;
    // The size the screenshots are shown at.
    static constexpr int32_t ScreenshotWidth = 256;
    static constexpr int32_t ScreenshotHeight = 192;

    CSaveGameManager();
    ~CSaveGameManager();
    CSaveGameManager(const CSaveGameManager&) = delete;
    CSaveGameManager& operator=(const CSaveGameManager&) = delete;

    // Every slot file and screenshot.  Each slot is read on its own: a
    // missing file, or one that can't be read whole or holds a record the
    // game could not use, leaves that slot empty (the latter traced, and
    // the result false); the other slots are read all the same.
    bool LoadSlots();
    // The slot file of every used slot, each replacing the old file only
    // once it is written whole.  False (traced) when a write failed; a file
    // that cannot be created at all is fatal.
    bool SaveSlots();
    bool HasSavedGame() const;
    // The used slot with the latest date, the lower slot on equal dates;
    // -1 when none is used.
    int GetMostRecentSlot() const;
    // Every slot empty with default progress, no name or date, no picture.
    void Clear();

    // "folder\<name>" with the slot number put into the name's "%d".
    CGameString SlotFilePath(const char* nameFormat, int32_t slot) const;
    // The owners' folder: the user data folder + "SaveGames", made when
    // missing.
    static CGameString UserSaveFolder();

    // The slot file's fields in their order: name, date, progress.
    static bool ReadSlotFile(CGameFile& file, SaveSlot& slot);
    static bool WriteSlotFile(CGameFile& file, const SaveSlot& slot);

    // A time as the slots store it: asctime's form of the local time,
    // English whatever the locale ("Wed Jan  3 09:05:07 2024\n").
    static CGameString FormatDate(std::time_t when);
    static CGameString CurrentDate();
    // The calendar time of a stored date, read as local time without
    // daylight saving.  False for a text that is not seven fields of that
    // form or whose month is none of the twelve three-letter names (any
    // case); such a slot counts as older than every real date.
    static bool DateToTime(const char* text, std::time_t& value);

    SaveSlot m_slots[SlotCount];
    // No trailing separator; set by the owner before use.
    CGameString m_folder;

private:
    void _MakeEmpty(SaveSlot& slot, bool showPicture);
    void _LoadScreenshot(SaveSlot& slot, int32_t index);
};
