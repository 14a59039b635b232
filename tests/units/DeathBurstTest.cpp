// The death burst of the base class with the real effects: what it spawns,
// where, in which order and with which values for a seed, and that the
// burst then plays out and leaves nothing behind.

#include "engine/app/GameRand.h"
#include "engine/sound/KSVAudioSource.h"
#include "tests/units/EffectTestLevel.h"
#include "units/Debris.h"
#include "units/MediumExplosion.h"
#include "units/SmallExplosion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Checks a death burst by replaying its random numbers. A victim dies under a known seed, the seed
// is set again, and the test draws the same numbers in the same order to work out each effect's
// values. One draw added, dropped or swapped shifts all that follow, so the checks must keep the
// order of the spawning code. A second test lets the level run until the burst is gone.
class BaseDeathBurst : public EffectTestLevel
{
};

// One draw in steps of a thousandth; the remainder by 1001 makes both 0 and 1 possible, and 500
// gives 0.5.
float Unit()
{
    return static_cast<float>(GameRand() % 1001) * 0.001f;
}

float Pitch()
{
    // One draw, spread over 0.75 to 1.25.
    return 1.0f + (Unit() - 0.5f) * 0.5f;
}

TEST_F(BaseDeathBurst, TheBaseDeathSpawnsItsEffectsWithTheValuesOfItsDraws)
{
    StartLevel();
    for (unsigned seed : {1u, 77u, 4242u})
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        ScriptedObject::Spec spec;
        spec.label = "Victim";
        ScriptedObject* victim = world.Place(spec, 300.0f, 200.0f);
        // Seeded after the victim is placed, so the burst's first draw is the first of the
        // sequence.
        GameSeedRand(seed);
        victim->Die();
        world.Level().RemoveObject(victim);

        // Each at the head of list 2: the last spawned first.
        const std::vector<CWorldObject*> effects = List(2);
        ASSERT_EQ(effects.size(), 8u);
        std::vector<int32_t> types;
        for (auto it = effects.rbegin(); it != effects.rend(); ++it)
            types.push_back((*it)->GetTypeId());
        EXPECT_EQ(types, (std::vector<int32_t>{53, 52, 52, 52, 56, 56, 56, 56}));

        // The same draws again, in the order the burst and the spawned
        // classes make them.
        GameSeedRand(seed);
        // The newest comes first in the list, so the first spawned is at index 7, the small
        // explosions at 6 to 4 and the debris at 3 to 0.
        auto* medium = dynamic_cast<CMediumExplosion*>(effects[7]);
        ASSERT_NE(medium, nullptr);
        const int32_t choice = GameRand() % 2;
        EXPECT_EQ(medium->m_pSound->m_bufferName, CMediumExplosion::s_sounds[choice].m_bufferName);
        EXPECT_EQ(medium->m_pSound->m_pitch, Pitch());
        EXPECT_EQ(medium->m_x, 300.0f);
        EXPECT_EQ(medium->m_y, 200.0f);
        EXPECT_NE(medium->m_pSound->m_pSource, nullptr);
        EXPECT_EQ(medium->m_startDelay, 0);
        for (int i = 0; i < 3; ++i)
        {
            auto* small = dynamic_cast<CSmallExplosion*>(effects[static_cast<size_t>(6 - i)]);
            ASSERT_NE(small, nullptr);
            // dy is drawn before dx, each up to 20 px either way; separate statements keep that
            // order fixed.
            const float dy = (Unit() - 0.5f) * 40.0f;
            const float dx = (Unit() - 0.5f) * 40.0f;
            EXPECT_EQ(small->m_x, 300.0f + dx) << "small explosion " << i;
            EXPECT_EQ(small->m_y, 200.0f + dy) << "small explosion " << i;
            EXPECT_EQ(small->m_pSound->m_pitch, Pitch());
            const int32_t delay = GameRand() % 1000 + 500;
            EXPECT_EQ(small->m_startDelay, delay);
            EXPECT_GE(small->m_startDelay, 500);
            EXPECT_LE(small->m_startDelay, 1499);
            EXPECT_EQ(small->m_pSound->m_pSource, nullptr) << "silent until its delay ends";
        }
        for (int i = 0; i < 4; ++i)
        {
            auto* piece = dynamic_cast<CDebris*>(effects[static_cast<size_t>(3 - i)]);
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->m_spriteChoice, GameRand() % 2) << "piece " << i;
            const float spin = (Unit() - 0.5f) * 0.5f;
            // Within pi / 4 of pi, so the cosine is negative and the piece starts up the screen.
            const float direction = 3.14159265f + (Unit() - 0.5f) * 3.14159265f / 2.0f;
            const float speed = (Unit() + 1.0f) * 2.0f / 3.0f;
            EXPECT_EQ(piece->m_spin, spin) << "piece " << i;
            EXPECT_EQ(piece->m_velocityX, std::sin(direction) * speed) << "piece " << i;
            EXPECT_EQ(piece->m_velocityY, std::cos(direction) * speed) << "piece " << i;
            EXPECT_LT(piece->m_velocityY, 0.0f) << "upwards";
            EXPECT_EQ(piece->m_x, 300.0f);
            EXPECT_EQ(piece->m_y, 200.0f);
        }

        // The next seed expects exactly eight effects in the list.
        for (CWorldObject* effect : effects)
            world.Level().RemoveObject(effect);
    }
}

TEST_F(BaseDeathBurst, TheBurstPlaysOutAndLeavesNothing)
{
    StartLevel();
    ScriptedObject::Spec spec;
    // Without hit points the victim dies in the level's first step, with no call to Die here.
    spec.hitPoints = 0;
    world.Place(spec, 300.0f, 200.0f);
    world.Step();
    EXPECT_TRUE(List(0).empty()) << "the dead object is removed";
    EXPECT_EQ(List(2).size(), 8u);
    // The pieces last longest: 10 s.
    world.Run(10000.0f);
    EXPECT_TRUE(List(2).empty());
}
} // namespace
