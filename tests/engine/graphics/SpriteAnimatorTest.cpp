/*
 * Checks how a sprite animator walks a sprite's chain of frames as time passes. MakeSprite builds
 * the chain by hand and numbers each frame through its anchor, so Shown can tell which frame is
 * current. Play puts a frame time into the manager, where Update picks it up, and notes the frame
 * after each call. The tests follow two things that can drift apart: the fractional position and
 * the frame shown, which moves at most one link per Update.
 */
#include "engine/app/ApplicationManager.h"
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteAnimator.h"
#include "engine/graphics/SpriteFrame.h"
#include "tests/support/lib/SpriteFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A sprite of count frames without pictures: the animator only walks the
// chain.
void MakeSprite(CKVSprite& sprite, int32_t count, int32_t rate, bool loop)
{
    // Tests rebuild the same sprite in a loop, so the old chain has to go first. An animator bound
    // to it must get SetSprite again before its next Update, as its current frame belonged to the
    // old chain.
    sprite.Release();
    CSpriteFrame* last = nullptr;
    for (int32_t i = 0; i < count; ++i)
    {
        CSpriteFrame* frame = new CSpriteFrame();
        frame->m_anchorX = i; // the frame's number
        (last ? last->m_pNext : sprite.m_pFirstFrame) = frame;
        last = frame;
    }
    sprite.m_frameCount = count;
    sprite.m_frameRate = rate;
    sprite.m_loop = loop ? 1 : 0;
}

int32_t Shown(const CSpriteAnimator& animator)
{
    return animator.m_pCurrentFrame ? animator.m_pCurrentFrame->m_anchorX : -1;
}

class Animator : public ::testing::Test
{
protected:
    // Updates once per frame time and notes the frame shown after each.
    std::vector<int32_t> Play(CSpriteAnimator& animator, std::vector<double> frameTimes)
    {
        std::vector<int32_t> shown;
        for (double time : frameTimes)
        {
            manager.m_frameTime = time;
            animator.Update();
            shown.push_back(Shown(animator));
        }
        return shown;
    }

    DebugOutputCapture output;
    CApplicationManager manager{false};
    CKVSprite sprite;
    CSpriteAnimator animator;
};

TEST_F(Animator, StartsUnboundAndFinishedAndBindingNothingClearsFinished)
{
    EXPECT_EQ(animator.m_finished, 1);
    EXPECT_EQ(animator.m_pSprite, nullptr);
    EXPECT_EQ(animator.m_position, 0.0f);
    animator.Update();
    animator.SetSprite(nullptr);
    EXPECT_EQ(animator.m_finished, 0);
    EXPECT_EQ(animator.m_pCurrentFrame, nullptr);
    animator.Restart();
    animator.Update();
    EXPECT_EQ(animator.m_pCurrentFrame, nullptr);
}

TEST_F(Animator, StepsOneFrameWhenTheTruncatedPositionChanges)
{
    MakeSprite(sprite, 10, 10, true);
    animator.SetSprite(&sprite);
    EXPECT_EQ(animator.m_msPerFrame, 100.0f);
    // At 10 frames a second one frame lasts 100 ms, so 40 ms steps give positions 0.4, 0.8 and
    // 1.2; the whole part changes at the third.
    EXPECT_EQ(Play(animator, {40, 40, 40}), (std::vector<int32_t>{0, 0, 1}));
    EXPECT_FLOAT_EQ(animator.m_position, 1.2f);
    EXPECT_EQ(animator.m_frameIndex, 1);
}

TEST_F(Animator, ALongPassMovesThePositionFarButTheFrameOnlyOnce)
{
    MakeSprite(sprite, 10, 10, true);
    animator.SetSprite(&sprite);
    EXPECT_EQ(Play(animator, {250}), (std::vector<int32_t>{1}));
    EXPECT_EQ(animator.m_position, 2.5f);
    // m_frameIndex is the truncated position, not the number of the frame shown: 250 ms gives
    // position 2.5 and index 2 while frame 1 is on show.
    EXPECT_EQ(animator.m_frameIndex, 2);
    EXPECT_EQ(Play(animator, {20, 30}), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(animator.m_frameIndex, 3);
}

TEST_F(Animator, AOnceOnlySpriteStopsOnItsLastFrame)
{
    MakeSprite(sprite, 4, 10, false);
    animator.SetSprite(&sprite);
    // The fourth step reaches position 4 and finds no next frame, so frame 3 stays and m_finished
    // is set; the last two updates change nothing.
    EXPECT_EQ(Play(animator, {100, 100, 100, 100, 100, 100}), (std::vector<int32_t>{1, 2, 3, 3, 3, 3}));
    EXPECT_EQ(animator.m_position, 4.0f);
    EXPECT_EQ(animator.m_finished, 1);
    // Restart plays it again.
    animator.Restart();
    EXPECT_EQ(Shown(animator), 0);
    EXPECT_EQ(animator.m_finished, 0);
    EXPECT_EQ(Play(animator, {150}), (std::vector<int32_t>{1}));
}

TEST_F(Animator, ALoopingSpriteStartsAgainDroppingTheFraction)
{
    MakeSprite(sprite, 4, 10, true);
    animator.SetSprite(&sprite);
    EXPECT_EQ(Play(animator, {100, 100, 100, 150}), (std::vector<int32_t>{1, 2, 3, 0}));
    // 450 ms would be position 4.5; the wrap goes to 0.0, not 0.5.
    EXPECT_EQ(animator.m_position, 0.0f);
    EXPECT_EQ(animator.m_frameIndex, 0);
    EXPECT_EQ(animator.m_finished, 0);
}

TEST_F(Animator, AOneFrameSpriteIsFinishedAtOnceAndRestartPlaysItOnce)
{
    for (bool loop : {false, true})
    {
        MakeSprite(sprite, 1, 10, loop);
        // A marker value: SetSprite must leave it alone, whereas Restart below computes 1000 / 10
        // = 100.
        animator.m_msPerFrame = 7.0f;
        animator.SetSprite(&sprite);
        EXPECT_EQ(animator.m_finished, 1);
        EXPECT_EQ(animator.m_msPerFrame, 7.0f) << "not set for one frame";
        EXPECT_EQ(Shown(animator), 0);
        EXPECT_EQ(Play(animator, {500}), (std::vector<int32_t>{0}));
        EXPECT_EQ(animator.m_position, 0.0f);

        animator.Restart();
        EXPECT_EQ(animator.m_msPerFrame, 100.0f);
        EXPECT_EQ(Play(animator, {60}), (std::vector<int32_t>{0}));
        // The truncated position reaches 1: the chain runs out.
        EXPECT_EQ(Play(animator, {60}), (std::vector<int32_t>{0}));
        EXPECT_EQ(animator.m_finished, loop ? 0 : 1);
        // 120 ms is position 1.2: a once-only sprite is put back to its frame count, 1.0, and a
        // looping one to 0.
        EXPECT_EQ(animator.m_position, loop ? 0.0f : 1.0f);
    }
}

TEST_F(Animator, ARateOfZeroOrLessNeverMoves)
{
    for (int32_t rate : {0, -5})
    {
        MakeSprite(sprite, 3, rate, true);
        animator.SetSprite(&sprite);
        EXPECT_EQ(Play(animator, {100, 1000}), (std::vector<int32_t>{0, 0}));
        EXPECT_EQ(animator.m_position, 0.0f);
    }
}
} // namespace
