#pragma once

#include "frontend/InputPromptDialog.h"
#include "frontend/StandInDialog.h"

#include <cstdint>

// Stands in for the local high scores: its frame, title and "Ok", and the
// hand-over of a finished game's score.  A game that ends with a qualifying
// total sets the pending score and the enter-name flag and makes this
// dialog current; it then asks for the name, and the name prompt's closing
// returns to the main menu.
class CHighScoresMenu : public CStandInDialog
{
public:
    CHighScoresMenu();

    void Load() override;
    void Unload() override;
    void OnActivate() override;
    void OnChildClosed(CMenuDialog* child) override;

    uint8_t m_enterName = 0;
    CInputPromptDialog m_namePrompt;
    int32_t m_pendingScore = 0;
};
