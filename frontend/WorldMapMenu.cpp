/*
 * Starts the current level or, once the player confirms, leaves the map for the main menu or the
 * high scores. The exit runs in two steps: OnButton opens the prompt, and OnChildClosed acts on
 * its result.
 */
#include "frontend/WorldMapMenu.h"

#include "engine/app/VexorApplicationManager.h"

void CWorldMapMenu::Load()
{
    CMenuDialog::Load();
    m_prompt.Load();
    m_prompt.m_pParent = this;
    if (m_buttonCount < 2)
        return;
    m_buttons[ButtonContinue].SetCaption("Continue");
    m_buttons[ButtonContinue].m_x = 625;
    m_buttons[ButtonContinue].m_y = 540;
    m_buttons[ButtonExit].SetCaption("Exit");
    m_buttons[ButtonExit].m_x = 12;
    m_buttons[ButtonExit].m_y = 540;
}

void CWorldMapMenu::Unload()
{
    CMenuDialog::Unload();
    m_prompt.Unload();
}

void CWorldMapMenu::OnButton(int index)
{
    if (index == ButtonContinue)
    {
        if (CVexorApplicationManager* app = GetGameApp())
            app->LoadLevel();
    }
    else if (index == ButtonExit)
    {
        m_prompt.SetText("Are you sure you wish to exit?",
                         "Tip: Your progress has been auto-saved. Next time you play you may continue at the start\n"
                         "      of the current level.");
        // Marks which question is open; OnChildClosed ignores a prompt with another context.
        m_prompt.m_context = ExitQuestion;
        SwitchTo(&m_prompt, true);
    }
}

void CWorldMapMenu::OnChildClosed(CMenuDialog* child)
{
    // Cancel: the prompt's Close returns here with a fade.
    if (child != &m_prompt || m_prompt.m_context != ExitQuestion || m_prompt.m_result != CPromptDialog::Ok)
        return;
    CVexorApplicationManager* app = GetGameApp();
    if (!app)
        return;
    CMainMenu& mainMenu = app->m_menuScreen.m_mainMenu;
    // The accepted prompt must not lead back to this menu. Without a high score its parent is then
    // the main menu, which the last SwitchTo makes current.
    m_prompt.m_pParent = &mainMenu;
    // Copied before SetState, so the checks below don't depend on what leaving the map does to the
    // progress record.
    const int32_t total = app->m_gameManager.m_playerSettings.m_totalScore;
    // Leaving the map unloads this menu and its prompt.
    app->SetState(0);
    if (app->m_settings.IsHighScore(total))
    {
        CHighScoresMenu& highScores = mainMenu.m_highScores;
        highScores.m_pendingScore = total;
        highScores.m_enterName = 1;
        SwitchTo(&highScores, false);
        // The prompt's own Close then finds its parent current already.
        m_prompt.m_pParent = &highScores.m_namePrompt;
    }
    else
        SwitchTo(&mainMenu, false);
}
