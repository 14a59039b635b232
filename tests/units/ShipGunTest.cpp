// The road of one shot through the game: the Fire key held on the world
// fixture reaches the real ship's basic gun, whose bullets kill what is
// ahead, and its sound plays where the ship is.

#include "engine/sound/KSVAudioSource.h"
#include "tests/units/WeaponWorld.h"
#include "units/BasicGun.h"
#include "world/PlayerShip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int FireKey = 29; // left Control, the default binding
constexpr float Right = 3.14159265f / 2.0f;

int Count(const std::vector<std::string>& journal, const std::string& entry)
{
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}
} // namespace

TEST(ShipGun, AHeldFireKeyShootsTheShipsBasicGunTwoHitsKillTheTargetAhead)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(OpenWeaponMap()));
    // The target comes first in the list, so the level's pass has gone by
    // it when the killing bullet strikes.
    ScriptedObject::Spec spec;
    spec.label = "Target";
    spec.side = SIDE_ENEMY;
    spec.hitPoints = 8;
    spec.fullHitPoints = 8;
    spec.score = 150;
    spec.radius = 16;
    ScriptedObject* target = world.Place(spec, 900.0f, 400.0f);
    target->m_radius = 16;
    target->m_radiusSquared = 256;
    target->m_baseDie = false;
    auto* ship = dynamic_cast<CPlayerShip*>(world.Place(0, 600.0f, 400.0f));
    ASSERT_NE(ship, nullptr);
    world.Start();
    world.EndFade();
    ship->m_angle = Right;
    auto* gun = dynamic_cast<CBasicGun*>(ship->m_pSelectedPrimary);
    ASSERT_NE(gun, nullptr) << "the record's basic gun";

    world.Press(FireKey);
    world.Step();
    EXPECT_EQ(gun->m_fireState, 2) << "Fire came with the poll, before the update";
    EXPECT_FALSE(AnyAlive(gun->m_shots));
    world.Step();
    ASSERT_TRUE(AnyAlive(gun->m_shots)) << "the bullet leaves in the second update";
    ASSERT_NE(gun->m_pSound, nullptr);
    EXPECT_TRUE(gun->m_pSound->IsPlaying());
    EXPECT_EQ(gun->m_pSound->m_positionX, ship->m_x);
    EXPECT_EQ(gun->m_pSound->m_positionY, ship->m_y);

    // Held on, the gun fires again after its cooldown; two hits of 4 take
    // the target's 8 hit points.
    std::vector<std::string>& journal = world.Journal();
    journal.clear();
    for (int i = 0; i < 300 && Count(journal, "Target.TakeDamage") < 2; ++i)
        world.Step();
    ASSERT_EQ(Count(journal, "Target.TakeDamage"), 2);
    EXPECT_EQ(target->m_hitPoints, 0);
    EXPECT_EQ(target->m_damage[0].amount, 4);
    EXPECT_EQ(target->m_damage[1].amount, 4);
    EXPECT_EQ(Count(journal, "Target.Die"), 0);
    EXPECT_EQ(world.Level().m_levelScore, 0);
    world.Step();
    EXPECT_EQ(Count(journal, "Target.Die"), 1) << "at the next level update";
    EXPECT_EQ(world.Level().m_levelScore, 150);
    world.Release(FireKey);
    world.Step();
}
