/*
 * Particle emitters are run without a window, against a device that records its draw calls, so
 * timing, colour, blending and position can be checked as exact numbers. A fixture writes a
 * one-picture sprite pack to a temporary folder, loads the smoke sprite from it and fixes the
 * frame time, the detail setting and the random seed. A test then sets up an emitter, calls Update
 * once per simulated frame and reads either the particle pool or the draws left by Render. The
 * sprite and the detail setting are shared by all emitters, so they are released or put back after
 * each test.
 */
#include "engine/app/ApplicationManager.h"
#include "engine/app/GameRand.h"
#include "engine/app/GameSettings.h"
#include "engine/graphics/GraphicsLayer.h"
#include "tests/support/lib/RecordingGraphicsDevice.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tests/world/WorldTestObjects.h"
#include "tools/SpritePackWriter.h"
#include "world/Level.h"
#include "world/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using platform::BlendFactor;
using DrawCall = RecordingGraphicsDevice::DrawCall;

// Frames last 10 ms unless a test changes the manager's frame time, so update n brings a particle
// emitted in update 1 to an age of n x 10 ms.
class Emitters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The detail level is a global that outlives the fixture; it is saved here so that
        // TearDown can hand later tests the value they expect.
        m_savedDetail = ParticlesDetail;
        ParticlesDetail = 3;
        // The pack has to be open before LoadSprites, which takes the smoke picture from it.
        OpenPack({OneFrameSprite("smoke", PackPicture(16, 16, 0xFF808080u))});
        CParticleEmitter::LoadSprites();
        manager.m_frameTime = 10.0;
        // A fixed seed makes the random size and rotation of the particles the same on each run.
        GameSeedRand(1);
    }
    void TearDown() override
    {
        // The smoke sprite is static and LoadSprites does not load it again while it is held, so
        // without this release the next test would go on with a sprite made on this test's device.
        CParticleEmitter::ReleaseResources();
        ParticlesDetail = m_savedDetail;
    }

    // Replaces the manager's open pack with one holding just these sprites. The file name is the
    // same each time, so the old pack is closed before its file is written over. A sprite already
    // loaded stays as it is until ReleaseResources and LoadSprites are called.
    void OpenPack(const std::vector<PackSprite>& sprites)
    {
        CSpritePackWriter writer;
        for (const PackSprite& sprite : sprites)
            writer.Add(sprite);
        const std::string path = folder.File("2DArt.kvt");
        manager.m_spritePack.Close();
        ASSERT_TRUE(writer.Write(path));
        ASSERT_TRUE(manager.m_spritePack.Open(path.c_str(), "rb"));
    }

    // The updates (counted from 1) in which a particle appeared: a new one
    // has aged exactly one frame.
    static std::vector<int> EmissionUpdates(CParticleEmitter& emitter, int updates, uint32_t frameMs = 10)
    {
        std::vector<int> emitted;
        for (int update = 1; update <= updates; ++update)
        {
            emitter.Update(100.0f, 200.0f);
            // Emission and the first ageing happen in the same update, so a new particle shows up
            // with an age of one frame, not zero. This holds only while frameMs equals the
            // manager's frame time.
            for (const CParticleEmitter::Particle& particle : emitter.m_particles)
                if (particle.alive && particle.age == frameMs)
                    emitted.push_back(update);
        }
        return emitted;
    }

    // The expected counterpart of EmissionUpdates: 1, 1 + period and so on up to updates, as the
    // first update emits at once. Every(16, 100) gives 1, 17, 33, 49, 65, 81, 97. The period must
    // be above zero, or the loop would not end.
    static std::vector<int> Every(int period, int updates)
    {
        std::vector<int> expected;
        for (int update = 1; update <= updates; update += period)
            expected.push_back(update);
        return expected;
    }

    // Dead particles keep their slots in the pool, so the flags are counted rather than the slots.
    static int AliveCount(const CParticleEmitter& emitter)
    {
        int count = 0;
        for (const CParticleEmitter::Particle& particle : emitter.m_particles)
            count += particle.alive;
        return count;
    }

    // Members are destroyed in reverse order, so the folder outlives the manager that has a pack
    // open in it.
    TempFolder folder;
    DebugOutputCapture output;
    CGraphicsLayer layer{nullptr};
    ScopedRecordingDevice device;
    CApplicationManager manager{true};
    CLevel level;
    int32_t m_savedDetail = 3;
};

TEST_F(Emitters, ParticleDetailThinsEmissionOutOrStopsIt)
{
    struct Case
    {
        int32_t detail;
        int period; // updates of 10 ms between emissions; 0 never
    } cases[] = {{3, 4}, {2, 16}, {1, 32}, {0, 0}};
    for (const Case& c : cases)
    {
        ParticlesDetail = c.detail;
        CParticleEmitter emitter;
        // Neither the pool nor the life limits this run: 100 updates at the shortest period make
        // 25 particles for 100 slots, and they last 100000 ms against the 1000 ms simulated.
        emitter.Setup(100, 100000, 2.0f, 1, false, false);
        // Detail 0 is kept away from Every, which cannot step by a period of zero.
        const std::vector<int> expected = c.period ? Every(c.period, 100) : std::vector<int>();
        EXPECT_EQ(EmissionUpdates(emitter, 100), expected) << "detail " << c.detail;
        if (c.detail == 0)
        {
            EXPECT_TRUE(emitter.IsEmpty());
        }
    }
}

TEST_F(Emitters, AFullPoolEmitsNothingAndTriesAgainAWholeIntervalLater)
{
    // One slot, a life of 50 ms: the particle of update 1 is still alive at
    // the try of update 5 and dies in update 6; the timer was reset at 5
    // all the same, so the next particle comes at 9, not at 7.
    CParticleEmitter emitter;
    emitter.Setup(1, 50, 2.0f, 1, false, false);
    EXPECT_EQ(EmissionUpdates(emitter, 12), (std::vector<int>{1, 9}));
}

TEST_F(Emitters, AParticleWhoseAgeEqualsItsLifeIsStillAlive)
{
    CParticleEmitter emitter;
    emitter.Setup(1, 500, 2.0f, 1, false, false);
    // Fifty updates of 10 ms bring the age to exactly 500, the whole life; a particle dies only
    // once its age is greater.
    for (int update = 1; update <= 50; ++update)
        emitter.Update(0.0f, 0.0f);
    ASSERT_TRUE(emitter.m_particles[0].alive);
    EXPECT_EQ(emitter.m_particles[0].age, 500u);
    EXPECT_FALSE(emitter.IsEmpty());
    // Update 51 takes the age past the life. It is not an emission try (those fall on 49 and 53),
    // so the freed slot stays empty and IsEmpty can be checked.
    emitter.Update(0.0f, 0.0f);
    EXPECT_FALSE(emitter.m_particles[0].alive);
    EXPECT_TRUE(emitter.IsEmpty());
}

TEST_F(Emitters, AnEmissionDrawsTheSizeAndThenTheRotation)
{
    // The two values are drawn first and the seed is then set again, so the emitter receives the
    // same pair. Swapping the emitter's two draws, or adding one before them, would fail the
    // checks below.
    GameSeedRand(77);
    const float first = static_cast<float>(GameRand() % 1001) * 0.001f;
    const float second = static_cast<float>(GameRand() % 1001) * 0.001f;
    GameSeedRand(77);
    manager.m_frameTime = 0.0; // no growth or spin yet
    CParticleEmitter emitter;
    emitter.Setup(4, 1000, 2.0f, 1, false, false);
    emitter.SetSizes(0.4f, 0.3f, 2.0f, 255);
    emitter.Update(5.0f, 6.0f);
    const CParticleEmitter::Particle& particle = emitter.m_particles[0];
    // The first SetSizes value is the random span and the second the smallest size, so sizes here
    // run from 0.3 to 0.7.
    EXPECT_FLOAT_EQ(particle.size, first * 0.4f + 0.3f);
    EXPECT_EQ(particle.size2, particle.size);
    EXPECT_FLOAT_EQ(particle.rotation, second * 6.28318530f);
    EXPECT_EQ(particle.colour, 0x00FFFFFF);
    EXPECT_EQ(particle.x, 5.0f);
    EXPECT_EQ(particle.y, 6.0f);
}

// Up to colourMs the colour moves from the set one to a grey of the alpha value: with alpha 175 at
// 35 of 70 ms, green is (0xE9 + 175) / 2 = 204, or 0xCC. From then on the grey shrinks with the
// life left: at age 70 of 1000, 175 x 0.93 = 162.75, cut to 162, or 0xA2.
TEST_F(Emitters, ColourBlendsTowardsTheAlphaValueThenFadesToBlack)
{
    struct Case
    {
        int32_t colourMs;
        uint8_t alpha;
        uint32_t age;
        uint32_t expected;
    } cases[] = {
        {70, 255, 35, 0xFFFFF4C1u}, {70, 255, 70, 0x01EDEDEDu}, {70, 175, 35, 0xAFD7CC99u},
        {70, 175, 70, 0x01A2A2A2u}, {0, 255, 5, 0x01FDFDFDu},   {70, 255, 1000, 0x01000000u},
    };
    // Steps of 5 ms land exactly on each age in the table, which 10 ms frames would miss for 5 and
    // 35.
    manager.m_frameTime = 5.0;
    for (const Case& c : cases)
    {
        CParticleEmitter emitter;
        emitter.m_pLevel = &level;
        emitter.Setup(1, 1000, 2.0f, 0, false, false);
        emitter.SetSizes(0.4f, 0.3f, 2.0f, c.alpha);
        emitter.SetColour(0xFFFFE983u, c.colourMs);
        // The last case stops at age 1000, equal to the life, so the particle is still drawn,
        // though black.
        for (uint32_t age = 5; age <= c.age; age += 5)
            emitter.Update(0.0f, 0.0f);
        ASSERT_EQ(emitter.m_particles[0].age, c.age);
        device->m_draws.clear();
        emitter.Render();
        ASSERT_EQ(device->m_draws.size(), 1u);
        EXPECT_EQ(device->m_draws[0].colour, c.expected) << "colour ms " << c.colourMs << ", alpha "
                                                         << int(c.alpha) << ", age " << c.age;
    }
}

TEST_F(Emitters, BlendKindsSetTheirFactorsForTheDrawsAndRestoreThem)
{
    // The last row shows that a single factor is kept: kind 0 leaves Zero, which it uses as the
    // source, and kind 7 then uses that Zero as the destination, with SourceColour as the source.
    struct Case
    {
        int32_t earlierKind; // the Setup before, -1 none (the constructor's kind 1)
        int32_t kind;
        BlendFactor source;
        BlendFactor destination;
    } cases[] = {
        {-1, 0, BlendFactor::Zero, BlendFactor::InverseSourceColour},
        {-1, 1, BlendFactor::SourceColour, BlendFactor::InverseSourceColour},
        {-1, 2, BlendFactor::SourceColour, BlendFactor::One},
        // Any other kind keeps the factor it had and draws as kinds 1 and 2.
        {-1, 7, BlendFactor::SourceColour, BlendFactor::InverseSourceColour},
        {2, 7, BlendFactor::SourceColour, BlendFactor::One},
        {0, 7, BlendFactor::SourceColour, BlendFactor::Zero},
    };
    for (const Case& c : cases)
    {
        CParticleEmitter emitter;
        emitter.m_pLevel = &level;
        if (c.earlierKind >= 0)
            emitter.Setup(5, 1000, 2.0f, c.earlierKind, false, false);
        emitter.Setup(5, 1000, 2.0f, c.kind, false, false);
        EXPECT_EQ(emitter.m_blendKind, c.kind);
        for (int update = 0; update < 5; ++update)
            emitter.Update(0.0f, 0.0f);
        // Five updates of 10 ms emit in updates 1 and 5. Two draws are wanted so that the factors
        // are seen to hold beyond the first one.
        ASSERT_EQ(AliveCount(emitter), 2);
        device->m_draws.clear();
        emitter.Render();
        ASSERT_EQ(device->m_draws.size(), 2u);
        for (const DrawCall& draw : device->m_draws)
        {
            EXPECT_EQ(draw.sourceBlend, c.source) << "kind " << c.kind << " after " << c.earlierKind;
            EXPECT_EQ(draw.destinationBlend, c.destination) << "kind " << c.kind << " after " << c.earlierKind;
        }
        // Render puts the usual alpha blending back, so what is drawn after an emitter does not
        // inherit its factors.
        EXPECT_EQ(device->SourceBlend(), BlendFactor::SourceAlpha);
        EXPECT_EQ(device->DestinationBlend(), BlendFactor::InverseSourceAlpha);
    }
}

TEST_F(Emitters, ParticlesAreDrawnAtTheCameraScaledAndRiseAPixelEveryTenMilliseconds)
{
    level.m_tileMap.m_cameraX = 100;
    level.m_tileMap.m_cameraY = 50;
    CParticleEmitter emitter;
    emitter.m_pLevel = &level;
    emitter.Setup(1, 1000, 2.0f, 0, true, true);
    const CParticleEmitter::Particle& particle = emitter.m_particles[0];
    const CSpriteFrame* smoke = CParticleEmitter::s_smokeSprite.GetFrame(0);
    // Screen position is world position less the camera, cut to whole pixels: x is 350.7 - 100 =
    // 250.7, giving 250. In the first update y rises by one to 239.5, and less 50 that is 189.5,
    // giving 189.
    struct Expected
    {
        int32_t x;
        int32_t y;
    } frames[] = {{250, 189}, {250, 188}, {250, 187}, {250, 186}};
    float lastSize = 0.0f;
    float lastRotation = 0.0f;
    for (size_t i = 0; i < std::size(frames); ++i)
    {
        // Emitted at (350.7, 240.5); the same update already moves it.
        emitter.Update(350.7f, 240.5f);
        device->m_draws.clear();
        emitter.Render();
        ASSERT_EQ(device->m_draws.size(), 1u);
        const DrawCall& draw = device->m_draws[0];
        EXPECT_EQ(draw.texture, smoke->m_pTexture);
        ASSERT_TRUE(draw.hasTranslation);
        EXPECT_EQ(draw.translation.x, static_cast<float>(frames[i].x)) << "frame " << i;
        EXPECT_EQ(draw.translation.y, static_cast<float>(frames[i].y)) << "frame " << i;
        ASSERT_TRUE(draw.hasScaling);
        EXPECT_EQ(draw.scaling.x, particle.size);
        EXPECT_EQ(draw.scaling.y, particle.size);
        EXPECT_EQ(draw.angle, particle.rotation);
        if (i > 0)
        {
            EXPECT_NEAR(particle.size - lastSize, 0.02f, 1e-6f);          // growth 2.0 a second
            EXPECT_NEAR(particle.rotation - lastRotation, 0.0015f, 1e-5f); // 0.15 rad a second
        }
        lastSize = particle.size;
        lastRotation = particle.rotation;
    }
}

TEST_F(Emitters, DetailZeroFreezesParticlesAndDrawsNothing)
{
    ParticlesDetail = 0;
    CParticleEmitter fresh;
    fresh.m_pLevel = &level;
    for (int update = 0; update < 20; ++update)
        fresh.Update(0.0f, 0.0f);
    EXPECT_TRUE(fresh.IsEmpty());

    // A particle made before the switch stays as it was.
    ParticlesDetail = 3;
    // Without a Setup call the constructor's values apply, and they are enough for the first
    // update to emit.
    CParticleEmitter earlier;
    earlier.m_pLevel = &level;
    earlier.Update(0.0f, 0.0f);
    ParticlesDetail = 0;
    earlier.Update(0.0f, 0.0f);
    EXPECT_EQ(earlier.m_particles[0].age, 10u);
    EXPECT_FALSE(earlier.IsEmpty());

    // These factors differ from the ones Render restores after drawing, so finding One afterwards
    // shows that it left the blend state alone.
    device->SetBlend(BlendFactor::One, BlendFactor::One);
    fresh.Render();
    earlier.Render();
    EXPECT_TRUE(device->m_draws.empty());
    EXPECT_EQ(device->SourceBlend(), BlendFactor::One);
}

TEST_F(Emitters, WithoutALevelOrASmokeFrameNothingIsDrawn)
{
    CParticleEmitter emitter;
    // This emits a particle that is still alive in both halves of the test, so the empty draw list
    // comes from the absent level or frame and not from an empty pool.
    emitter.Update(0.0f, 0.0f);
    emitter.Render();
    EXPECT_TRUE(device->m_draws.empty());

    // A pack's "smoke" without frames.
    CParticleEmitter::ReleaseResources();
    PackSprite empty;
    empty.name = "smoke";
    OpenPack({empty});
    CParticleEmitter::LoadSprites();
    emitter.m_pLevel = &level;
    emitter.Render();
    EXPECT_TRUE(device->m_draws.empty());
    EXPECT_EQ(device->SourceBlend(), BlendFactor::SourceAlpha);
}

TEST_F(Emitters, TheSmokeSpriteIsLoadedOnceAndReleased)
{
    // SetUp has already loaded the sprite, so the count starts after its texture was made: a
    // second load adds none, and a load after the release adds exactly one.
    const int textures = device->m_texturesCreated;
    CParticleEmitter::LoadSprites();
    EXPECT_EQ(device->m_texturesCreated, textures);
    ASSERT_NE(CParticleEmitter::s_smokeSprite.GetFrame(0), nullptr);
    EXPECT_EQ(CParticleEmitter::s_smokeSprite.GetFrame(0)->m_header.width, 16); // native size
    CParticleEmitter::ReleaseResources();
    EXPECT_EQ(CParticleEmitter::s_smokeSprite.GetFrame(0), nullptr);
    CParticleEmitter::LoadSprites();
    EXPECT_EQ(device->m_texturesCreated, textures + 1);
}
} // namespace
