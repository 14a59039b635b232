#pragma once

#include "engine/graphics/KVHugeSprite.h"
#include "engine/graphics/SmallBlueScreenFont.h"
#include "frontend/CreditsMenu.h"
#include "frontend/DifficultyMenu.h"
#include "frontend/HelpMenu.h"
#include "frontend/HighScoresMenu.h"
#include "frontend/LoadMenu.h"
#include "frontend/MenuDialog.h"
#include "frontend/PromptDialog.h"
#include "frontend/SettingsMenu.h"

#include <array>

// The root dialog: New, Load Game, Options, Help, Top Scores, Exit and
// Credits, and every dialog they lead to.  A new game starts when the
// difficulty dialog closes.
class CMainMenu : public CMenuDialog
{
public:
    enum Button
    {
        ButtonNew,
        ButtonLoad,
        ButtonOptions,
        ButtonHelp,
        ButtonTopScores,
        ButtonExit,
        ButtonCredits,
        ButtonTotal,
    };
    // The prompt's contexts this dialog opens it with.
    static constexpr int32_t ContinueQuestion = 0;
    static constexpr int32_t ExitQuestion = 5;
    static constexpr int32_t AutoSaveSlot = 7;

    CMainMenu();

    void Close() override { OnButton(ButtonExit); }
    void Load() override;
    void Unload() override;
    const char* const* GetButtonSprites() override;
    const char* const* GetButtonHighlightSprites() override;
    int GetButtonCount() override { return ButtonTotal; }
    void GetButtonSize(int& width, int& height) override;
    void Render() override;
    void OnButton(int index) override;
    void OnChildClosed(CMenuDialog* child) override;

    CKVHugeSprite m_starGate;
    CPromptDialog m_prompt;
    CSettingsMenu m_settings;
    CLoadMenu m_load;
    CHighScoresMenu m_highScores;
    CCreditsMenu m_credits;
    CHelpMenu m_help;
    CDifficultyMenu m_difficulty;
    CSmallBlueScreenFont m_versionFont;

private:
    // The dialogs this one owns, loaded and unloaded with it.
    std::array<CMenuDialog*, 7> _Members();
    void _NewGame();
    void _Continue();
};
