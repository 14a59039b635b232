/*
 * Lays out the root menu and decides what the closing of its child dialogs means. OnButton opens a
 * child with SwitchTo; the child's Close comes back through OnChildClosed, where the prompt's
 * context tells which question was answered. A new game passes through the continue question, if a
 * save exists, and then the difficulty dialog. The load dialog's save-game manager is shared, so
 * continuing a game reads the same slots as the load dialog does.
 */
#include "frontend/MainMenu.h"

#include "engine/app/VexorApplicationManager.h"

namespace
{
// Indexed by the Button enum, as is the highlight table below, so the three must keep the same
// order.
const char* const Sprites[CMainMenu::ButtonTotal] = {
    "New", "MenuLoadGame", "Options", "Help", "Topscores", "Exit", "Credits",
};
const char* const HighlightSprites[CMainMenu::ButtonTotal] = {
    "New_h", "MenuLoadGame_h", "Options_h", "Help_h", "Topscores_h", "Exit_h", "Credits_h",
};
constexpr int ButtonWidth = 185;
constexpr int ButtonHeight = 43;
constexpr uint32_t VersionColour = 0xFF3484C9u;
} // namespace

// The constructor, Load and Unload all go through this list; a new child dialog left out of it
// would have no parent and no pictures.
std::array<CMenuDialog*, 7> CMainMenu::_Members()
{
    return {&m_prompt, &m_settings, &m_load, &m_highScores, &m_credits, &m_help, &m_difficulty};
}

CMainMenu::CMainMenu()
{
    for (CMenuDialog* dialog : _Members())
        dialog->m_pParent = this;
}

const char* const* CMainMenu::GetButtonSprites()
{
    return Sprites;
}

const char* const* CMainMenu::GetButtonHighlightSprites()
{
    return HighlightSprites;
}

void CMainMenu::GetButtonSize(int& width, int& height)
{
    width = ButtonWidth;
    height = ButtonHeight;
}

void CMainMenu::Load()
{
    // This creates the buttons, so it must come before they are placed.
    CMenuDialog::Load();
    m_starGate.Load("MenuStarGate", 128, 128);
    // Six buttons down the middle, 2 pixels apart; Credits in the corner.
    for (int i = 0; i < m_buttonCount; ++i)
    {
        CMenuButton& button = m_buttons[static_cast<size_t>(i)];
        button.m_x = i == ButtonCredits ? 0 : 300;
        // Rows are 45 pixels apart: New is at 200 and Exit, with index 5, at 200 + 5 * 45 = 425.
        // Credits ends at 550 + 43 = 593, just inside the 600-pixel screen.
        button.m_y = i == ButtonCredits ? 550 : 200 + i * (ButtonHeight + 2);
    }
    for (CMenuDialog* dialog : _Members())
        dialog->Load();
    m_versionFont.Init();
}

void CMainMenu::Unload()
{
    CMenuDialog::Unload();
    m_starGate.Release();
    for (CMenuDialog* dialog : _Members())
        dialog->Unload();
    m_versionFont.m_sprite.Release();
}

void CMainMenu::Render()
{
    m_starGate.Draw(0, 0);
    CMenuDialog::Render();
    m_versionFont.DrawTextAligned(780, 586, "v1.5", VersionColour, 1, 1.0f);
}

void CMainMenu::OnButton(int index)
{
    switch (index)
    {
    case ButtonNew: _NewGame(); break;
    case ButtonLoad: SwitchTo(&m_load, true); break;
    case ButtonOptions: SwitchTo(&m_settings, true); break;
    case ButtonHelp: SwitchTo(&m_help, true); break;
    case ButtonTopScores: SwitchTo(&m_highScores, true); break;
    case ButtonExit:
        m_prompt.SetText("Are you sure you wish to Exit to Windows?", "");
        m_prompt.m_context = ExitQuestion;
        SwitchTo(&m_prompt, false);
        break;
    case ButtonCredits: SwitchTo(&m_credits, true); break;
    default: break;
    }
}

void CMainMenu::_NewGame()
{
    CSaveGameManager& saves = m_load.m_saveGameManager;
    saves.LoadSlots();
    if (saves.HasSavedGame())
    {
        m_prompt.SetText("Do you wish to continue last saved game?", "");
        // Set before the switch, since OnChildClosed has only this value to tell the two questions
        // apart.
        m_prompt.m_context = ContinueQuestion;
        SwitchTo(&m_prompt, false);
    }
    else
        SwitchTo(&m_difficulty, true);
}

void CMainMenu::_Continue()
{
    CSaveGameManager& saves = m_load.m_saveGameManager;
    saves.LoadSlots();
    const int slot = saves.GetMostRecentSlot();
    // The slot files may have gone since the question was asked: a new game
    // then, as if the answer had been no.
    if (slot < 0)
    {
        // Keeps the prompt's Close, still running below this call, from fading back to the main
        // menu after the switch made here.
        s_closeHandled = 1;
        SwitchTo(&m_difficulty, false);
        return;
    }
    // The auto-save leads to the world map, whose dialog must stay current.
    if (slot == AutoSaveSlot)
        s_closeHandled = 1;
    m_load.LoadSlot(slot);
}

void CMainMenu::OnChildClosed(CMenuDialog* child)
{
    CVexorApplicationManager* app = GetGameApp();
    if (child == &m_prompt)
    {
        if (m_prompt.m_context == ExitQuestion)
        {
            // Cancel: the prompt's Close returns here.
            if (m_prompt.m_result == CPromptDialog::Ok && app)
                app->m_quitFlag = 1;
        }
        else if (m_prompt.m_context == ContinueQuestion)
        {
            if (m_prompt.m_result == CPromptDialog::Ok)
                _Continue();
            else
            {
                // The answer no leads on to the difficulty dialog, so Close must not return to
                // this menu.
                s_closeHandled = 1;
                SwitchTo(&m_difficulty, false);
            }
        }
    }
    else if (child == &m_difficulty)
    {
        // However the difficulty dialog closed.  This menu is unloaded here
        // and again by the change of state, which must be harmless.
        Unload();
        if (!app)
            return;
        app->StartNewGame();
        CPlayerSettings& progress = app->m_gameManager.m_playerSettings;
        // The dialog is a member and outlives its Unload, so its choice can still be read. It goes
        // into the settings after StartNewGame and before ResetSavesLeft.
        progress.m_difficulty = m_difficulty.m_choice;
        progress.ResetSavesLeft();
    }
}
