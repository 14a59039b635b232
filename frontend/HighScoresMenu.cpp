#include "frontend/HighScoresMenu.h"

CHighScoresMenu::CHighScoresMenu() : CStandInDialog("Local High Scores", 200, 60, 460, 510, 265, 445)
{
    m_namePrompt.m_pParent = this;
}

void CHighScoresMenu::Load()
{
    CStandInDialog::Load();
    m_namePrompt.Load();
    m_namePrompt.m_title.Assign("Congratulations you achieved a top score, please type in your name!");
}

void CHighScoresMenu::Unload()
{
    CStandInDialog::Unload();
    m_namePrompt.Unload();
}

void CHighScoresMenu::OnActivate()
{
    if (!m_enterName)
        return;
    SwitchTo(&m_namePrompt, false);
    m_enterName = 0;
}

void CHighScoresMenu::OnChildClosed(CMenuDialog* child)
{
    if (child != &m_namePrompt)
        return;
    s_closeHandled = 1;
    SwitchTo(m_pParent, true);
}
