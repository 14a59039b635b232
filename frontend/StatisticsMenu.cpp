/*
 * Turns a level's outcome into lines of text, fades them in one by one over a running total, and
 * moves the player's progress on when a button is pressed. FillLevelResult supplies the figures
 * and zeroes the total, while Load resets only the reveal. Render advances the reveal, draws the
 * lines, then advances the count, which picks its figure by m_linesShown, so the order of the
 * lines and the cases of the count must stay in step.
 */
#include "frontend/StatisticsMenu.h"

#include "engine/app/GameStateRouter.h"
#include "engine/app/VexorApplicationManager.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/GraphicsLayer.h"
#include "frontend/SaveGameManager.h"
#include "frontend/ScreenCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr const char* Source = "StatisticsMenu";
// Carries no alpha: DrawCentred shifts the caller's alpha into the top byte, so that has to lie
// within 0 to 255.
constexpr uint32_t White = 0xFFFFFFu;
// Each line fades in this long, then pauses as long (ms); a phase ends
// when its timer exceeds it.
constexpr float PhaseMs = 1000.0f;
// 1/1440 as a single-precision float: the efficiency falls to 0 at 24
// minutes.
constexpr float PerSecond = 0.00069444446f;

int32_t Difficulty(int32_t difficulty)
{
    return std::clamp(difficulty, 0, 2);
}

void DrawCentred(int32_t x, int32_t y, const char* text, uint32_t alpha)
{
    CBitmapFont* font = g_pGraphicsLayer ? g_pGraphicsLayer->m_pCurrentFont : nullptr;
    if (font)
        font->DrawTextAligned(x, y, text, alpha << 24 | White, 2, 1.0f);
}
} // namespace

const char* const CStatisticsMenu::Ranks[6] = {"Private", "Corporal", "Lieutenant", "Captain", "Major", "General"};
const char* const CStatisticsMenu::EfficiencyWords[9] = {"Disaster", "Tragedy", "Terrible",  "Bad",       "Not bad",
                                                         "Good",     "Smooth",  "Excellent", "Astounding"};
const char* const CStatisticsMenu::DifficultyNames[3] = {"Easy", "Normal", "Hard"};
const float CStatisticsMenu::DifficultyMultipliers[3] = {1.0f, 1.5f, 2.0f};

void CStatisticsMenu::Load()
{
    CMenuDialogGeneric::Load();
    SetRect(166, 110, 475, 475);
    m_title.Clear();
    if (m_buttonCount >= 2)
    {
        m_buttons[ButtonNextLevel].SetCaption("Next Level");
        m_buttons[ButtonNextLevel].m_x = m_left + 265;
        m_buttons[ButtonNextLevel].m_y = m_top + 404;
        m_buttons[ButtonRestartLevel].SetCaption("Restart Level");
        m_buttons[ButtonRestartLevel].m_x = m_left + 40;
        m_buttons[ButtonRestartLevel].m_y = m_top + 404;
    }
    // The reveal starts over here, but the figures and m_runningTotal keep their values until
    // FillLevelResult runs.
    m_revealTimer = 0.0f;
    m_linesShown = 0;
    m_pausing = 0;
    m_pauseTimer = 0.0f;
    m_snapshot = 0;
}

void CStatisticsMenu::FillLevelResult(int32_t levelIndex, int32_t difficulty, float playTime, int32_t levelScore,
                                      int32_t enemyTotal, int32_t liveEnemies)
{
    m_levelNumber = levelIndex + 1;
    // Two ranks for every seven levels, rounded down: index 3 gives 6 / 7 = 0, index 4 gives 1,
    // and index 21 gives 6, which the clamp holds at "General".
    m_rankIndex = std::clamp(levelIndex * 2 / 7, 0, 5);
    // A damaged level image can hold a negative or endless play time.
    float seconds = playTime * 0.001f;
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(seconds >= 0.0f))
        seconds = 0.0f;
    // The cap keeps the conversion within int32_t, where a larger float would be undefined; an
    // infinite time ends as 2000000000 seconds.
    m_seconds = static_cast<int32_t>(std::min(seconds, 2.0e9f));
    const float spent = std::min(static_cast<float>(m_seconds) * PerSecond, 1.0f);
    // Truncated, not rounded: 360 seconds spend 0.25 and give 75, a single second already gives
    // 99, and from 1440 seconds on the result is 0.
    m_efficiency = static_cast<int32_t>(100.0f - 100.0f * spent);
    m_kills = enemyTotal - liveEnemies;
    // A level without enemies counts as 0 percent, which also avoids dividing by zero. Otherwise
    // the division drops the fraction: 7 of 9 is 77.
    m_killPercent = enemyTotal == 0 ? 0 : m_kills * 100 / enemyTotal;
    m_levelScore = levelScore;
    m_runningTotal = 0.0f;
    m_difficulty = difficulty;
}

void CStatisticsMenu::FillLevelResult(CGameManager& game)
{
    CLevel& level = game.m_level;
    FillLevelResult(game.m_playerSettings.m_levelIndex, game.m_playerSettings.m_difficulty, level.m_playTime,
                    level.m_levelScore, level.m_enemyTotal, level.CountLiveEnemies());
}

void CStatisticsMenu::FormatLine(int32_t line, char* text, size_t size) const
{
    const int32_t difficulty = Difficulty(m_difficulty);
    switch (line)
    {
    case 0: std::snprintf(text, size, "Level %d Completed!", m_levelNumber); break;
    case 1: std::snprintf(text, size, "Rank: %s", Ranks[std::clamp(m_rankIndex, 0, 5)]); break;
    case 2: std::snprintf(text, size, "Level Score: %d", m_levelScore); break;
    case 3:
        // Eight steps of 12.5 percent, with the ninth word for a full 100: 75 * 8 / 100 = 6 is
        // "Smooth", 99 gives 7, and only 100 reaches "Astounding".
        std::snprintf(text, size, "Efficiency: %d%% - %s", m_efficiency,
                      EfficiencyWords[std::clamp(m_efficiency * 8 / 100, 0, 8)]);
        break;
    case 4: std::snprintf(text, size, "Monsters Killed: %d%% - %d monsters", m_killPercent, m_kills); break;
    case 5:
        std::snprintf(text, size, "Difficulty: %s x %0.0f%%", DifficultyNames[difficulty],
                      static_cast<double>(DifficultyMultipliers[difficulty] * 100.0f));
        break;
    case 6:
        // The parts are not padded with zeros: 3725 seconds read 1:2:5.
        std::snprintf(text, size, "Elapsed Time: %d:%d:%d", m_seconds / 3600, m_seconds % 3600 / 60, m_seconds % 60);
        break;
    // Writes the terminator without looking at size, so the buffer needs at least one byte.
    default: text[0] = 0; break;
    }
}

// Fading and pausing take turns, and a call ends at most one phase, dropping any time left over.
// At 16 ms a frame a phase ends on its 63rd frame, at 1008 ms. m_linesShown counts the finished
// lines and is therefore also the index of the line now fading in.
void CStatisticsMenu::AdvanceReveal(float frameTime)
{
    if (m_linesShown >= LineCount)
        return;
    if (!m_pausing)
    {
        m_revealTimer += frameTime;
        if (m_revealTimer > PhaseMs)
        {
            m_revealTimer = 0.0f;
            m_pausing = 1;
            m_pauseTimer = 0.0f;
            m_linesShown += 1;
        }
    }
    else
    {
        m_pauseTimer += frameTime;
        if (m_pauseTimer > PhaseMs)
        {
            m_pauseTimer = 0.0f;
            m_pausing = 0;
        }
    }
}

// Each figure adds about its whole amount over its line's fade-in.
void CStatisticsMenu::AdvanceCount(float frameTime)
{
    // During a pause m_linesShown already names the next line, whose figure must not start
    // counting before its fade does.
    if (m_pausing)
        return;
    switch (m_linesShown)
    {
    // Scaled by elapsed time, so the sum depends slightly on the frame rate: at 16 ms a frame 63
    // frames count, and a score of 500 adds about 504.
    case 2: m_runningTotal += frameTime * static_cast<float>(m_levelScore) * 0.001f; break;
    // Each percent is worth 30 points, so an efficiency of 75 adds about 2250.
    case 3: m_runningTotal += frameTime * static_cast<float>(m_efficiency) * 30.0f * 0.001f; break;
    case 4:
        m_runningTotal += frameTime * static_cast<float>(m_killPercent) * 30.0f * 0.001f;
        // Overwritten on each counted frame, so it ends as the total before the difficulty's
        // share, which the next case scales.
        m_snapshot = static_cast<int32_t>(m_runningTotal);
        break;
    case 5:
    {
        // Only the part above 1 is added, as the total already holds the plain amount: on Normal a
        // snapshot of 3000 adds about 1500, on Easy nothing.
        const float extra = DifficultyMultipliers[Difficulty(m_difficulty)] - 1.0f;
        m_runningTotal +=
            frameTime * static_cast<float>(static_cast<int32_t>(extra * static_cast<float>(m_snapshot))) * 0.001f;
        break;
    }
    default: break;
    }
}

void CStatisticsMenu::Render()
{
    CMenuDialogGeneric::Render();
    const float frameTime = g_pApplicationManager ? static_cast<float>(g_pApplicationManager->m_frameTime) : 0.0f;
    AdvanceReveal(frameTime);
    char text[96];
    for (int32_t i = 0; i < LineCount && i <= m_linesShown; ++i)
    {
        // AdvanceReveal resets the timer once it passes 1000, so this stays within 255; 500 ms
        // give 127. During a pause the timer is 0 and the next line is fully transparent.
        const uint32_t alpha = i < m_linesShown ? 255u : static_cast<uint32_t>(m_revealTimer * 0.255f);
        FormatLine(i, text, sizeof text);
        DrawCentred(m_left + 230, m_top + 20 + 50 * i, text, alpha);
    }
    AdvanceCount(frameTime);
    std::snprintf(text, sizeof text, "Total Score = %0.0f", static_cast<double>(m_runningTotal));
    DrawCentred(m_left + 230, m_top + 370, text, 255u);
}

void CStatisticsMenu::OnButton(int index)
{
    CVexorApplicationManager* app = GetGameApp();
    if (!app)
        return;
    CGameManager& game = app->m_gameManager;
    CPlayerSettings& progress = game.m_playerSettings;
    if (index == ButtonNextLevel)
    {
        // The first level's weapons are not carried on.
        if (progress.m_levelIndex == 0)
            progress.ResetWeapons();
        progress.m_levelIndex += 1;
        progress.ResetSavesLeft();
        // The amount comes from the game manager and not from m_runningTotal, so pressing the
        // button in mid-count does not cut it short.
        progress.m_totalScore += game.ComputeLevelBonus();
        game.m_level.m_levelScore = 0;
        AutoSave();
        app->SetState(GameStateRouter::WorldMap);
    }
    else if (index == ButtonRestartLevel)
    {
        game.m_level.m_levelScore = 0;
        progress.ResetSavesLeft();
        app->SetState(GameStateRouter::WorldMap);
    }
}

void CStatisticsMenu::AutoSave()
{
    CScreenCapture capture;
    // Taken before the Clear below wipes the statistics from the screen.
    capture.Take(Source, 330);
    if (CGraphicsLayer* graphics = g_pGraphicsLayer)
    {
        graphics->Clear(true, false, 0xFF000000u, 1.0f);
        if (graphics->BeginScene())
        {
            DrawCentred(400, 280, "Auto-Saving...", 255u);
            graphics->EndScene();
        }
        graphics->Present();
    }
    CSaveGameManager saves;
    saves.m_folder = CSaveGameManager::UserSaveFolder();
    // Filled from the folder first, so that only the auto-save slot's entry has changed when
    // SaveSlots runs.
    saves.LoadSlots();
    SaveSlot& slot = saves.m_slots[CSaveGameManager::AutoSaveSlot];
    slot.m_empty = 0;
    slot.m_name.Assign("game7.dat");
    slot.m_date = CSaveGameManager::CurrentDate();
    slot.m_progress = GetGameApp()->m_gameManager.m_playerSettings;
    capture.Save(saves.SlotFilePath("screenshot%d.dat", CSaveGameManager::AutoSaveSlot).CStr(), Source, 390);
    saves.SaveSlots();
}
