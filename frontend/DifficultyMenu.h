#pragma once

#include "frontend/StandInDialog.h"

#include <cstdint>

// Stands in for the choice of the difficulty: its frame and title, and
// "Ok", which chooses Normal and closes as the dialog does (Escape too).
class CDifficultyMenu : public CStandInDialog
{
public:
    CDifficultyMenu() : CStandInDialog("Difficulty Level", 245, 160, 310, 75, 60, 115) {}

    // The parent hears of the choice first, then becomes current at once:
    // the main menu starts the game from its OnChildClosed.
    void OnButton(int index) override;

    int32_t m_choice = 1; // 0 Newbie, 1 Normal, 2 Brutal
};
