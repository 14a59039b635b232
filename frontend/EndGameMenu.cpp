/*
 * Adds up frame times until the ending's button may be used, then hands the total score over when
 * it is pressed.
 */
#include "frontend/EndGameMenu.h"

#include "engine/app/VexorApplicationManager.h"

void CEndGameMenu::Load()
{
    CMenuDialog::Load();
    m_delay = 0.0f;
    if (m_buttonCount < 1)
        return;
    m_buttons[0].SetCaption("End Game");
    m_buttons[0].m_x = 605;
    m_buttons[0].m_y = 540;
    m_buttons[0].m_enabled = 0;
}

void CEndGameMenu::Render()
{
    CMenuDialog::Render();
    if (g_pApplicationManager)
        m_delay = m_delay + static_cast<float>(g_pApplicationManager->m_frameTime);
    // Only Load resets the delay, so the button stays enabled once it has passed the limit.
    if (m_delay > EnableAfterMs && m_buttonCount >= 1)
        m_buttons[0].m_enabled = 1;
}

void CEndGameMenu::Close()
{
    // OnButton does not look at the delay itself, so the wait is enforced here for this path.
    if (m_delay > EnableAfterMs)
        OnButton(0);
}

void CEndGameMenu::OnButton(int index)
{
    CVexorApplicationManager* app = GetGameApp();
    if (index != 0 || !app)
        return;
    // Leaving the ending unloads this dialog.
    CHighScoresMenu::HandOverScore(app->m_gameManager.m_playerSettings.m_totalScore);
}
