/*
 * Turns the menu's buttons into either a result or a switch to a child dialog. Resume sets
 * m_result at once, while Exit asks through m_prompt, whose answer arrives in OnChildClosed;
 * m_context tells the exit question from the game-over question there. Load sets the result back
 * to open each time, so an old answer is not read again.
 */
#include "frontend/InGameMenu.h"

#include "engine/app/GameStateRouter.h"
#include "engine/app/VexorApplicationManager.h"
#include "engine/graphics/GraphicsLayer.h"
#include "world/PlayerShip.h"

#include <initializer_list>

namespace
{
constexpr float PauseBrightness = 0.5f;

const char* const Captions[CInGameMenu::ButtonTotal] = {"Resume", "Exit", "Save", "Load", "Settings", "Help"};
} // namespace

CInGameMenu::CInGameMenu()
{
    for (CMenuDialog* member : std::initializer_list<CMenuDialog*>{&m_prompt, &m_settings, &m_save, &m_load, &m_help})
        member->m_pParent = this;
}

void CInGameMenu::Load()
{
    CMenuDialogGeneric::Load();
    m_prompt.Load();
    m_settings.Load();
    m_save.Load();
    m_load.Load();
    m_help.Load();
    SetRect(291, 175, 228, 262);
    m_title.Assign("Menu");
    for (int i = 0; i < m_buttonCount && i < ButtonTotal; ++i)
    {
        m_buttons[i].m_x = m_left + 30;
        // Rows stand 35 apart: Resume at m_top + 20, Help, index 5, at m_top + 195.
        m_buttons[i].m_y = m_top + 20 + 35 * i;
        m_buttons[i].SetCaption(Captions[i]);
    }
    m_result = ResultOpen;
    _CheckSavesLeft();
}

void CInGameMenu::Unload()
{
    CMenuDialogGeneric::Unload();
    m_prompt.Unload();
    m_settings.Unload();
    m_save.Unload();
    m_load.Unload();
    m_help.Unload();
}

// Called from Load and from OnActivate, so the button follows the count at both moments. Only a
// count of exactly zero turns it off.
void CInGameMenu::_CheckSavesLeft()
{
    CVexorApplicationManager* app = GetGameApp();
    if (!app || m_buttonCount <= ButtonSave || app->m_gameManager.m_playerSettings.m_savesLeft != 0)
        return;
    m_buttons[ButtonSave].m_enabled = 0;
    m_buttons[ButtonSave].SetCaption("0 Saves Left");
}

void CInGameMenu::OnButton(int index)
{
    switch (index)
    {
    case ButtonResume: m_result = ResultResume; break;
    case ButtonExit:
        m_prompt.SetText("Are you sure you wish to exit?",
                         "Tip: Your progress has been auto-saved. Next time you play you may continue at the start\n"
                         "      of the current level.");
        // OnChildClosed decides by this value, so it is set before the prompt opens.
        m_prompt.m_context = ExitQuestion;
        SwitchTo(&m_prompt, false);
        break;
    case ButtonSave: SwitchTo(&m_save, true); break;
    case ButtonLoad: SwitchTo(&m_load, true); break;
    case ButtonSettings: SwitchTo(&m_settings, true); break;
    case ButtonHelp: SwitchTo(&m_help, true); break;
    default: break;
    }
}

void CInGameMenu::OnChildClosed(CMenuDialog* child)
{
    if (child != &m_prompt)
        return;
    // On the exit question Cancel changes nothing: the result stays as it was and the menu goes
    // on.
    const bool ok = m_prompt.m_result == CPromptDialog::Ok;
    if (m_prompt.m_context == GameOverQuestion)
    {
        if (ok)
        {
            // Returns with m_result untouched, since the restart unloads the menu itself.
            RestartFromWorldMap();
            return;
        }
        CVexorApplicationManager* app = GetGameApp();
        if (app)
        {
            // Declining lifts the pause, then asks for the game over; the resume result below then
            // ends the menu.
            app->m_gameManager.m_level.SetPause(false, PauseBrightness);
            // The game manager ends the game on its next frame.
            app->RequestGameOver();
        }
        m_result = ResultResume;
    }
    else if (m_prompt.m_context == ExitQuestion && ok)
        m_result = ResultLeave;
}

void CInGameMenu::RestartFromWorldMap()
{
    Unload();
    CVexorApplicationManager* app = GetGameApp();
    if (!app)
        return;
    CGameManager& game = app->m_gameManager;
    CPlayerSettings& progress = game.m_playerSettings;
    progress.m_totalScore = 0;
    progress.m_lives = 3;
    // A level without a ship gives the hull a new game starts with.
    progress.m_hull = game.m_level.m_pPlayer ? game.m_level.m_pPlayer->GetFullHitPoints() : CPlayerSettings().m_hull;
    progress.m_shield = 0;
    // Cleared only after the hull is read, because the ship is reached through the level.
    game.m_level.Clear();
    if (g_pGraphicsLayer)
        g_pGraphicsLayer->ReleaseTextures();
    app->SetState(GameStateRouter::WorldMap);
    s_closeHandled = 1;
}
