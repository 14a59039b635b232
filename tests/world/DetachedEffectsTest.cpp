// The effects holder on the world fixture: what it adopts, what it keeps
// updating and drawing, what it deletes, and that it is never saved.

#include "tests/world/ShipTestSupport.h"
#include "world/DetachedEffects.h"
#include "world/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using DrawCall = RecordingGraphicsDevice::DrawCall;

// A smoke emitter with one live particle at (x, y), or none.
CParticleEmitter* Smoke(CLevel& level, float x, float y, bool live)
{
    auto* emitter = new CParticleEmitter();
    emitter->m_pLevel = &level;
    emitter->Setup(4, 500, 5.0f, 0, false, false);
    // An emitter puts out its particle when it is updated at a point, so one that is never updated
    // holds none, and the holder treats it as spent.
    if (live)
        emitter->Update(x, y);
    return emitter;
}

class EffectsHolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.Load(OpenShipMap()));
        world.Start();
        world.EndFade();
    }

    WorldFixture world;
    // Both references are bound while the fixture is built, so world has to stay declared above
    // them. SetUp then loads the map into this same level, and they stay good for the whole test.
    CLevel& level = world.Level();
    CDetachedEffects& holder = world.Level().m_effects;
};

TEST_F(EffectsHolder, AdoptingTakesOwnershipAndKeepsTheSide)
{
    ScriptedObject::Spec spec;
    spec.side = SIDE_PLAYER;
    ScriptedObject* owner = world.Place(spec, 10.0f, 20.0f);
    // A plain new with no delete in the test: from AdoptWeapon on, the holder owns the weapon and
    // deletes it.
    auto* weapon = new FakeWeapon(1);
    weapon->Attach(owner, 3.0f, 42.0f);
    holder.AdoptWeapon(weapon);
    // The holder takes the owner's place, yet the side stays the one the weapon got from the ship
    // object, so what it still has in flight goes on counting as the player's. The mount offsets
    // stay as they were attached.
    EXPECT_EQ(weapon->m_pOwner, &holder);
    EXPECT_EQ(weapon->m_side, SIDE_PLAYER);
    EXPECT_EQ(weapon->m_mountX, 3.0f);
    EXPECT_EQ(weapon->m_mountY, 42.0f);
    CParticleEmitter* emitter = Smoke(level, 0.0f, 0.0f, true);
    holder.AdoptEmitter(emitter);
    // Adopting switches the emission off; the particles already out live on.
    EXPECT_FALSE(emitter->m_emitting);
    EXPECT_EQ(holder.m_weapons, (std::vector<CWeapon*>{weapon}));
    EXPECT_EQ(holder.m_emitters, (std::vector<CParticleEmitter*>{emitter}));
    // A null is ignored: neither list gets an entry, which a later update would have to follow.
    holder.AdoptWeapon(nullptr);
    holder.AdoptEmitter(nullptr);
    EXPECT_EQ(holder.m_weapons.size(), 1u);
    EXPECT_EQ(holder.m_emitters.size(), 1u);
}

TEST_F(EffectsHolder, WhatHasNothingLeftGoesAtTheNextUpdateTheRestKeepTheirOrder)
{
    FakeWeapon* weapons[4];
    for (int i = 0; i < 4; ++i)
    {
        weapons[i] = new FakeWeapon(8 + i);
        holder.AdoptWeapon(weapons[i]);
    }
    // The finished weapons stand second and last, with a live one between them, so the removal is
    // tried both inside the list and at its end.
    weapons[1]->m_finished = true;
    weapons[3]->m_finished = true;
    CParticleEmitter* live1 = Smoke(level, 100.0f, 100.0f, true);
    CParticleEmitter* spent = Smoke(level, 0.0f, 0.0f, false);
    CParticleEmitter* live2 = Smoke(level, 200.0f, 100.0f, true);
    for (CParticleEmitter* emitter : {live1, spent, live2})
        holder.AdoptEmitter(emitter);
    // Counted after all four weapons exist, so the drop of two after the step can come from
    // nothing but deletion.
    const int alive = FakeWeapon::s_alive;
    world.Step();
    EXPECT_EQ(holder.m_weapons, (std::vector<CWeapon*>{weapons[0], weapons[2]}));
    EXPECT_EQ(FakeWeapon::s_alive, alive - 2);
    EXPECT_EQ(weapons[0]->m_updates, 1);
    EXPECT_EQ(holder.m_emitters, (std::vector<CParticleEmitter*>{live1, live2}));
    // The adopted smoke emits nothing more: its particles run out.
    auto liveParticles = [](const CParticleEmitter* emitter) {
        int count = 0;
        for (const CParticleEmitter::Particle& particle : emitter->m_particles)
            count += particle.alive;
        return count;
    };
    // The particle is still there after the first 300 ms and gone after the second. A count of one
    // also shows that no new particle joined it; once it dies, the holder drops the emitter.
    world.Run(300.0f);
    EXPECT_EQ(liveParticles(live1), 1);
    world.Run(300.0f);
    EXPECT_TRUE(holder.m_emitters.empty());
    EXPECT_EQ(holder.m_weapons.size(), 2u) << "a weapon with a shot in flight stays";
}

TEST_F(EffectsHolder, ItDrawsTheWeaponsOldestFirstThenTheEmitters)
{
    // The fake weapons need a frame to draw with. The marker becomes the colour of the draw call,
    // which tells the two weapons apart.
    CSpriteFrame* frame = CPlayerShip::s_glowSprite.GetFrame(0);
    ASSERT_NE(frame, nullptr);
    for (uint32_t marker : {0xFF000001u, 0xFF000002u})
    {
        auto* weapon = new FakeWeapon(8);
        weapon->m_pFrame = frame;
        weapon->m_marker = marker;
        holder.AdoptWeapon(weapon);
    }
    holder.AdoptEmitter(Smoke(level, 100.0f, 100.0f, true));
    holder.AdoptEmitter(Smoke(level, 300.0f, 100.0f, true));
    const std::vector<DrawCall> draws = world.RenderLevel();
    // One call for each of the two weapons and one for each single smoke particle.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].colour, 0xFF000001u);
    EXPECT_EQ(draws[1].colour, 0xFF000002u);
    const platform::Texture* smoke = CParticleEmitter::s_smokeSprite.m_pFirstFrame->m_pTexture;
    EXPECT_EQ(draws[2].texture, smoke);
    EXPECT_EQ(draws[3].texture, smoke);
    EXPECT_LT(draws[2].translation.x, draws[3].translation.x) << "the first adopted first";
}

TEST_F(EffectsHolder, ResetDeletesEverythingAndASavedLevelHoldsNothingOfIt)
{
    // The level is saved before anything is adopted, and the save made while the holder is full
    // has to match it byte for byte.
    const std::vector<uint8_t> before = world.Save();
    ASSERT_FALSE(before.empty());
    const int alive = FakeWeapon::s_alive;
    holder.AdoptWeapon(new FakeWeapon(9));
    holder.AdoptEmitter(Smoke(level, 100.0f, 100.0f, true));
    EXPECT_EQ(world.Save(), before);
    holder.Reset();
    EXPECT_TRUE(holder.m_weapons.empty());
    EXPECT_TRUE(holder.m_emitters.empty());
    EXPECT_EQ(FakeWeapon::s_alive, alive);
    // The level's clear empties it too.
    holder.AdoptWeapon(new FakeWeapon(9));
    level.Clear();
    EXPECT_EQ(FakeWeapon::s_alive, alive);
}
} // namespace
