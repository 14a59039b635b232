/*
 * Steps the ending screen by chosen frame times and checks its delayed button, the rolling credits
 * and the pictures that fade in turn. SetUp enters the state and draws one frame of no length, so
 * every test begins with the screen open and no time counted. The later tests set the roll
 * position or picture timer directly, step a frame, and read the fields or the recorded draws.
 */
#include "engine/graphics/SpriteFrame.h"
#include "frontend/EndGameScreen.h"
#include "frontend/MenuScreen.h"
#include "tests/frontend/MenuHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
class Ending : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness.App().SetState(7);
        // The frame takes 0 ms so that the button's delay is not started early; the first test
        // counts on reaching exactly 5000.
        harness.Step(1, 0.0);
    }

    CEndGameScreen& Screen() { return harness.App().m_endGameScreen; }
    CEndGameMenu& Menu() { return Screen().m_menu; }
    CMainMenu& MainMenu() { return harness.App().m_menuScreen.m_mainMenu; }
    static CMenuDialog* Current() { return CMenuDialog::s_pCurrentDialog; }

    MenuHarness harness;
};

// "End Game" does nothing by click, Enter or Escape until its delay has
// passed 5000 ms, counted in its drawing.
TEST_F(Ending, EndGameWorksOnlyAfterFiveSeconds)
{
    ASSERT_EQ(Current(), &Menu());
    ASSERT_EQ(Menu().m_buttonCount, 1);
    CMenuButton& button = Menu().m_buttons[0];
    EXPECT_STREQ(button.m_caption.CStr(), "End Game");
    EXPECT_EQ(button.m_x, 605);
    EXPECT_EQ(button.m_y, 540);
    // 50 frames of 100 ms make exactly 5000, which is not yet enough; the single frame further
    // down enables the button.
    harness.Step(50, 100.0);
    EXPECT_EQ(Menu().m_delay, 5000.0f);
    EXPECT_EQ(button.m_enabled, 0);
    // Ten pixels inside the button's corner at (605, 540), so the click is refused for the delay
    // and not for its place.
    harness.Click(615, 550);
    harness.Tap(Enter);
    harness.Tap(Escape);
    EXPECT_EQ(harness.App().m_gameState, GameState::Ending);
    EXPECT_TRUE(harness.TakeSounds().empty());

    harness.Step(1, 100.0);
    EXPECT_EQ(button.m_enabled, 1);
    harness.Tap(Escape);
    EXPECT_EQ(harness.App().m_gameState, GameState::MainMenu);
    EXPECT_EQ(Current(), &MainMenu()) << "the starting total does not qualify";
}

TEST_F(Ending, AQualifyingTotalOpensTheNameEntry)
{
    harness.App().m_gameManager.m_playerSettings.m_totalScore = 15001;
    // One frame more than the 50 that leave the button disabled.
    harness.Step(51, 100.0);
    Menu().m_selection = 0;
    harness.Tap(Enter);
    EXPECT_EQ(harness.App().m_gameState, GameState::MainMenu);
    EXPECT_EQ(MainMenu().m_highScores.m_pendingScore, 15001);
    EXPECT_EQ(Current(), &MainMenu().m_highScores.m_namePrompt);
    EXPECT_EQ(CMenuDialog::s_switchPending, 0) << "without a fade";
}

TEST_F(Ending, TheCreditsRollUpAndStartAgainFromBelow)
{
    // The expected places fit 50 + position / 75 + 30 * row. For -3000 and row 2 that is 50 - 40 +
    // 60 = 70.
    struct Row
    {
        float position;
        int32_t row;
        int32_t y;
    } rows[] = {{45000.0f, 0, 650}, {45000.0f, 28, 1490}, {44925.0f, 0, 649}, {0.0f, 0, 50}, {-3000.0f, 2, 70}};
    for (const Row& r : rows)
        EXPECT_EQ(CEndGameScreen::RollRowY(r.position, r.row), r.y) << r.position << " row " << r.row;

    // The headings in orange, the names in white, centred on x = 400; the
    // gaps draw nothing.
    Screen().m_rollPosition = 0.0f;
    harness.ClearDraws();
    // No time passes, so the rows are drawn at the position just set and RollRowY(0, i) finds
    // them.
    harness.Step(1, 0.0);
    // Keeps the colours seen at each y as a set, so a row drawn partly in another colour fails
    // too.
    std::map<float, std::set<uint32_t>> colours;
    for (const auto& glyph : harness.DrawsOf(Screen().m_rollFont.m_sprite))
        colours[glyph.translation.y].insert(glyph.colour);
    std::set<float> heading;
    std::set<float> name;
    for (int32_t i = 0; i < CEndGameScreen::RollRowCount; ++i)
    {
        const float y = static_cast<float>(CEndGameScreen::RollRowY(0.0f, i));
        const CEndGameScreen::RollRow& row = CEndGameScreen::Roll[i];
        if (row.text[0] == '\0')
        {
            EXPECT_EQ(colours.count(y), 0u) << i;
            continue;
        }
        EXPECT_EQ(colours[y], (std::set<uint32_t>{row.heading ? 0xFFFF942Bu : 0xFFFFFFFFu})) << row.text;
        (row.heading ? heading : name).insert(y);
    }
    // Rows lie 30 apart and do not share a y, so the sizes of these sets count the rows.
    EXPECT_EQ(heading.size(), 8u);
    EXPECT_EQ(name.size(), 14u);

    // Past -900 at the given scale it starts again at 45000.
    Screen().m_rollPosition = -67499.0f;
    harness.Step(1, 0.0);
    EXPECT_EQ(Screen().m_rollPosition, -67499.0f);
    // -67500 / 75 is -900. The roll stands one unit short of that, and 10 ms carry it past; it
    // restarts at exactly 45000, without the excess.
    harness.Step(1, 10.0);
    EXPECT_EQ(Screen().m_rollPosition, 45000.0f);
}

TEST_F(Ending, ThePicturesCrossFadeInTurn)
{
    // The alpha rises over the first 3000 ms, holds until 12000 and falls to 0 at 15000. Halfway,
    // 255 / 2 is cut to 127.
    const std::pair<float, int32_t> alphas[] = {{0.0f, 0},        {1500.0f, 127},  {3000.0f, 255},
                                                {12000.0f, 255}, {13500.0f, 127}, {15000.0f, 0}};
    for (auto [timer, alpha] : alphas)
        EXPECT_EQ(CEndGameScreen::ShotAlpha(timer), alpha) << timer;

    Screen().m_shotIndex = 6;
    // The frame adds its 100 ms before drawing, so the picture is seen at 1500 with alpha 127, the
    // 0x7F in the colour below.
    Screen().m_shotTimer = 1400.0f;
    harness.ClearDraws();
    harness.Step(1, 100.0);
    auto shot = harness.DrawsOf(Screen().m_shots[6].m_pFirstTile);
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0].colour, 0x7FFFFFFFu);
    EXPECT_EQ(shot[0].translation.x, 0.0f);
    EXPECT_EQ(shot[0].translation.y, 134.0f);

    Screen().m_shotTimer = 14950.0f;
    harness.Step(1, 50.0);
    EXPECT_EQ(Screen().m_shotIndex, 6) << "15000 is not yet past";
    // 15010 is past the end: the index wraps from 6 to 0, and the timer restarts at 0 instead of
    // keeping the extra 10.
    harness.Step(1, 10.0);
    EXPECT_EQ(Screen().m_shotIndex, 0);
    EXPECT_EQ(Screen().m_shotTimer, 0.0f);
}
} // namespace
