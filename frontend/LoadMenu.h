#pragma once

#include "frontend/SaveGameManager.h"
#include "frontend/StandInDialog.h"

// Stands in for the load dialog: its frame and title, "Ok", and the save-game
// manager the main menu asks whether a game can be continued.
class CLoadMenu : public CStandInDialog
{
public:
    CLoadMenu() : CStandInDialog("Load Game", 150, 175, 520, 320, 331, 267) {}

    // No slot can be used yet: nothing to load.
    void LoadSlot(int) {}

    CSaveGameManager m_saveGameManager;
};
