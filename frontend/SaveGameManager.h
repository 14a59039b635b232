#pragma once

// Stands in for the save-game manager until the slot files are read: no
// slot is ever used.
class CSaveGameManager
{
public:
    bool LoadSlots() { return true; }
    bool HasSavedGame() const { return false; }
    // The most recent used slot, -1 when none is.
    int GetMostRecentSlot() const { return -1; }
};
