// The statistics screen: the level-result record in single precision and
// its lines, the reveal a line at a time with the count beneath it, and
// Next Level's banked bonus and auto-save against Restart Level.

#include "engine/graphics/GraphicsLayer.h"
#include "engine/io/GameFile.h"
#include "frontend/SaveGameManager.h"
#include "frontend/StatisticsMenu.h"
#include "platform/Bmp.h"
#include "tests/frontend/PlayFixture.h"
#include "tests/support/lib/TempFolder.h"
#include "world/PlayerShip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

namespace
{
// Takes the pointer by const reference so that a record made within the same expression can be
// passed. It lives until the expression ends, and the text is returned as a copy.
std::string Line(const std::unique_ptr<CStatisticsMenu>& menu, int line)
{
    char text[96];
    menu->FormatLine(line, text, sizeof text);
    return text;
}

// The play time comes second here but third in FillLevelResult. The level score is fixed at 2500,
// and the default counts of 4 enemies with 1 alive give 3 kills, or 75 percent.
std::unique_ptr<CStatisticsMenu> Record(int32_t levelIndex, float playTimeMs, int32_t enemyTotal = 4,
                                        int32_t live = 1, int32_t difficulty = 1)
{
    auto menu = std::make_unique<CStatisticsMenu>();
    menu->FillLevelResult(levelIndex, difficulty, playTimeMs, 2500, enemyTotal, live);
    return menu;
}

CStatisticsMenu& Statistics(PlayFixture& play)
{
    return play.world.App().m_statisticsScreen.m_statisticsMenu;
}

// The slot file as the game reads it.
void ReadSlot(const std::string& path, SaveSlot& slot)
{
    // ASSERT_TRUE may stand only in a function returning void, so the slot is filled through a
    // parameter. If the file does not open, the slot stays as the caller made it and the caller's
    // own checks fail next.
    CGameFile file;
    ASSERT_TRUE(file.Open(path.c_str(), "rb")) << path;
    EXPECT_TRUE(CSaveGameManager::ReadSlotFile(file, slot)) << path;
}
} // namespace

TEST(StatisticsRecord, FiguresAndTheirLines)
{
    struct Efficiency
    {
        int32_t seconds;
        int32_t efficiency;
        const char* line;
    };
    // The figures fit 100 less the share of 1440 seconds used, cut to a whole number and held at
    // 0. 72 seconds are 5 percent, leaving 95. 864 seconds are 60 percent, where exact arithmetic
    // would leave 40; the expected 39 pins the single-precision result.
    const Efficiency efficiencies[] = {
        {0, 100, "Efficiency: 100% - Astounding"}, {1, 99, "Efficiency: 99% - Excellent"},
        {72, 95, "Efficiency: 95% - Excellent"},   {864, 39, "Efficiency: 39% - Bad"},
        {1296, 10, "Efficiency: 10% - Disaster"},  {1440, 0, "Efficiency: 0% - Disaster"},
        {2000, 0, "Efficiency: 0% - Disaster"},
    };
    for (const Efficiency& e : efficiencies)
    {
        // The play time's last millisecond below the next second.
        const auto menu = Record(3, static_cast<float>(e.seconds) * 1000.0f + 999.0f);
        // The added 999 ms must be cut off and not rounded up: 72999 ms are 72 seconds.
        EXPECT_EQ(menu->m_seconds, e.seconds);
        EXPECT_EQ(menu->m_efficiency, e.efficiency) << e.seconds;
        EXPECT_EQ(Line(menu, 3), e.line);
    }

    struct Rank
    {
        int32_t levelIndex;
        const char* line;
    };
    for (const Rank& r : {Rank{0, "Rank: Private"}, Rank{7, "Rank: Lieutenant"}, Rank{14, "Rank: Major"},
                          Rank{20, "Rank: General"}, Rank{21, "Rank: General"}})
        EXPECT_EQ(Line(Record(r.levelIndex, 0.0f), 1), r.line);

    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, written without leading zeros. The index
    // counts from 0 and the line from 1, so index 6 is level 7.
    const auto menu = Record(6, 3725000.0f);
    EXPECT_EQ(Line(menu, 0), "Level 7 Completed!");
    EXPECT_EQ(Line(menu, 2), "Level Score: 2500");
    EXPECT_EQ(Line(menu, 4), "Monsters Killed: 75% - 3 monsters");
    EXPECT_EQ(Line(menu, 5), "Difficulty: Normal x 150%");
    EXPECT_EQ(Line(menu, 6), "Elapsed Time: 1:2:5");
    // A level without enemies must give 0 percent and not divide by its total of 0.
    EXPECT_EQ(Line(Record(6, 0.0f, 0, 0), 4), "Monsters Killed: 0% - 0 monsters");
    EXPECT_EQ(Line(Record(6, 0.0f, 3, 3, 0), 5), "Difficulty: Easy x 100%");
    EXPECT_EQ(Line(Record(6, 0.0f, 3, 3, 2), 5), "Difficulty: Hard x 200%");
}

// A damaged level image's play time or difficulty never takes a table past
// its ends.
TEST(StatisticsRecord, DamagedFiguresStayInsideTheTables)
{
    // Converting a NaN, an infinity or any float too large for an integer is undefined in C++, so
    // such a play time has to be caught before the conversion, not after it.
    for (float playTime : {-5000.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()})
    {
        const auto menu = Record(3, playTime);
        EXPECT_GE(menu->m_seconds, 0) << playTime;
        EXPECT_GE(menu->m_efficiency, 0);
        EXPECT_LE(menu->m_efficiency, 100);
        EXPECT_FALSE(Line(menu, 3).empty());
    }
    // Difficulties outside 0 to 2 take the nearest end: 7 reads as Hard and -1 as Easy.
    EXPECT_EQ(Line(Record(3, 0.0f, 4, 1, 7), 5), "Difficulty: Hard x 200%");
    EXPECT_EQ(Line(Record(3, 0.0f, 4, 1, -1), 5), "Difficulty: Easy x 100%");
}

// Four enemies, three killed: the screen's figures and the bonus banked by
// Next Level both count the one left alive when the level ended.
TEST(StatisticsScreen, KillsAndBonusFromTheLevelsEnd)
{
    PlayFixture play;
    play.KillThree();
    // A play time of 0 fixes the efficiency at 100, so the bonus below can be worked out by hand.
    play.world.Level().m_playTime = 0.0f;
    play.FinishLevel();
    ASSERT_EQ(play.State(), 4);
    const CStatisticsMenu& menu = Statistics(play);
    EXPECT_EQ(menu.m_levelNumber, 5);
    EXPECT_EQ(menu.m_kills, 3);
    EXPECT_EQ(menu.m_killPercent, 75);
    EXPECT_EQ(menu.m_efficiency, 100);
    EXPECT_EQ(menu.m_levelScore, 1000);
    EXPECT_EQ(menu.m_difficulty, 1);
    EXPECT_EQ(play.world.Level().CountObjects(0), 0) << "the level is cleared";

    // By now the level holds no enemies. Counting again would make it 100 percent killed and bank
    // ((100 + 100) x 30 + 1000) x 1.5 = 10500, so the bonus has to rest on the figures kept from
    // the level's end.
    play.Progress().m_totalScore = 500;
    play.Tap(PlayKey::Enter);
    // ((75 + 100) x 30 + 1000) x 1.5, not what a count after the clear
    // (none alive) would give.
    EXPECT_EQ(play.Progress().m_totalScore, 500 + 9375);
}

TEST(StatisticsScreen, LinesRevealOneInTwentyTwoFramesWhileTheTotalCounts)
{
    PlayFixture play;
    play.KillThree();
    play.world.Level().m_playTime = 0.0f;
    play.FinishLevel();
    CStatisticsMenu& menu = Statistics(play);
    ASSERT_EQ(menu.m_linesShown, 0);
    // The frame that entered the screen drew with no frame time; every frame
    // from here is 100 ms.
    menu.m_revealTimer = 0.0f;

    // Each line takes 22 frames of 100 ms: 11 to fade in and 11 to pause, because a timer must
    // exceed 1000 ms and the tenth frame only reaches it.
    play.world.Step(5, 100.0f);
    EXPECT_EQ(menu.m_revealTimer, 500.0f);
    bool fading = false;
    for (const RecordingGraphicsDevice::DrawCall& draw : play.world.FrameDraws())
        fading = fading || draw.colour == 0x7FFFFFFFu; // trunc(500 x 0.255) = 127
    EXPECT_TRUE(fading) << "the first line fades in";
    play.world.Step(5, 100.0f);
    EXPECT_EQ(menu.m_linesShown, 0) << "1000 ms does not exceed 1000 ms";
    play.world.Step(1, 100.0f);
    EXPECT_EQ(menu.m_linesShown, 1);
    EXPECT_EQ(menu.m_pausing, 1);
    play.world.Step(10, 100.0f);
    EXPECT_EQ(menu.m_pausing, 1);
    play.world.Step(1, 100.0f);
    EXPECT_EQ(menu.m_pausing, 0);
    EXPECT_EQ(menu.m_runningTotal, 0.0f) << "nothing counts for the first two lines";

    // Line 2 fades in: 11 frames of 100 x 1000 x 0.001 each, the one that
    // ended the pause before it among them; 21 frames later the line is
    // shown and its pause about to end.
    play.world.Step(22, 100.0f);
    EXPECT_EQ(menu.m_linesShown, 2);
    EXPECT_NEAR(menu.m_runningTotal, 100.0f, 0.001f) << "the frame that ended the pause counts";
    play.world.Step(21, 100.0f);
    EXPECT_EQ(menu.m_linesShown, 3);
    EXPECT_EQ(menu.m_pausing, 1);
    EXPECT_NEAR(menu.m_runningTotal, 1100.0f, 0.001f);
    play.world.Step(22, 100.0f);
    EXPECT_NEAR(menu.m_runningTotal, 1100.0f + 3300.0f, 0.001f);
    play.world.Step(22, 100.0f);
    EXPECT_EQ(menu.m_runningTotal, 6875.0f);
    EXPECT_EQ(menu.m_snapshot, 6875);
    play.world.Step(22, 100.0f);
    // Half the snapshot for Normal: trunc(0.5 x 6875) = 3437 a second.
    EXPECT_NEAR(menu.m_runningTotal, 6875.0f + 11.0f * 343.7f, 0.01f);
    // The shown total depends on the length of the frames, since 11 frames count 1.1 seconds'
    // worth. It is kept here only for comparison; what Next Level banks is worked out separately.
    const float total = menu.m_runningTotal;
    play.world.Step(44, 100.0f);
    EXPECT_EQ(menu.m_linesShown, 7);
    EXPECT_EQ(menu.m_runningTotal, total) << "the last two lines count nothing";
    // After the seventh line there is nothing left to reveal, and further frames must not push the
    // count past it.
    play.world.Step(30, 100.0f);
    EXPECT_EQ(menu.m_linesShown, 7);
}

TEST(StatisticsScreen, NextLevelBanksAdvancesAndAutoSaves)
{
    struct Case
    {
        int32_t levelIndex;
        int32_t difficulty;
        int32_t savesLeft;
        bool weaponsReset;
    };
    // Saves start at 0, which no case expects afterwards, so each result shows a refill: 2 on
    // difficulty 2 and -1 on the others. Only leaving level index 0 empties the secondary weapons.
    for (const Case c : {Case{0, 1, -1, true}, Case{4, 2, 2, false}, Case{9, 0, -1, false}})
    {
        SCOPED_TRACE(c.levelIndex);
        PlayFixture play;
        CPlayerSettings& progress = play.Progress();
        progress.m_levelIndex = c.levelIndex;
        progress.m_difficulty = c.difficulty;
        progress.m_savesLeft = 0;
        progress.m_totalScore = 1234;
        progress.m_secondaries = {WeaponRecord{9, 12, 0.0f}};
        play.world.Level().m_playTime = 72000.0f;
        play.FinishLevel();
        ASSERT_EQ(play.State(), 4);
        // Worked out before the key press, because Next Level sets the level score back to 0 and
        // the bonus includes that score.
        const int32_t bonus = play.world.Game().ComputeLevelBonus();
        // Pressed at once, before any line is shown.
        play.Tap(PlayKey::Enter);

        EXPECT_EQ(play.State(), 1);
        EXPECT_EQ(play.world.App().m_worldMapScreen.m_currentLevelIndex, c.levelIndex + 1);
        EXPECT_EQ(progress.m_levelIndex, c.levelIndex + 1);
        EXPECT_EQ(progress.m_savesLeft, c.savesLeft);
        EXPECT_EQ(progress.m_totalScore, 1234 + bonus);
        EXPECT_EQ(play.world.Level().m_levelScore, 0);
        EXPECT_EQ(progress.m_secondaries.empty(), c.weaponsReset);

        // The file must hold the progress after the step to the next level, with the new index,
        // the banked total and the refilled saves. Saving before advancing would fail all three.
        SaveSlot slot;
        ReadSlot(PlayFixture::SaveFile("slot7.dat"), slot);
        EXPECT_STREQ(slot.m_name.CStr(), "game7.dat");
        EXPECT_EQ(slot.m_progress.m_levelIndex, c.levelIndex + 1);
        EXPECT_EQ(slot.m_progress.m_totalScore, 1234 + bonus);
        EXPECT_EQ(slot.m_progress.m_savesLeft, c.savesLeft);
        // The date ends in a line break, and DateToTime must accept the text with it.
        EXPECT_EQ(slot.m_date.CStr()[slot.m_date.GetLength() - 1], '\n');
        std::time_t when = 0;
        EXPECT_TRUE(CSaveGameManager::DateToTime(slot.m_date.CStr(), when)) << slot.m_date.CStr();
        EXPECT_TRUE(std::filesystem::exists(PlayFixture::SaveFile("screenshot7.dat")));
        // "game7.dat" is only the name stored inside the slot. The files on disk are the slot and
        // its screenshot.
        EXPECT_FALSE(std::filesystem::exists(PlayFixture::SaveFile("game7.dat")));
        EXPECT_TRUE(play.world.Output().Contains("Writing Player Settings...")) << "through the slot writer";
    }
}

TEST(StatisticsScreen, RestartLevelKeepsTheLevelAndTheTotal)
{
    PlayFixture play;
    play.Progress().m_totalScore = 1234;
    play.Progress().m_difficulty = 2;
    play.Progress().m_savesLeft = 0;
    play.FinishLevel();
    ASSERT_EQ(play.State(), 4);
    play.Tap(PlayKey::Right);
    EXPECT_EQ(Statistics(play).m_selection, 0) << "Right is no key of this dialog";
    // Set directly, since the Right key has just been shown not to move the selection.
    Statistics(play).m_selection = CStatisticsMenu::ButtonRestartLevel;
    play.Tap(PlayKey::Enter);
    EXPECT_EQ(play.State(), 1);
    EXPECT_EQ(play.Progress().m_levelIndex, 4);
    EXPECT_EQ(play.Progress().m_totalScore, 1234);
    // The saves are refilled on a restart too, back to the 2 of this difficulty, while the level's
    // score is dropped without reaching the total.
    EXPECT_EQ(play.Progress().m_savesLeft, 2);
    EXPECT_EQ(play.world.Level().m_levelScore, 0);
    EXPECT_FALSE(std::filesystem::exists(PlayFixture::SaveFile("slot7.dat")));
}

// On a real device: the auto-save's screenshot is the statistics screen as
// last shown, and "Auto-Saving..." is drawn and shown before the world map.
TEST(StatisticsScreen, AutoSaveKeepsTheScreenAsLastShown)
{
    PlayFixture play({.gl = true});
    play.FinishLevel();
    play.world.Step(30, 100.0f);
    std::vector<uint32_t> shown;
    ASSERT_TRUE(g_pGraphicsLayer->GetDevice()->ReadBackBuffer(shown));
    size_t lit = 0;
    // The mask leaves the top byte out, so a pixel counts as lit by its colour alone. The minimum
    // below keeps two black pictures from passing as an equal pair.
    for (uint32_t pixel : shown)
        lit += (pixel & 0xFFFFFF) != 0;
    ASSERT_GT(lit, 1000u) << "the screen shows its frame and lines";

    CStatisticsMenu& menu = Statistics(play);
    // Called directly, not through a key, so no further frame moves the reveal on between reading
    // the picture and saving it.
    menu.OnButton(CStatisticsMenu::ButtonNextLevel);
    const std::vector<uint8_t> file = ReadWholeFile(PlayFixture::SaveFile("screenshot7.dat"));
    // 800 x 600 pixels of 3 bytes are 1440000, plus 54 bytes of bitmap headers. Decoding at the
    // same 800 x 600 keeps the pixels unscaled for the exact comparison.
    ASSERT_EQ(file.size(), 1440054u);
    std::vector<uint32_t> saved;
    ASSERT_TRUE(platform::DecodeBmpScaled(file.data(), file.size(), 800, 600, saved));
    EXPECT_TRUE(saved == shown) << "the screenshot is the picture as it was shown";
    EXPECT_EQ(play.State(), 1);

    // What was drawn meanwhile: "Auto-Saving..." on black, about (400, 280).
    std::vector<uint32_t> saving;
    // No frame has been stepped since the button, so the back buffer still holds the message and
    // not the world map.
    ASSERT_TRUE(g_pGraphicsLayer->GetDevice()->ReadBackBuffer(saving));
    // The bounds start inside out, so the first lit pixel sets all four.
    int top = 600, bottom = -1, left = 800, right = -1;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if ((saving[static_cast<size_t>(y) * 800 + x] & 0xFFFFFF) != 0)
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GE(top, 270);
    EXPECT_LE(bottom, 330);
    EXPECT_NEAR((left + right) / 2, 400, 3);
    // This is the check that catches an empty picture. With nothing lit, top 600, bottom -1 and a
    // middle of 399 would pass the other three, but the width would be -801.
    EXPECT_GT(right - left, 60);
}
