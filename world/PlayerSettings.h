#pragma once

#include "world/WeaponRecord.h"

#include <cstdint>
#include <vector>

class CGameFile;

// What the player carries from level to level and what a save slot keeps
// besides the level image: lives, hull, shield, scores, the level reached,
// the difficulty, the saves left in this level and the three weapon lists
// with their selections.  The constructor gives every field its default
// (SetDefaults).
class CPlayerSettings
{
public:
    static constexpr int32_t LevelCount = 23;
    static constexpr int32_t DifficultyCount = 3;

    CPlayerSettings();

    void SetDefaults();
    // The lists emptied, then the basic gun as the only primary.
    void ResetWeapons();
    // 2 saves a level at difficulty 2, else unlimited (-1).
    void ResetSavesLeft();

    // The stored form.  A selection outside its list is written as 0, so
    // every record written reads back.
    bool Write(CGameFile& file) const;
    // False at the first field that can't be read whole, and for values the
    // game would index its tables with out of range: a negative count, more
    // records than bytes left, a selected primary or item outside its list,
    // a level index outside 0-22, a difficulty outside 0-2.  Weapon kinds
    // are kept whatever they are.
    bool Read(CGameFile& file);

    int32_t m_lives = 0;
    int32_t m_hull = 0;
    int32_t m_shield = 0;
    int32_t m_totalScore = 0;
    int32_t m_levelIndex = 0;
    int32_t m_difficulty = 0;
    int32_t m_savesLeft = 0; // -1 = unlimited
    int32_t m_selectedPrimary = 0;
    std::vector<WeaponRecord> m_primaries;
    std::vector<WeaponRecord> m_secondaries;
    std::vector<WeaponRecord> m_items;
    int32_t m_selectedItem = 0;
};
