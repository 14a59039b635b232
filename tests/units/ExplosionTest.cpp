// The explosions on a running level: start delays with their sounds, the
// end of the animation, the drawing of each kind with its blend, and the
// sound each makes.

#include "engine/app/GameRand.h"
#include "engine/app/GameSettings.h"
#include "engine/graphics/SpriteAnimator.h"
#include "engine/sound/KSVAudioSource.h"
#include "tests/units/EffectTestLevel.h"
#include "units/ArmageddonWave.h"
#include "units/Debris.h"
#include "units/HeavyExplosion.h"
#include "units/MediumExplosion.h"
#include "units/NukeExplosion.h"
#include "units/SmallExplosion.h"
#include "units/SplinterEffect.h"
#include "world/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using platform::BlendFactor;
using DrawCall = RecordingGraphicsDevice::DrawCall;

// Steps explosion and debris objects (types 52 to 56) through a level in updates of 10 ms and
// reads back what they draw, what they play and when they leave the level. SetUp starts a level
// for each test; the test then spawns by type id, calls Step, and looks at object fields or at the
// draw calls RenderLevel returns. Sprites and sounds are static members of the effect classes, so
// tests that release or reload them do it before spawning. Expected values that depend on
// animation or chance come from a second animator stepped alongside, or from replaying the same
// random seed.
constexpr const char* PlayedWithoutBuffer = "CKSVAudioSource:: Trying to play a sound source without setting a buffer!";

// Gives the tests one way to reach the animator, sound and sprite of kinds that are told apart by
// dynamic_cast, and checks for the blend state during and after a draw.
class Explosions : public EffectTestLevel
{
protected:
    void SetUp() override { StartLevel(); }

    // What the three animated kinds share, reached by type id.
    struct Animated
    {
        CSpriteAnimator* animator;
        CKSVAudioSource* sound;
        CKVSprite* classSprite;
    };
    // Tries the heavy and medium casts first and takes whatever is left as a small explosion
    // without a null check, so obj must be one of the three animated kinds. The nuke, type 55, has
    // to be handled before calling this.
    Animated Parts(CWorldObject* obj)
    {
        if (auto* heavy = dynamic_cast<CHeavyExplosion*>(obj))
            return {&heavy->m_animator, heavy->m_pSound, &CHeavyExplosion::s_sprite};
        if (auto* medium = dynamic_cast<CMediumExplosion*>(obj))
            return {&medium->m_animator, medium->m_pSound, &CMediumExplosion::s_sprite};
        auto* small = dynamic_cast<CSmallExplosion*>(obj);
        return {&small->m_animator, small->m_pSound, &CSmallExplosion::s_sprite};
    }
    static void SetStartDelay(CWorldObject* obj, int32_t ms)
    {
        if (auto* heavy = dynamic_cast<CHeavyExplosion*>(obj))
            heavy->SetStartDelay(ms);
        else if (auto* small = dynamic_cast<CSmallExplosion*>(obj))
            small->SetStartDelay(ms);
    }

    // The level's draws of one texture.
    std::vector<DrawCall> DrawsOf(const platform::Texture* texture)
    {
        // Each call renders the level again, and the matching draws keep the order in which they
        // were made.
        std::vector<DrawCall> draws;
        for (const DrawCall& draw : world.RenderLevel())
            if (draw.texture == texture)
                draws.push_back(draw);
        return draws;
    }

    // Where the level draws a world point on the screen.
    platform::Vec2 Screen(float x, float y)
    {
        // The camera offset is subtracted from the world point: with the camera at (30, 20), world
        // (100, 100) lands on screen at (70, 80).
        const CTileMap& map = world.Level().m_tileMap;
        return {x - static_cast<float>(map.m_cameraX), y - static_cast<float>(map.m_cameraY)};
    }

    // With these factors the result is source times alpha plus the full destination, so a draw can
    // brighten the picture but not darken it.
    static void ExpectAdditive(const DrawCall& draw)
    {
        EXPECT_EQ(draw.sourceBlend, BlendFactor::SourceAlpha);
        EXPECT_EQ(draw.destinationBlend, BlendFactor::One);
    }
    // Checks that the device is back on ordinary alpha blending once rendering is over. Call it
    // after a render, because a leftover additive state would spill into whatever is drawn next.
    void ExpectBlendRestored()
    {
        EXPECT_EQ(world.Device()->SourceBlend(), BlendFactor::SourceAlpha);
        EXPECT_EQ(world.Device()->DestinationBlend(), BlendFactor::InverseSourceAlpha);
    }
};

// Checks both sides of the delay: 69 updates of silence with no draws, then the seventieth, which
// shows frame 0, then the full run compared with a second animator.
TEST_F(Explosions, ADelayedExplosionStaysHiddenAndSilentThenPlaysItsWholeAnimationFromTheStart)
{
    for (int32_t typeId : {52, 53, 54})
    {
        SCOPED_TRACE(testing::Message() << "type " << typeId);
        CWorldObject* obj = world.Level().Spawn(typeId, 100.0f, 100.0f);
        ASSERT_NE(obj, nullptr);
        ASSERT_NE(Parts(obj).sound->m_pSource, nullptr) << "OnInit plays the sound";
        SetStartDelay(obj, 700);
        Animated parts = Parts(obj);
        EXPECT_EQ(parts.sound->m_pSource, nullptr) << "SetStartDelay stops it";
        const platform::Texture* first = Texture(*parts.classSprite, 0);

        // 69 updates use up 690 of the 700 ms, so the delay still has 10 ms to go after the last
        // of them.
        for (int update = 1; update <= 69; ++update)
        {
            world.Step();
            ASSERT_TRUE(InLevel(obj)) << "update " << update;
            EXPECT_EQ(parts.sound->m_pSource, nullptr) << "update " << update;
            EXPECT_TRUE(world.RenderLevel().empty()) << "update " << update;
        }
        // The seventieth update brings the delay to its end. It starts the sound and makes the
        // first frame visible but leaves the animator alone, so the first advance belongs to
        // update 71.
        world.Step();
        EXPECT_NE(parts.sound->m_pSource, nullptr) << "played when the delay ends";
        EXPECT_EQ(parts.animator->m_frameIndex, 0);
        EXPECT_EQ(parts.animator->m_position, 0.0f) << "not advanced in that update";
        EXPECT_FALSE(parts.animator->m_finished);
        ASSERT_EQ(DrawsOf(first).size(), 1u);

        // From here the explosion's animator runs as a fresh one on the
        // class sprite does: every frame in turn, then the end.
        CSpriteAnimator mirror;
        // The mirror starts at frame 0 like the explosion and is updated once after each Step,
        // which keeps the two in lockstep.
        mirror.SetSprite(parts.classSprite);
        std::vector<int32_t> shown = {0};
        // The upper bound only stops the loop if the animation fails to finish; the normal way out
        // is the break below.
        for (int update = 71; update < 1000; ++update)
        {
            world.Step();
            mirror.Update();
            // This test comes before the InLevel check because a small or medium explosion is
            // already gone in the update that finishes its animation.
            if (mirror.m_finished)
                break;
            ASSERT_TRUE(InLevel(obj)) << "update " << update;
            ASSERT_EQ(parts.animator->m_frameIndex, mirror.m_frameIndex) << "update " << update;
            // Only changes of frame are recorded, so a frame held for several updates counts once.
            if (shown.back() != mirror.m_frameIndex)
                shown.push_back(mirror.m_frameIndex);
        }
        // The expected list is 0, 1, 2 and so on up to the frame count less one; a skipped,
        // repeated or reordered frame makes the comparison fail.
        std::vector<int32_t> every(static_cast<size_t>(parts.classSprite->m_frameCount));
        for (size_t i = 0; i < every.size(); ++i)
            every[i] = static_cast<int32_t>(i);
        EXPECT_EQ(shown, every);
        if (typeId == 54)
        {
            // The heavy one fades out on its last frame first.
            ASSERT_TRUE(InLevel(obj));
            EXPECT_LT(dynamic_cast<CHeavyExplosion*>(obj)->m_fadeTimeLeft, CHeavyExplosion::FadeMs);
            world.Level().RemoveObject(obj);
        }
        else
        {
            EXPECT_FALSE(InLevel(obj)) << "removed in the update its animation finishes";
        }
    }
}

// Counts plays rather than looking at the source, since a source that is still set cannot show
// whether it was started a second time.
TEST_F(Explosions, ADelayedExplosionSoundsOnceWhenItsDelayEnds)
{
    // Without its buffer every play of a source says so in the log: the
    // lines count the plays.
    CSmallExplosion::s_sound.Release();
    auto* explosion = Spawn<CSmallExplosion>(52, 100.0f, 100.0f);
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(world.Output().Count(PlayedWithoutBuffer), 1) << "OnInit's";
    explosion->SetStartDelay(700);
    world.Step(69);
    EXPECT_EQ(world.Output().Count(PlayedWithoutBuffer), 1);
    world.Step();
    EXPECT_EQ(world.Output().Count(PlayedWithoutBuffer), 2);
    // Twenty further updates show that the sound is not started again on each update once the
    // delay has passed.
    world.Step(20);
    EXPECT_EQ(world.Output().Count(PlayedWithoutBuffer), 2);
}

// With a single frame there is nothing to advance to, so the first update both finishes the
// animation and removes the object. It is still drawn between the spawn and that update.
TEST_F(Explosions, AClassSpriteOfOneFrameEndsAtTheFirstUpdate)
{
    for (CKVSprite* sprite : {&CSmallExplosion::s_sprite, &CMediumExplosion::s_sprite})
    {
        sprite->Release();
        sprite->Load("smoke"); // one frame
    }
    for (int32_t typeId : {52, 53})
    {
        CWorldObject* obj = world.Level().Spawn(typeId, 100.0f, 100.0f);
        ASSERT_NE(obj, nullptr);
        EXPECT_FALSE(world.RenderLevel().empty()) << "type " << typeId << " shows its frame until then";
        world.Step();
        EXPECT_FALSE(InLevel(obj)) << "type " << typeId;
    }
}

TEST_F(Explosions, SpritesWithoutFramesDrawNothing)
{
    // A pack may hold a sprite of no frames; an effect spawned during the
    // update pass is drawn before its first update.
    for (void (*release)() : {&CSmallExplosion::ReleaseResources, &CMediumExplosion::ReleaseResources,
                              &CHeavyExplosion::ReleaseResources, &CNukeExplosion::ReleaseResources,
                              &CDebris::ReleaseResources, &CSplinterEffect::ReleaseResources,
                              &CParticleEmitter::ReleaseResources, &CArmageddonWave::ReleaseResources})
        release();
    for (int32_t typeId : {52, 53, 54, 55, 56})
        ASSERT_NE(world.Level().Spawn(typeId, 100.0f, 100.0f), nullptr);
    // This effect is a local variable and not an object of the level, so the test has to give it
    // its level and call Start, Update and Render itself.
    CSplinterEffect splinters;
    splinters.m_pLevel = &world.Level();
    splinters.Start(100, 100, 5);
    splinters.Update();
    world.Step(5);
    EXPECT_TRUE(world.RenderLevel().empty());
    // Rendering the level does not reach the local effect, so it is drawn by hand and the device's
    // own list of draws is checked.
    splinters.Render();
    EXPECT_TRUE(world.Device()->m_draws.empty());
}

TEST_F(Explosions, TheSmallOneIsDrawnUnturnedUnscaledInItsTintAndHeardTo500)
{
    auto* spark = Spawn<CSmallExplosion>(52, 100.0f, 100.0f);
    ASSERT_NE(spark, nullptr);
    // A non-zero angle is set so that the zero angle expected in the draw proves the small
    // explosion ignores it.
    spark->m_angle = 1.0f;
    EXPECT_EQ(spark->m_tint, 0xFFFFFFFFu);
    spark->m_tint = 0xFF28FF11u;
    const std::vector<DrawCall> draws = DrawsOf(Texture(CSmallExplosion::s_sprite));
    ASSERT_EQ(draws.size(), 1u);
    const DrawCall& draw = draws[0];
    EXPECT_EQ(draw.angle, 0.0f);
    EXPECT_FALSE(draw.hasScaling);
    EXPECT_EQ(draw.colour, 0xFF28FF11u);
    const CSpriteFrame* frame = CSmallExplosion::s_sprite.GetFrame(0);
    const platform::Vec2 at = Screen(100.0f, 100.0f);
    // The sprite is placed at the screen point plus the frame's anchor offset, which is why the
    // anchor has to be added here.
    EXPECT_EQ(draw.translation.x, at.x + static_cast<float>(frame->m_anchorX));
    EXPECT_EQ(draw.translation.y, at.y + static_cast<float>(frame->m_anchorY));
    ExpectAdditive(draw);
    ExpectBlendRestored();
    EXPECT_EQ(spark->m_pSound->m_bufferName, CSmallExplosion::s_sound.m_bufferName);
    // 0 and 500 equal the defaults StartLevel gives the sound layer; the other kinds are expected
    // to reach 900 instead.
    EXPECT_EQ(spark->m_pSound->m_referenceDistance, 0.0f);
    EXPECT_EQ(spark->m_pSound->m_maxDistance, 500.0f);
    EXPECT_EQ(spark->m_pSound->m_positionX, 100.0f);
    EXPECT_EQ(spark->m_pSound->m_positionY, 100.0f);
}

// Lower detail loads a smaller texture and makes up for it with a larger scale: 32 times 4 and 64
// times 2 both cover 128 pixels. Width and scale have to change together or the explosion would
// change size on screen.
TEST_F(Explosions, TheMediumOneIsLoadedSmallerAndDrawnLargerAtLowerDetail)
{
    // Read before the loop, which replaces this sprite with reduced ones.
    const int32_t native = CMediumExplosion::s_sprite.GetFrame(0)->m_header.width;
    struct Case
    {
        int32_t detail;
        int32_t width; // of the texture
        float scale;
    } cases[] = {{0, 32, 4.0f}, {1, 64, 2.0f}, {2, native, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "graphics detail " << c.detail);
        // The detail level has to be set before the sprites are loaded, because the texture size
        // is decided during loading. The old sprites are released first so that the new level
        // takes effect.
        GraphicsDetail = c.detail;
        CMediumExplosion::ReleaseResources();
        CMediumExplosion::LoadSprites();
        CHeavyExplosion::ReleaseResources();
        CHeavyExplosion::LoadSprites();
        for (int32_t typeId : {53, 54})
        {
            CWorldObject* obj = world.Level().Spawn(typeId, 100.0f, 100.0f);
            CKVSprite& sprite = typeId == 53 ? CMediumExplosion::s_sprite : CHeavyExplosion::s_sprite;
            const std::vector<DrawCall> draws = DrawsOf(Texture(sprite));
            ASSERT_EQ(draws.size(), 1u) << "type " << typeId;
            EXPECT_EQ(draws[0].texture->Width(), c.width) << "type " << typeId;
            EXPECT_EQ(draws[0].scaling.x, c.scale) << "type " << typeId;
            EXPECT_EQ(draws[0].scaling.y, c.scale) << "type " << typeId;
            ExpectAdditive(draws[0]);
            world.Level().RemoveObject(obj);
        }
    }
}

// Works out the expected sound and pitch by drawing from the seeded generator itself, then seeds
// it again and lets the spawn draw the same numbers.
TEST_F(Explosions, EachKindDrawsItsSoundAndPitchWithOrWithoutASoundDevice)
{
    // Gives 0 to 1 in steps of 0.001. A remainder of 250 gives 0.25, and the pitch below becomes 1
    // + (0.25 - 0.5) * 0.5 = 0.875.
    auto unit = [] { return static_cast<float>(GameRand() % 1001) * 0.001f; };
    for (bool device : {true, false})
        for (int32_t seed : {1, 2, 3, 4})
            for (int32_t typeId : {52, 53, 54, 55})
            {
                SCOPED_TRACE(testing::Message() << "type " << typeId << ", seed " << seed << ", device " << device);
                g_pSoundLayer->m_soundAvailable = device ? 1 : 0;
                GameSeedRand(static_cast<unsigned>(seed));
                // The medium explosion spends one draw on choosing between its two sounds before
                // the pitch is drawn. The order matters, since swapping the two would give other
                // values from the same seed.
                const int32_t choice = typeId == 53 ? GameRand() % 2 : 0;
                const float pitch = 1.0f + (unit() - 0.5f) * 0.5f;
                const int next = GameRand();
                GameSeedRand(static_cast<unsigned>(seed));
                CWorldObject* obj = world.Level().Spawn(typeId, 100.0f, 100.0f);
                // The next number matches only if the spawn took exactly as many draws as the
                // lines above. This holds without a sound device too, so a silent machine keeps
                // the same random sequence as one with sound.
                EXPECT_EQ(GameRand(), next);
                CKSVAudioSource* sound = nullptr;
                uint32_t buffer = 0;
                if (auto* nuke = dynamic_cast<CNukeExplosion*>(obj))
                {
                    sound = nuke->m_pSound;
                    buffer = CNukeExplosion::s_sound.m_bufferName;
                }
                else
                {
                    sound = Parts(obj).sound;
                    buffer = typeId == 52   ? CSmallExplosion::s_sound.m_bufferName
                             : typeId == 53 ? CMediumExplosion::s_sounds[choice].m_bufferName
                                            : CHeavyExplosion::s_sound.m_bufferName;
                }
                ASSERT_NE(sound, nullptr);
                EXPECT_EQ(sound->m_bufferName, buffer);
                EXPECT_EQ(sound->m_pitch, pitch);
                // The limits follow from the formula: 0 gives 0.75 and 1 gives 1.25.
                EXPECT_GE(sound->m_pitch, 0.75f);
                EXPECT_LE(sound->m_pitch, 1.25f);
                EXPECT_EQ(sound->m_referenceDistance, 0.0f);
                EXPECT_EQ(sound->m_maxDistance, typeId == 52 ? 500.0f : 900.0f);
                EXPECT_EQ(sound->m_pSource != nullptr, device);
                world.Level().RemoveObject(obj);
            }
    // The last passes ran with sound switched off, so it is switched on again here.
    g_pSoundLayer->m_soundAvailable = 1;
    // Two buffers, each picked by some seed.
    EXPECT_NE(CMediumExplosion::s_sounds[0].m_bufferName, CMediumExplosion::s_sounds[1].m_bufferName);
}

TEST_F(Explosions, TheHeavyOneTurnsStaysOpaqueToItsLastFrameThenFades)
{
    auto* heavy = Spawn<CHeavyExplosion>(54, 100.0f, 100.0f);
    ASSERT_NE(heavy, nullptr);
    EXPECT_EQ(heavy->m_fadeTimeLeft, 1500.0f);
    // The unusual angle doubles as a marker: the lambda below finds the explosion's draw by it,
    // which also proves the heavy one is drawn turned.
    heavy->m_angle = 0.7f;
    // The tint's alpha of 0x40 must not show up in the draw: the colour comes from the tint, the
    // alpha from the fade alone.
    heavy->m_tint = 0x40123456u;
    auto drawn = [&] {
        std::vector<DrawCall> draws;
        for (const DrawCall& draw : world.RenderLevel())
            if (draw.angle == 0.7f)
                draws.push_back(draw);
        EXPECT_EQ(draws.size(), 1u);
        // Returns an empty draw when none was found, so a failed expectation does not go on to
        // index an empty vector.
        return draws.empty() ? DrawCall() : draws[0];
    };
    EXPECT_EQ(drawn().colour, 0xFF123456u);
    CSpriteAnimator mirror;
    mirror.SetSprite(&CHeavyExplosion::s_sprite);
    int updates = 0;
    // Each pass checks the picture before stepping, so the explosion is seen fully opaque right up
    // to the update that finishes the animation.
    while (!mirror.m_finished && updates < 1000)
    {
        const DrawCall draw = drawn();
        ExpectAdditive(draw);
        ASSERT_EQ(draw.colour >> 24, 255u) << "update " << updates;
        world.Step();
        mirror.Update();
        ++updates;
    }
    // The update that finished the animation took its 10 ms off the fade.
    EXPECT_EQ(heavy->m_fadeTimeLeft, 1490.0f);
    // 74 updates take 740 ms off 1490 and leave 750, half of the 1500 ms fade. The alpha is 255 *
    // 750 / 1500 = 127.5, cut down to 127, or 0x7F.
    world.Step(74);
    EXPECT_EQ(heavy->m_fadeTimeLeft, 750.0f);
    EXPECT_EQ(drawn().colour, 0x7F123456u);
    world.Step(75);
    EXPECT_EQ(heavy->m_fadeTimeLeft, 0.0f);
    EXPECT_EQ(drawn().colour, 0x00123456u);
    ASSERT_TRUE(InLevel(heavy));
    // Reaching 0 does not remove the object by itself; it stays for one fully transparent draw and
    // goes in the following update.
    world.Step();
    EXPECT_FALSE(InLevel(heavy)) << "removed in the update after the fade reached 0";
}

TEST_F(Explosions, TheNukeDrawsItsGlowThenItsRingEveryFrameAndEndsAfter2400Ms)
{
    auto* nuke = Spawn<CNukeExplosion>(55, 100.0f, 100.0f);
    ASSERT_NE(nuke, nullptr);
    EXPECT_EQ(nuke->m_lifeLeft, 2400.0f);
    const platform::Texture* glow = Texture(CNukeExplosion::s_glowSprite);
    // The ring is a sprite of another class, so the nuke depends on the resources of
    // CArmageddonWave being loaded as well as its own.
    const platform::Texture* ring = Texture(CArmageddonWave::s_waveSprite);
    ASSERT_NE(ring, nullptr);
    // 240 updates of 10 ms use up the 2400 ms exactly, and at a life of 0 the nuke is still in the
    // level.
    for (int update = 1; update <= 240; ++update)
    {
        world.Step();
        ASSERT_TRUE(InLevel(nuke)) << "update " << update;
        const std::vector<DrawCall> draws = world.RenderLevel();
        ASSERT_EQ(draws.size(), 2u) << "update " << update;
        EXPECT_EQ(draws[0].texture, glow);
        EXPECT_EQ(draws[1].texture, ring);
        ExpectAdditive(draws[0]);
        ExpectAdditive(draws[1]);
        const int32_t elapsed = update * 10;
        // A sample while the ring is still growing. It is drawn much wider than high, 2.55 against
        // 0.675, and only its colour is compared here because its alpha is checked separately
        // below.
        if (elapsed == 500)
        {
            EXPECT_FLOAT_EQ(draws[0].scaling.x, 5.05f);
            EXPECT_FLOAT_EQ(draws[0].scaling.y, 5.05f);
            EXPECT_EQ(draws[0].colour, 0xFFFFFFFFu);
            EXPECT_FLOAT_EQ(draws[1].scaling.x, 2.55f);
            EXPECT_FLOAT_EQ(draws[1].scaling.y, 0.675f);
            EXPECT_EQ(draws[1].colour & 0x00FFFFFFu, 0x0000FF00u) << "green";
        }
        // From 1000 ms on the ring is fully transparent and stays at scale 5, yet it is still
        // drawn, which is why two draws are expected in every update.
        if (elapsed >= 1000)
        {
            EXPECT_EQ(draws[1].colour >> 24, 0u) << "update " << update;
            EXPECT_FLOAT_EQ(draws[1].scaling.x, 5.0f);
        }
        else
        {
            EXPECT_GT(draws[1].colour >> 24, 0u) << "update " << update;
        }
        if (elapsed == 2400)
        {
            EXPECT_FLOAT_EQ(draws[0].scaling.x, 15.0f);
            EXPECT_EQ(draws[0].colour, 0x00FFFF00u) << "yellow, faded out";
        }
    }
    ExpectBlendRestored();
    EXPECT_EQ(nuke->m_lifeLeft, 0.0f);
    world.Step();
    EXPECT_FALSE(InLevel(nuke)) << "removed once its life is below 0";
}

TEST_F(Explosions, ExplosionsAndDebrisFromALevelFileStartOverWhenTheLevelStarts)
{
    // Only the root record is stored: a restored piece has no velocity and
    // falls straight down.
    ASSERT_TRUE(world.Load(""));
    // Indexed by type id less 52, so the nuke is at 3 and the debris at 4.
    CWorldObject* placed[5] = {};
    for (int32_t typeId = 52; typeId <= 56; ++typeId)
        placed[typeId - 52] = world.Place(typeId, 100.0f, 100.0f);
    // The objects were placed before the start, so it is the start of the level that sets up their
    // sprites, sounds and life times, as the checks below show.
    world.Start();
    world.EndFade();
    for (int32_t typeId : {52, 53, 54})
    {
        Animated parts = Parts(placed[typeId - 52]);
        EXPECT_EQ(parts.animator->m_pSprite, parts.classSprite) << typeId;
        EXPECT_EQ(parts.animator->m_frameIndex, 0) << typeId;
        EXPECT_NE(parts.sound->m_pSource, nullptr) << typeId;
    }
    EXPECT_EQ(dynamic_cast<CNukeExplosion*>(placed[3])->m_lifeLeft, 2400.0f);
    auto* piece = dynamic_cast<CDebris*>(placed[4]);
    EXPECT_EQ(piece->m_lifeLeft, CDebris::LifeMs);
    // After ten updates the piece has moved only along y, which grows downward.
    world.Step(10);
    EXPECT_EQ(piece->m_x, 100.0f);
    EXPECT_GT(piece->m_y, 100.0f);
}
} // namespace
