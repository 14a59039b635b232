#pragma once

#include "engine/io/GameFile.h"

#include <cstdint>

// One weapon the player carries between levels; also its stored form, 12
// bytes.  The time left is kept as its four raw bytes, so a stored record
// gives back exactly the float it was made from.
struct WeaponRecord
{
    int32_t kind = 0;        // weapon kind 1-22
    int32_t levelOrAmmo = 0; // primaries: upgrade level 0-4; others: ammunition left
    float timeLeft = 0.0f;   // primaries: ms before the upgrade level decays; others 0

    bool Write(CGameFile& file) const
    {
        return file.Write(&kind, sizeof kind) && file.Write(&levelOrAmmo, sizeof levelOrAmmo) &&
               file.Write(&timeLeft, sizeof timeLeft);
    }
    bool Read(CGameFile& file)
    {
        return file.Read(&kind, sizeof kind) && file.Read(&levelOrAmmo, sizeof levelOrAmmo) &&
               file.Read(&timeLeft, sizeof timeLeft);
    }

    bool operator==(const WeaponRecord& other) const = default;
};

// The stored form's size.
constexpr int32_t WeaponRecordSize = 12;
