#pragma once

#include "frontend/MenuDialog.h"
#include "frontend/PromptDialog.h"

#include <cstdint>

// The world map's two buttons: Continue starts the current level (Escape
// too), Exit asks whether to leave the game.
class CWorldMapMenu : public CMenuDialog
{
public:
    enum Button
    {
        ButtonContinue,
        ButtonExit,
    };
    static constexpr int32_t ExitQuestion = 1;

    void Close() override { PressFirstButton(); }
    // Also points the prompt back at this menu, which an accepted exit had
    // pointed elsewhere.
    void Load() override;
    void Unload() override;
    int GetButtonCount() override { return 2; }
    void OnButton(int index) override;
    void OnActivate() override { m_selection = ButtonContinue; }
    void OnChildClosed(CMenuDialog* child) override;

    // The level Continue starts, 0-22; the application writes the progress
    // record's level index here on every entry to the world map.
    int32_t m_levelIndex = 0;
    CPromptDialog m_prompt;
};
