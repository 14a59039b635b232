#pragma once

#include "frontend/HelpMenu.h"
#include "frontend/LoadMenu.h"
#include "frontend/MenuDialogGeneric.h"
#include "frontend/PromptDialog.h"
#include "frontend/SaveMenu.h"
#include "frontend/SettingsMenu.h"

#include <cstdint>

// The menu Escape opens during play: Resume, Exit, Save, Load, Settings and
// Help.  The game manager reads its result every frame while it is open.
// It has no parent; its five dialogs return to it.
class CInGameMenu : public CMenuDialogGeneric
{
public:
    enum Button
    {
        ButtonResume,
        ButtonExit,
        ButtonSave,
        ButtonLoad,
        ButtonSettings,
        ButtonHelp,
        ButtonTotal,
    };
    static constexpr int32_t ResultOpen = 6;
    static constexpr int32_t ResultResume = 0;
    static constexpr int32_t ResultLeave = 1;
    // The prompt's contexts.
    static constexpr int32_t ExitQuestion = 1;
    static constexpr int32_t GameOverQuestion = 10;

    CInGameMenu();

    void Close() override { PressFirstButton(); }
    void Load() override;
    void Unload() override;
    int GetButtonCount() override { return ButtonTotal; }
    void OnButton(int index) override;
    void OnActivate() override { _CheckSavesLeft(); }
    void OnChildClosed(CMenuDialog* child) override;

    // The game over's restart: the level's score gone, a full ship with
    // three lives, back on the world map at the same level.
    void RestartFromWorldMap();

    CPromptDialog m_prompt;
    CSettingsMenu m_settings;
    CSaveMenu m_save;
    CLoadMenu m_load;
    CHelpMenu m_help;
    int32_t m_result = ResultResume;

private:
    // No save left in this level: Save faded and inert.
    void _CheckSavesLeft();
};
