#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/io/GameString.h"
#include "world/PlayerSettings.h"

#include <cstdint>

// One of the eight save slots as the dialogs show it: the slot record of
// "slot%d.dat" (name, date, progress) and the picture of "screenshot%d.dat".
struct SaveSlot
{
    uint8_t m_empty = 1;
    // "game%d.dat" with the slot number; informational only (loading builds
    // the level image's name from the slot number).
    CGameString m_name;
    // One 256 x 192 frame of the saved screen; "EmptySave" for an empty
    // slot; no frame at all after Clear.
    CKVSprite m_screenshot;
    // The local time of saving in asctime's form, newline included.
    CGameString m_date;
    CPlayerSettings m_progress;
};
