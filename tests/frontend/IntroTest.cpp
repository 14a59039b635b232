#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"
#include "frontend/IntroScreen.h"
#include "tests/frontend/MenuHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class Intro : public ::testing::Test
{
protected:
    void SetUp() override { harness.App().SetState(6); }

    CIntroScreen& Screen() { return harness.App().m_introScreen; }
    int State() { return static_cast<int>(harness.App().m_gameState); }
    // Frames of 100 ms until the state changes, at most the given number.
    int FramesToLeave(int most)
    {
        for (int i = 1; i <= most; ++i)
        {
            harness.Step(1, 100.0);
            if (State() != 6)
                return i;
        }
        return -1;
    }

    MenuHarness harness;
};

// Without input: a line every 81 frames of 100 ms (8000 ms is not yet
// past), fifteen lines over the seven pictures, the 1500 ms fade-out, then
// the world map.  (After the first line, one frame stands for most of each
// line: every frame is drawn, and drawing is slow here.)
TEST_F(Intro, TheStoryRunsItsFifteenLinesAndEndsOnTheWorldMap)
{
    std::vector<std::pair<int, int>> seen;
    for (int line = 0; line < 15; ++line)
    {
        seen.push_back({Screen().m_shotIndex, Screen().m_lineIndex});
        if (line == 0)
            harness.Step(80, 100.0);
        else
            harness.Step(1, 7900.0), harness.Step(1, 100.0);
        ASSERT_EQ(Screen().m_lineTimer, 8000.0f);
        EXPECT_EQ((std::pair<int, int>{Screen().m_shotIndex, Screen().m_lineIndex}), seen.back()) << line;
        harness.Step(1, 100.0);
        EXPECT_EQ(Screen().m_lineTimer, 0.0f);
    }
    const std::vector<std::pair<int, int>> story = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {2, 0}, {2, 1},
                                                    {3, 0}, {4, 0}, {4, 1}, {5, 0}, {5, 1}, {6, 0}, {6, 1}};
    EXPECT_EQ(seen, story);
    EXPECT_EQ(Screen().m_shotIndex, 7);
    EXPECT_EQ(Screen().m_ending, 1);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDirection, 0);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDuration, 1500.0f);

    // While it fades out, the last picture stays.
    harness.ClearDraws();
    harness.Step(1, 100.0);
    auto last = harness.DrawsOf(Screen().m_shots[6].m_pFirstTile);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].translation.y, 134.0f);
    // The frame that started the fade, the one above and 13 more make
    // 1500 ms; the next leaves.
    EXPECT_EQ(FramesToLeave(20), 14);
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Screen().m_shots[0].m_pFirstTile, nullptr) << "released";
}

TEST_F(Intro, AHeldKeyMovesOnOneLineAndAKeyDuringAFadeNone)
{
    // The fade-in of the start is running: the key does nothing.
    harness.Press(Space);
    harness.Step(1, 100.0);
    harness.Release(Space);
    EXPECT_EQ(Screen().m_lineIndex, 0);
    harness.Step(15, 100.0);
    ASSERT_EQ(g_pGraphicsLayer->m_fadeActive, 0);

    // Held for many polls: one line.
    harness.Press(Space);
    harness.Step(20, 100.0);
    EXPECT_EQ(Screen().m_lineIndex, 1);
    harness.Release(Space);
    harness.Tap(KeyA);
    harness.Step(1, 100.0);
    EXPECT_EQ(Screen().m_lineIndex, 2) << "a new press, one more";
    EXPECT_EQ(Screen().m_lineTimer, 0.0f);
    EXPECT_EQ(Screen().m_shotIndex, 0);
}

TEST_F(Intro, EscapeAndTheLeftButtonEndTheStoryTheRightButtonNothing)
{
    harness.Step(20, 100.0);
    harness.App().OnMouseButtonDown(1);
    harness.App().OnMouseButtonUp(1);
    EXPECT_EQ(Screen().m_ending, 0);
    EXPECT_EQ(FramesToLeave(10), -1);

    harness.Tap(Escape);
    EXPECT_EQ(Screen().m_ending, 1);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDirection, 0);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDuration, 500.0f);
    EXPECT_EQ(FramesToLeave(10), 6) << "5 frames of fade, then the map";
    EXPECT_EQ(State(), 1);

    harness.App().SetState(6);
    harness.Step(20, 100.0);
    harness.App().OnMouseButtonDown(0);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDuration, 500.0f);
    EXPECT_EQ(FramesToLeave(10), 6);

    // Escape held on into the map does not press the map's Continue (a
    // level load, fatal without a level file here); let go there, the next
    // story takes its first press.
    harness.App().SetState(6);
    harness.Press(Escape);
    EXPECT_EQ(FramesToLeave(10), 6);
    harness.Step(5, 100.0);
    EXPECT_EQ(State(), 1);
    harness.Release(Escape);
    harness.App().SetState(6);
    harness.Step(20, 100.0);
    harness.Tap(Escape);
    EXPECT_EQ(Screen().m_ending, 1);
}

// The line fades in over its first second and out over its last.
TEST_F(Intro, TheStoryLineStandsUnderThePictureAndFades)
{
    const std::pair<float, int> alphas[] = {{0.0f, 0},      {500.0f, 127},  {999.0f, 254},  {1000.0f, 255},
                                            {4000.0f, 255}, {7000.0f, 255}, {7500.0f, 127}, {7999.0f, 0},
                                            {8000.0f, 0}};
    for (auto [timer, alpha] : alphas)
        EXPECT_EQ(CIntroScreen::LineAlpha(timer), alpha) << timer;

    harness.Step(1, 1500.0);
    harness.Step(1, 1000.0);
    harness.ClearDraws();
    harness.Step(1, 100.0);
    auto shot = harness.DrawsOf(Screen().m_shots[0].m_pFirstTile);
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0].translation.x, 0.0f);
    EXPECT_EQ(shot[0].translation.y, 134.0f);
    auto glyphs = harness.DrawsOf(Screen().m_font.m_sprite);
    EXPECT_GE(glyphs.size(), 10u);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs[0].translation.x, 20.0f);
    EXPECT_EQ(glyphs[0].translation.y, 533.0f);
    EXPECT_EQ(glyphs[0].colour, 0xFFFFFFFFu);
    harness.Step(1, 4900.0);
    harness.ClearDraws();
    harness.Step(1, 100.0);
    ASSERT_EQ(Screen().m_lineTimer, 7600.0f);
    glyphs = harness.DrawsOf(Screen().m_font.m_sprite);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs[0].colour, 0x66FFFFFFu) << "trunc(400 x 0.255) = 102";
}

// A picture whose lines are done while a fade runs stays for another line's
// time; the line count is then passed, not met.
TEST_F(Intro, APictureHeldByAFadeChangesAtTheNextLineEnd)
{
    harness.Step(3, 8001.0);
    harness.Step(1, 7000.0);
    ASSERT_EQ(Screen().m_lineIndex, 3);
    g_pGraphicsLayer->StartFade(1, 2000.0f, 0xFF000000u);
    harness.Step(11, 100.0);
    EXPECT_EQ(Screen().m_shotIndex, 0);
    EXPECT_EQ(Screen().m_lineIndex, 4);
    harness.Step(1, 7950.0);
    EXPECT_EQ(Screen().m_shotIndex, 0);
    harness.Step(1, 100.0);
    EXPECT_EQ(Screen().m_shotIndex, 1);
    EXPECT_EQ(Screen().m_lineIndex, 0);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDuration, 500.0f) << "the next picture fades in";
}
} // namespace
