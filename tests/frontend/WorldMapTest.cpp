/*
 * Drives the world map screen through the menu harness and checks what it draws, what starts a
 * level and where the Exit question leads. The fixture enters the map with level index 0 before
 * each test; a test that needs another index plants it and enters the map again. That entry also
 * discards the draws and sounds recorded so far, so what a test reads comes from its own steps.
 * The current dialog, the pending switch and the mouse latches are statics of CMenuDialog, which
 * the tests read or set directly.
 */
#include "engine/app/GameException.h"
#include "engine/graphics/SpriteFrame.h"
#include "frontend/MenuScreen.h"
#include "frontend/WorldMapScreen.h"
#include "tests/frontend/MenuHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{
class WorldMap : public ::testing::Test
{
protected:
    void SetUp() override { Show(0); }

    void Show(int levelIndex)
    {
        // The index goes in before the state is entered, because the map's menu works from its own
        // copy, which the dots test compares with this value.
        harness.App().m_gameManager.m_playerSettings.m_levelIndex = levelIndex;
        harness.App().SetState(1);
        // A step of 0 ms runs a frame without advancing the blink and bob phases, so a test's own
        // step alone decides them.
        harness.Step(1, 0.0);
        harness.ClearDraws();
        harness.TakeSounds();
    }
    CWorldMapScreen& Screen() { return harness.App().m_worldMapScreen; }
    CWorldMapMenu& Menu() { return Screen().m_worldMapMenu; }
    CMainMenu& MainMenu() { return harness.App().m_menuScreen.m_mainMenu; }
    static CMenuDialog* Current() { return CMenuDialog::s_pCurrentDialog; }

    // The level loads; without the game manager that can load one, the load
    // ends in its fatal error, after the log names the level.
    void ExpectLevelLoad(const std::function<void()>& action, int level)
    {
        // The failure line is reached only if the action returns normally. An exception of another
        // type is not caught here.
        try
        {
            action();
            ADD_FAILURE() << "no level was loaded";
        }
        catch (const QRNGameException& e)
        {
            EXPECT_EQ(e.Description(), "Game was unable to load level!");
        }
        // The log counts from 1 where the index counts from 0: index 4 is logged as level 5. The
        // line break in the pattern keeps level 1 from matching level 11.
        EXPECT_TRUE(harness.m_output.Contains("Loading Level " + std::to_string(level) + "\r\n"));
    }

    // Answers the Exit question.
    void Exit(int answer)
    {
        // The selection is set directly, so Enter acts on Exit without any moving through the
        // menu.
        Menu().m_selection = CWorldMapMenu::ButtonExit;
        harness.Tap(Enter);
        EXPECT_EQ(Current(), &Menu()) << "the question comes with a fade";
        harness.Settle();
        ASSERT_EQ(Current(), &Menu().m_prompt);
        Menu().m_prompt.m_selection = answer;
        // There is no settling after the answer, so callers see the state as Enter leaves it, with
        // any fade still pending.
        harness.Tap(Enter);
    }

    MenuHarness harness;
};

TEST_F(WorldMap, DotsShowTheLevelsDoneTheCurrentOneAndThoseAhead)
{
    // The top byte is alpha: a dot ahead is white at 0x80, about half opaque.
    const uint32_t done = 0xFFFFFFFFu, current = 0xFF0FFFFFu, ahead = 0x80FFFFFFu;
    // Both ends and the middle of the 23 dots, then one value past each end. 23 and -1 name no
    // dot, so every dot is expected as ahead and no arrow appears.
    for (int index : {0, 11, 22, 23, -1})
    {
        Show(index);
        EXPECT_EQ(Menu().m_levelIndex, index) << "the application's copy of the progress record's";
        harness.Step(1, 0.0);
        auto dots = harness.DrawsOf(Screen().m_dot);
        ASSERT_EQ(dots.size(), 23u) << index;
        const CSpriteFrame& dot = *Screen().m_dot.m_pFirstFrame;
        const bool named = index >= 0 && index <= 22;
        for (int i = 0; i < 23; ++i)
        {
            // For index 11, dots 0 to 10 are done, 11 is current and 12 to 22 are ahead. The test
            // for a named dot comes first, since with 23 no i exceeds the index and all dots would
            // count as done.
            const uint32_t wanted = !named || i > index ? ahead : i == index ? current : done;
            EXPECT_EQ(dots[i].colour, wanted) << "level " << index << " dot " << i;
            // Drawn by the dot's anchor.
            EXPECT_EQ(dots[i].translation.x, static_cast<float>(CWorldMapScreen::Dots[i][0] + dot.m_anchorX));
            EXPECT_EQ(dots[i].translation.y, static_cast<float>(CWorldMapScreen::Dots[i][1] + dot.m_anchorY));
        }
        EXPECT_EQ(harness.DrawsOf(Screen().m_arrow).size(), named ? 1u : 0u) << index;
    }
}

TEST_F(WorldMap, TheArrowBlinksFromRedToWhiteOverTheCurrentDot)
{
    Show(11);
    // 100 ms of blinking: phase 1.0.
    harness.Step(1, 100.0);
    EXPECT_FLOAT_EQ(Screen().m_blinkPhase, 1.0f);
    auto arrow = harness.DrawsOf(Screen().m_arrow);
    ASSERT_EQ(arrow.size(), 1u);
    // sin(1.0) is about 0.841, and times 255 gives 214.6, cut to 214 (0xD6). It fills green and
    // blue, so the arrow is 0xFFFFD6D6 here; 0 would give pure red and 255 white.
    const uint32_t a = static_cast<uint32_t>(std::fabs(std::sin(1.0f)) * 255.0f); // 214
    EXPECT_EQ(arrow[0].colour, 0xFFFF0000u | a << 8 | a);
    // At (dot x + 17, dot y - 33), by the arrow's anchor.
    const CSpriteFrame& sprite = *Screen().m_arrow.m_pFirstFrame;
    // Dot 11 stands at (386, 380), which puts the arrow at (403, 347) before its anchor is added.
    EXPECT_EQ(arrow[0].translation.x, static_cast<float>(386 + 17 + sprite.m_anchorX));
    EXPECT_EQ(arrow[0].translation.y, static_cast<float>(380 - 33 + sprite.m_anchorY));
}

TEST_F(WorldMap, TheGlobeTreesAndStripStandInTheirPlaces)
{
    // Read before any time passes, so these are the frames the entry itself sets. Both trees take
    // their frames from the one sprite.
    EXPECT_EQ(Screen().m_secondTree.m_frameIndex, 4);
    EXPECT_EQ(Screen().m_secondTree.m_pCurrentFrame, Screen().m_tree.GetFrame(4));
    EXPECT_EQ(Screen().m_firstTree.m_pCurrentFrame, Screen().m_tree.GetFrame(0));
    harness.Step(1, 0.0);
    // The map first, under everything.
    ASSERT_FALSE(harness.Draws().empty());
    EXPECT_EQ(harness.Draws()[0].texture, Screen().m_map.m_pFirstTile->m_pTexture);
    auto strip = harness.DrawsOf(Screen().m_strip);
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_EQ(strip[0].translation.x, 429.0f);
    EXPECT_EQ(strip[0].translation.y, 1.0f);
    // Asking by the sprite finds just the tree at frame 0, so the second tree is looked up below
    // by its own frame.
    auto firstTree = harness.DrawsOf(Screen().m_tree);
    ASSERT_EQ(firstTree.size(), 1u);
    EXPECT_EQ(firstTree[0].translation.x, static_cast<float>(165 + Screen().m_tree.m_pFirstFrame->m_anchorX));
    // The second tree, four frames ahead, turned and shrunk about its anchor.
    const CSpriteFrame& tree = *Screen().m_tree.GetFrame(4);
    auto secondTree = harness.DrawsOf(&tree);
    ASSERT_EQ(secondTree.size(), 1u);
    EXPECT_EQ(secondTree[0].angle, -0.31415927f);
    EXPECT_EQ(secondTree[0].scaling.x, 0.6f);
    EXPECT_EQ(secondTree[0].scaling.y, 0.6f);
    // The sum is cut to a whole pixel: an anchor of 33 would give 210 + 19.8 = 229.8, drawn at
    // 229.
    EXPECT_EQ(secondTree[0].translation.x, static_cast<float>(static_cast<int>(210.0f + tree.m_anchorX * 0.6f)));
    EXPECT_EQ(secondTree[0].translation.y, static_cast<float>(static_cast<int>(170.0f + tree.m_anchorY * 0.6f)));

    // The globe rocks by sin(bob x 0.2) x 0.1 about its anchor.
    harness.ClearDraws();
    harness.Step(1, 1000.0); // bob phase 1.0
    auto globe = harness.DrawsOf(Screen().m_globe);
    ASSERT_EQ(globe.size(), 1u);
    const CSpriteFrame& world = *Screen().m_globe.m_pFirstFrame;
    EXPECT_EQ(globe[0].translation.x, static_cast<float>(602 + world.m_anchorX));
    EXPECT_EQ(globe[0].translation.y, static_cast<float>(125 + world.m_anchorY));
    EXPECT_FLOAT_EQ(globe[0].angle, std::sin(0.2f) * 0.1f);
}

TEST_F(WorldMap, AClickCloseToTheCurrentDotStartsItsLevel)
{
    Show(1); // the dot at (107, 209)
    // Four of the misses lie exactly 8 pixels from the dot along one axis. The hit further down,
    // at (114, 202), is 7 away on both axes, almost 10 in a straight line, so the reach is a
    // square and not a circle.
    struct Case
    {
        int x, y;
    } misses[] = {{115, 209}, {99, 209}, {107, 217}, {107, 201}, {80, 209}, {300, 300}};
    for (const Case& c : misses)
    {
        harness.Click(c.x, c.y);
        EXPECT_EQ(harness.App().m_gameState, GameState::WorldMap) << c.x << ", " << c.y;
    }
    // Nothing either while the button's latch is set.
    harness.MoveTo(107, 209);
    // The pointer is on the dot, so the latch alone holds this press back.
    CMenuDialog::s_mouseLatches[0] = 1;
    harness.App().OnMouseButtonDown(0);
    EXPECT_EQ(harness.App().m_gameState, GameState::WorldMap);
    // The click that follows starts the level only if it finds the latch clear.
    harness.App().OnMouseButtonUp(0);
    harness.TakeSounds();

    ExpectLevelLoad([&] { harness.Click(114, 202); }, 2);
    EXPECT_TRUE(harness.TakeSounds().empty()) << "no click sound";
}

TEST_F(WorldMap, EscapeStartsTheLevel)
{
    ExpectLevelLoad([&] { harness.Tap(Escape); }, 1);
}

TEST_F(WorldMap, ContinueStartsTheLevelToo)
{
    Show(4);
    EXPECT_EQ(Menu().m_selection, CWorldMapMenu::ButtonContinue);
    ExpectLevelLoad([&] { harness.Tap(Enter); }, 5);
}

TEST_F(WorldMap, ExitWithAQualifyingTotalHandsTheScoreToTheNameEntry)
{
    // 1001 qualifies and 1000, in the next test, does not: against the harness's table a total
    // must beat 1000, not equal it.
    harness.App().m_gameManager.m_playerSettings.m_totalScore = 1001;
    Exit(CPromptDialog::Ok);
    EXPECT_EQ(harness.App().m_gameState, GameState::MainMenu);
    CHighScoresMenu& scores = MainMenu().m_highScores;
    EXPECT_EQ(scores.m_pendingScore, 1001);
    EXPECT_EQ(scores.m_enterName, 0) << "taken by the dialog's activation";
    EXPECT_EQ(Current(), &scores.m_namePrompt);
    // The closing prompt returns to its parent, so the parent must be the name prompt for that
    // return not to displace it.
    EXPECT_EQ(Menu().m_prompt.m_pParent, &scores.m_namePrompt);
    harness.Settle();
    EXPECT_EQ(Current(), &scores.m_namePrompt) << "the prompt's own return finds it current";

    // The name prompt's closing returns to the local table.
    harness.Tap(KeyA);
    harness.Tap(Enter);
    harness.Settle();
    EXPECT_EQ(Current(), &scores);

    // The next entry to the map points the prompt at the map's menu again.
    harness.App().SetState(1);
    EXPECT_EQ(Menu().m_prompt.m_pParent, &Menu());
}

TEST_F(WorldMap, ExitWithoutAQualifyingTotalGoesToTheMainMenu)
{
    harness.App().m_gameManager.m_playerSettings.m_totalScore = 1000;
    Exit(CPromptDialog::Ok);
    EXPECT_EQ(harness.App().m_gameState, GameState::MainMenu);
    EXPECT_EQ(Current(), &MainMenu());
    // Cancel leaves a switch pending for its fade; this way out is complete at once.
    EXPECT_EQ(CMenuDialog::s_switchPending, 0);
    EXPECT_EQ(MainMenu().m_highScores.m_enterName, 0);
    EXPECT_EQ(Menu().m_prompt.m_pParent, &MainMenu());
}

TEST_F(WorldMap, CancellingTheExitReturnsWithAFade)
{
    Exit(CPromptDialog::Cancel);
    EXPECT_EQ(harness.App().m_gameState, GameState::WorldMap);
    EXPECT_EQ(CMenuDialog::s_pNextDialog, &Menu());
    EXPECT_EQ(CMenuDialog::s_switchPending, 1);
    harness.Settle();
    EXPECT_EQ(Current(), &Menu());
    EXPECT_STREQ(Menu().m_prompt.m_title.CStr(), "Are you sure you wish to exit?");
    EXPECT_STREQ(Menu().m_prompt.m_message.CStr(), "Tip: Your progress has been auto-saved. Next time you play you may "
                                                   "continue at the start\n      of the current level.");
    EXPECT_EQ(Menu().m_prompt.m_context, CWorldMapMenu::ExitQuestion);
}

// One press never acts on two screens: Enter held through the exit
// question's OK does not press New on the main menu.
TEST_F(WorldMap, EnterHeldThroughTheExitLeavesTheMainMenuUntouchedUntilReleased)
{
    // The steps of Exit are written out because the last Enter must stay down, where a tap would
    // release it.
    Menu().m_selection = CWorldMapMenu::ButtonExit;
    harness.Tap(Enter);
    harness.Settle();
    ASSERT_EQ(Current(), &Menu().m_prompt);
    Menu().m_prompt.m_selection = CPromptDialog::Ok;
    harness.Press(Enter);
    ASSERT_EQ(harness.App().m_gameState, GameState::MainMenu);
    harness.TakeSounds(); // the OK's
    harness.Step(20);
    EXPECT_EQ(Current(), &MainMenu());
    EXPECT_EQ(CMenuDialog::s_switchPending, 0);
    // New is the selected button, so a held Enter that leaked through would open the difficulty
    // dialog.
    EXPECT_EQ(MainMenu().m_selection, CMainMenu::ButtonNew);
    EXPECT_TRUE(harness.TakeSounds().empty());
    harness.Release(Enter);
    harness.Tap(Enter);
    EXPECT_EQ(CMenuDialog::s_pNextDialog, &MainMenu().m_difficulty) << "a new press acts";
}

TEST_F(WorldMap, ALevelIndexNamingNoDotStartsNothingByItsDot)
{
    // 23 is one past the last dot's index, so there is no current dot for a click to be close to.
    Show(23);
    harness.Click(80, 209);
    harness.Click(697, 124);
    EXPECT_EQ(harness.App().m_gameState, GameState::WorldMap);
}
} // namespace
