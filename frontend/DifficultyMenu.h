#pragma once

#include "engine/graphics/SmallBlueScreenFont.h"
#include "frontend/MenuDialogGeneric.h"

#include <cstdint>

// The choice of the difficulty before a new game, the selected button's
// description at the bottom of the screen.  Whichever way it closes (Escape
// chooses Normal) the parent hears of it first and then becomes current at
// once: the main menu starts the game from its OnChildClosed.
class CDifficultyMenu : public CMenuDialogGeneric
{
public:
    enum Choice
    {
        Newbie,
        Normal,
        Brutal,
        ChoiceTotal,
    };

    void Close() override { PressSecondButton(); }
    void Load() override;
    void Unload() override;
    int GetButtonCount() override { return ChoiceTotal; }
    void Render() override;
    void OnButton(int index) override;

    int32_t m_choice = Normal; // read by the main menu
    CSmallBlueScreenFont m_font;
};
