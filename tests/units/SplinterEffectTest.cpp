// The splinter effect as a ship or flier holds it: splinters released one
// an update, the five puffs with their tearing sounds, the twenty-splinter
// limit, lifetimes, colours and the blend.

#include "engine/app/GameRand.h"
#include "engine/sound/KSVAudioSource.h"
#include "tests/units/EffectTestLevel.h"
#include "units/SplinterEffect.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using platform::BlendFactor;
using DrawCall = RecordingGraphicsDevice::DrawCall;

// Holds one effect as an owner would and drives it by hand. Nothing steps the world after SetUp,
// so the frame time stays at 10 ms and each Update ages the effect by that much.
class Splinters : public EffectTestLevel
{
protected:
    void SetUp() override
    {
        StartLevel();
        world.Step(); // frames of 10 ms from here on
        effect.m_pLevel = &world.Level();
    }

    int AliveSplinters() const
    {
        int count = 0;
        for (const CSplinterEffect::Splinter& splinter : effect.m_splinters)
            count += splinter.alive;
        return count;
    }
    int AlivePuffs() const
    {
        int count = 0;
        for (const CSplinterEffect::Puff& puff : effect.m_puffs)
            count += puff.alive;
        return count;
    }
    void Update(int n)
    {
        for (int i = 0; i < n; ++i)
            effect.Update();
    }
    // Clears the recorded calls first, so the result holds this one pass and nothing the level
    // drew. It is a copy, which the next Render leaves alone.
    std::vector<DrawCall> Render()
    {
        world.Device()->m_draws.clear();
        effect.Render();
        return world.Device()->m_draws;
    }

    CSplinterEffect effect;
};

TEST_F(Splinters, StartReleasesOneSplinterAnUpdateWithAPuffAndItsSound)
{
    const int sources = CKSVAudioSource::LiveCount();
    effect.Start(200, 150, 5);
    EXPECT_EQ(effect.m_splintersLeft, 5);
    EXPECT_EQ(AliveSplinters(), 0);
    ASSERT_EQ(AlivePuffs(), 1);
    const CSplinterEffect::Puff& puff = effect.m_puffs[0];
    EXPECT_EQ(puff.x, 200.0f);
    EXPECT_EQ(puff.y, 150.0f);
    EXPECT_EQ(puff.age, 0u);
    ASSERT_NE(puff.pSound, nullptr);
    EXPECT_EQ(CKSVAudioSource::LiveCount(), sources + 1);
    EXPECT_EQ(puff.pSound->m_bufferName, CSplinterEffect::s_tearSound.m_bufferName);
    EXPECT_EQ(puff.pSound->m_positionX, 200.0f);
    EXPECT_EQ(puff.pSound->m_positionY, 150.0f);
    EXPECT_NE(puff.pSound->m_pSource, nullptr) << "played";
    for (int update = 1; update <= 6; ++update)
    {
        effect.Update();
        EXPECT_EQ(AliveSplinters(), update < 5 ? update : 5) << "update " << update;
    }
    EXPECT_EQ(effect.m_splintersLeft, 0);
    for (const CSplinterEffect::Splinter& splinter : effect.m_splinters)
    {
        if (!splinter.alive)
            continue;
        EXPECT_GE(splinter.velocityX, -0.5f);
        EXPECT_LE(splinter.velocityX, 0.5f);
    }

    // A new start replaces what was left to release.
    effect.Start(200, 150, 5);
    // Slots 0 to 4 still hold the first burst, so these two updates fill 5 and 6 and leave 3 to
    // release. The next start sets that to 2, not 5, and its first splinter lands in slot 7.
    Update(2);
    effect.Start(100, 100, 2);
    EXPECT_EQ(effect.m_splintersLeft, 2);
    effect.Update();
    // The splinter already moves in the update that releases it, so it stands one move away from
    // the burst's centre.
    EXPECT_EQ(effect.m_splinters[7].x, 100.0f + effect.m_splinters[7].velocityX * 2.0f);
}

TEST_F(Splinters, WithFivePuffsAliveAStartMakesSplintersButNoPuffAndNoSound)
{
    // With no update in between, no puff ages and no splinter comes out; each start just takes
    // another free puff.
    for (int i = 0; i < 5; ++i)
        effect.Start(200, 150, 1);
    ASSERT_EQ(AlivePuffs(), 5);
    const int sources = CKSVAudioSource::LiveCount();
    effect.Start(300, 250, 3);
    EXPECT_EQ(AlivePuffs(), 5);
    EXPECT_EQ(CKSVAudioSource::LiveCount(), sources);
    EXPECT_EQ(effect.m_splintersLeft, 3);
    effect.Update();
    EXPECT_EQ(AliveSplinters(), 1);
    EXPECT_EQ(effect.m_burstX, 300.0f);
}

TEST_F(Splinters, WithTwentySplintersAliveNoneIsReleasedAndTheCountStays)
{
    // 25 asked less 20 released leaves 5. The oldest splinter is 200 ms old by then, far from its
    // end, so no slot comes free for update 21.
    effect.Start(200, 150, 25);
    Update(20);
    EXPECT_EQ(AliveSplinters(), 20);
    EXPECT_EQ(effect.m_splintersLeft, 5);
    effect.Update();
    EXPECT_EQ(AliveSplinters(), 20);
    EXPECT_EQ(effect.m_splintersLeft, 5);
}

TEST_F(Splinters, SplintersAndPuffsLive2000MsAndADeadPuffsSoundIsDeleted)
{
    const int sources = CKSVAudioSource::LiveCount();
    effect.Start(200, 150, 1);
    // 200 updates of 10 ms bring both ages to exactly 2000, which still counts as alive; the next
    // update passes that and ends them.
    Update(200);
    // The splinter came out in the first update and aged in it.
    EXPECT_EQ(effect.m_splinters[0].age, 2000u);
    EXPECT_EQ(effect.m_puffs[0].age, 2000u);
    EXPECT_EQ(AliveSplinters(), 1);
    EXPECT_EQ(AlivePuffs(), 1);
    EXPECT_EQ(CKSVAudioSource::LiveCount(), sources + 1);
    effect.Update();
    EXPECT_EQ(AliveSplinters(), 0);
    EXPECT_EQ(AlivePuffs(), 0);
    EXPECT_EQ(effect.m_puffs[0].pSound, nullptr);
    EXPECT_EQ(CKSVAudioSource::LiveCount(), sources);

    // The owner's destructor takes the live puffs' sounds with it.
    {
        CSplinterEffect held;
        held.Start(200, 150, 1);
        held.Start(200, 150, 1);
        EXPECT_EQ(CKSVAudioSource::LiveCount(), sources + 2);
    }
    EXPECT_EQ(CKSVAudioSource::LiveCount(), sources);
}

TEST_F(Splinters, SplintersAndPuffsFadeFromWhiteInTheColourBlend)
{
    // Replays the first number Start will draw: a step from 0 to 1000 turned into a part of a full
    // circle. Seeding again with 3 gives Start the same number, so the test breaks if Start draws
    // another value before the puff's angle.
    GameSeedRand(3);
    const float angle = static_cast<float>(GameRand() % 1001) * 0.001f * 6.28318530f;
    GameSeedRand(3);
    effect.Start(200, 150, 1);
    const CTileMap& map = world.Level().m_tileMap;
    std::vector<DrawCall> draws = Render();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, Texture(CSplinterEffect::s_smokeSprite));
    EXPECT_EQ(draws[0].colour, 0x01FFFFFFu);
    EXPECT_EQ(draws[0].angle, angle);
    EXPECT_EQ(draws[0].sourceBlend, BlendFactor::SourceColour);
    EXPECT_EQ(draws[0].destinationBlend, BlendFactor::InverseSourceColour);
    const CSpriteFrame* smoke = CSplinterEffect::s_smokeSprite.GetFrame(0);
    EXPECT_EQ(draws[0].translation.x, static_cast<float>(200 - map.m_cameraX + smoke->m_anchorX));
    EXPECT_EQ(draws[0].translation.y, static_cast<float>(150 - map.m_cameraY + smoke->m_anchorY));
    // Render must put the alpha blend back, or whatever is drawn next would use the colour blend.
    EXPECT_EQ(world.Device()->SourceBlend(), BlendFactor::SourceAlpha);
    EXPECT_EQ(world.Device()->DestinationBlend(), BlendFactor::InverseSourceAlpha);

    // 100 updates make 1000 ms, half the lifetime, so white falls to 255 * 0.5 = 127.5, cut to 127
    // or 0x7F in each channel. The splinter came out in the first update and aged in it, so it
    // matches the puff.
    Update(100);
    draws = Render();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].texture, Texture(CSplinterEffect::s_splinterSprite)) << "splinters first";
    EXPECT_EQ(draws[0].scaling.x, 2.0f);
    EXPECT_EQ(draws[0].scaling.y, 2.0f);
    for (const DrawCall& draw : draws)
    {
        EXPECT_EQ(draw.colour, 0x017F7F7Fu) << "age 1000";
        EXPECT_EQ(draw.sourceBlend, BlendFactor::SourceColour);
    }
}
} // namespace
