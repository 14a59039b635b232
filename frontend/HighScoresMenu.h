#pragma once

#include "frontend/InputPromptDialog.h"
#include "frontend/MenuDialogGeneric.h"
#include "frontend/OnlineHighScoresMenu.h"

#include <cstdint>

// The local table of the fifteen best scores, and the name entry of a
// finished game whose total qualifies.  A game that ends so sets the
// pending score and the enter-name flag and makes this dialog current; its
// activation then asks for the name.  "Online" opens the online table.
class CHighScoresMenu : public CMenuDialogGeneric
{
public:
    // A name fills the table's 20-byte field with its terminator.
    static constexpr int32_t LongestName = 19;
    static constexpr const char* NamePromptTitle =
        "Congratulations you achieved a top score, please type in your name!";

    enum Button
    {
        ButtonOnline,
        ButtonOk,
        ButtonTotal,
    };

    CHighScoresMenu();

    // The end of a game: the main menu's state, with the name entry first
    // when the total beats the table's last row.
    static void HandOverScore(int32_t total);

    void Close() override { PressSecondButton(); }
    void Load() override;
    void Unload() override;
    int GetButtonCount() override { return ButtonTotal; }
    void Render() override;
    void OnButton(int index) override;
    void OnActivate() override;
    void OnChildClosed(CMenuDialog* child) override;

    uint8_t m_enterName = 0;
    int32_t m_highlight = -1; // the row that blinks, kept for the rest of the run
    CInputPromptDialog m_namePrompt;
    COnlineHighScoresMenu m_online;
    int32_t m_pendingScore = 0;
    float m_blinkPhase = 0.0f; // radians
};
