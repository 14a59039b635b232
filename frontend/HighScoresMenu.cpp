/*
 * Shows the local score table and takes in a new score. HandOverScore stores the total and a flag
 * on the dialog inside the main menu and switches to it; OnActivate finds the flag and opens the
 * name prompt; OnChildClosed inserts the typed name with the stored total. The row that comes back
 * is kept in m_highlight, which makes Render blink it.
 */
#include "frontend/HighScoresMenu.h"

#include "engine/app/VexorApplicationManager.h"

#include <cstring>
#include <string>

namespace
{
constexpr int32_t FrameX = 200;
constexpr int32_t FrameY = 60;
constexpr int32_t FrameWidth = 460;
constexpr int32_t FrameHeight = 510;
} // namespace

CHighScoresMenu::CHighScoresMenu()
{
    m_namePrompt.m_pParent = this;
    m_online.m_pParent = this;
}

void CHighScoresMenu::HandOverScore(int32_t total)
{
    CVexorApplicationManager* app = GetGameApp();
    if (!app)
        return;
    app->SetState(0);
    CMainMenu& mainMenu = app->m_menuScreen.m_mainMenu;
    if (!app->m_settings.IsHighScore(total))
    {
        SwitchTo(&mainMenu, false);
        return;
    }
    CHighScoresMenu& scores = mainMenu.m_highScores;
    // Both fields are set before the switch, because OnActivate acts on the flag and OnChildClosed
    // later reads the score.
    scores.m_pendingScore = total;
    scores.m_enterName = 1;
    SwitchTo(&scores, false);
}

void CHighScoresMenu::Load()
{
    CMenuDialogGeneric::Load();
    SetRect(FrameX, FrameY, FrameWidth, FrameHeight);
    m_namePrompt.Load();
    m_namePrompt.m_title.Assign(NamePromptTitle);
    m_namePrompt.m_maximumLength = LongestName;
    m_online.Load();
    m_title.Assign("Local High Scores");
    if (m_buttonCount != ButtonTotal)
        return;
    m_buttons[ButtonOnline].SetCaption("Online");
    m_buttons[ButtonOnline].m_x = m_left + 20;
    m_buttons[ButtonOnline].m_y = m_top + 445;
    m_buttons[ButtonOk].SetCaption("Ok");
    m_buttons[ButtonOk].m_x = m_left + 265;
    m_buttons[ButtonOk].m_y = m_top + 445;
}

void CHighScoresMenu::Unload()
{
    CMenuDialogGeneric::Unload();
    m_namePrompt.Unload();
    m_online.Unload();
}

void CHighScoresMenu::OnActivate()
{
    if (!m_enterName)
        return;
    CVexorApplicationManager* app = GetGameApp();
    if (app && app->m_settings.m_lastTypedName[0] != '\0')
    {
        const char* last = app->m_settings.m_lastTypedName;
        // strnlen stops at the end of the field, so a name that fills it without a terminator is
        // still read within bounds.
        m_namePrompt.m_text.Assign(std::string(last, strnlen(last, sizeof app->m_settings.m_lastTypedName)).c_str());
    }
    SwitchTo(&m_namePrompt, false);
    // Cleared so that the next activation shows the table instead of asking again.
    m_enterName = 0;
}

void CHighScoresMenu::OnChildClosed(CMenuDialog* child)
{
    if (child == &m_namePrompt)
    {
        // CANCEL, or OK on nothing typed, enters nothing; either way the
        // prompt returns here.
        CVexorApplicationManager* app = GetGameApp();
        if (m_namePrompt.m_result != CPromptDialog::Ok || m_namePrompt.m_text.GetLength() == 0 || !app)
            return;
        // Commas become blanks in this copy, which is also what is kept as
        // the last typed name; both fields take it cut to their size.
        std::string name(m_namePrompt.m_text.CStr());
        m_highlight = app->m_settings.InsertHighScore(name.data(), m_pendingScore);
        char (&last)[sizeof app->m_settings.m_lastTypedName] = app->m_settings.m_lastTypedName;
        std::memset(last, 0, sizeof last);
        // At most one byte less than the field is copied, so the zero set above remains as
        // terminator.
        std::memcpy(last, name.data(), name.size() < sizeof last - 1 ? name.size() : sizeof last - 1);
    }
    else if (child == &m_online && m_online.m_result == COnlineHighScoresMenu::ClosedWithOk)
        CMenuDialog::Close();
}

// Ok calls the base Close by name: this class's own Close presses the second button, which is Ok
// itself.
void CHighScoresMenu::OnButton(int index)
{
    if (index == ButtonOnline)
        SwitchTo(&m_online, true);
    else if (index == ButtonOk)
        CMenuDialog::Close();
}

void CHighScoresMenu::Render()
{
    CMenuDialogGeneric::Render();
    CVexorApplicationManager* app = GetGameApp();
    if (!app)
        return;
    uint8_t blinking[CGameSettings::ScoreCount] = {};
    // A row outside the table blinks nothing and leaves the phase still; the test also guards the
    // array index.
    if (m_highlight >= 0 && m_highlight < CGameSettings::ScoreCount)
    {
        blinking[m_highlight] = 1;
        const float frameTime = static_cast<float>(app->m_frameTime);
        // Ten radians a second: a frame of 16 ms adds 0.16.
        m_blinkPhase += static_cast<float>(frameTime * 0.001f) * 10.0f;
    }
    COnlineHighScoresMenu::DrawScoreTable(app->m_settings.m_localScores, m_left, m_top + 33, blinking,
                                          COnlineHighScoresMenu::BlinkAlpha(m_blinkPhase));
}
