/*
 * Stores the player's state as a bare run of 32-bit integers and weapon records, without tags, so
 * Write and Read must take the fields in the same order. Both stop at the first failure. Read
 * begins with SetDefaults and overwrites field by field, so a failed read leaves a mix of stored
 * values and defaults.
 */
#include "world/PlayerSettings.h"

#include "engine/app/GameTrace.h"
#include "engine/io/GameFile.h"

namespace
{
bool WriteInt(CGameFile& file, int32_t value)
{
    // The raw bytes go out in the machine's own byte order, as ReadInt takes them back.
    return file.Write(&value, sizeof value);
}

bool ReadInt(CGameFile& file, int32_t& value)
{
    return file.Read(&value, sizeof value);
}

// A list's count, its records and, for the lists that have one, its
// selection; a list of no records stores neither.
bool WriteList(CGameFile& file, const std::vector<WeaponRecord>& list, const int32_t* selection)
{
    const int32_t count = static_cast<int32_t>(list.size());
    if (!WriteInt(file, count))
        return false;
    if (count == 0)
        return true;
    for (const WeaponRecord& record : list)
        if (!record.Write(file))
            return false;
    if (!selection)
        return true;
    // Selection 5 in a list of 3 is stored as 0, because ReadList would refuse 5 and with it the
    // whole record.
    const int32_t stored = *selection >= 0 && *selection < count ? *selection : 0;
    return WriteInt(file, stored);
}

// A count of 0 leaves the list as it is (the defaults).  The count is
// checked against the bytes left before anything is allocated.
bool ReadList(CGameFile& file, std::vector<WeaponRecord>& list, int32_t* selection)
{
    int32_t count = 0;
    if (!ReadInt(file, count) || count < 0)
        return false;
    if (count == 0)
        return true;
    // Dividing the bytes left by the record size, instead of multiplying the count, cannot
    // overflow however large the stored count is.
    const long position = file.Tell();
    const long size = file.Size();
    if (position < 0 || size < position || count > (size - position) / WeaponRecordSize)
        return false;
    list.assign(static_cast<size_t>(count), WeaponRecord{});
    for (WeaponRecord& record : list)
        if (!record.Read(file))
            return false;
    if (!selection)
        return true;
    // The value lands in the caller's field before the range check, so an outside selection stays
    // there when this returns false.
    return ReadInt(file, *selection) && *selection >= 0 && *selection < count;
}
} // namespace

CPlayerSettings::CPlayerSettings()
{
    SetDefaults();
}

void CPlayerSettings::SetDefaults()
{
    m_lives = 3;
    m_totalScore = 0;
    m_hull = 250;
    m_shield = 0;
    m_difficulty = 1;
    ResetWeapons();
    m_levelIndex = 0;
    m_savesLeft = 0;
    m_selectedItem = 0;
}

void CPlayerSettings::ResetWeapons()
{
    m_primaries.clear();
    m_secondaries.clear();
    m_items.clear();
    m_selectedPrimary = 0;
    // Selection 0 set above points at this record, so the pair is valid together.
    m_primaries.push_back(WeaponRecord{1, 0, 0.0f});
    m_selectedItem = 0;
}

void CPlayerSettings::ResetSavesLeft()
{
    m_savesLeft = m_difficulty == 2 ? 2 : -1;
}

bool CPlayerSettings::Write(CGameFile& file) const
{
    GameLogText("Writing Player Settings...\n");
    return WriteInt(file, m_lives) && WriteInt(file, m_hull) && WriteInt(file, m_shield) &&
           WriteInt(file, m_totalScore) && WriteList(file, m_primaries, &m_selectedPrimary) &&
           WriteList(file, m_secondaries, nullptr) && WriteList(file, m_items, &m_selectedItem) &&
           WriteInt(file, m_levelIndex) && WriteInt(file, m_difficulty) && WriteInt(file, m_savesLeft);
}

bool CPlayerSettings::Read(CGameFile& file)
{
    GameLogText("Reading Player Settings...\n");
    // Must come first: ReadList leaves a list alone when its count is 0, so an empty primary list
    // reads back as the basic gun with selection 0.
    SetDefaults();
    if (!ReadInt(file, m_lives) || !ReadInt(file, m_hull) || !ReadInt(file, m_shield) ||
        !ReadInt(file, m_totalScore))
        return false;
    if (!ReadList(file, m_primaries, &m_selectedPrimary) || !ReadList(file, m_secondaries, nullptr) ||
        !ReadList(file, m_items, &m_selectedItem))
        return false;
    if (!ReadInt(file, m_levelIndex) || !ReadInt(file, m_difficulty) || !ReadInt(file, m_savesLeft))
        return false;
    // The world map's dots, the level table and the difficulty tables are
    // indexed by these.
    return m_levelIndex >= 0 && m_levelIndex < LevelCount && m_difficulty >= 0 && m_difficulty < DifficultyCount;
}
