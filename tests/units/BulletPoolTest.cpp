// The five bullet-pool primaries on owners of the test's: their volleys by
// level, the flight, hits and sparks of their shots, the laser turret's
// alternation, the sonic waves' growth, the protons' homing and fade, the
// released fire, and what an adopted weapon's shots still do.

#include "engine/sound/KSVAudioSource.h"
#include "tests/units/WeaponWorld.h"
#include "units/BasicGun.h"
#include "units/LaserTurret.h"
#include "units/PlasmaTurret.h"
#include "units/ProtonCannon.h"
#include "units/SonicPulser.h"
#include "units/WeaponFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Fires five weapon kinds at scripted targets and reads the results straight out of their shot
// pools. The fixture puts one enemy-side owner at (400, 300). A weapon is attached to it,
// upgraded, and given a frame of no length to place its muzzle before it may fire. Timed frames
// then carry the shots on, and tests look at pool slots, recorded damage and sparks. Some tests go
// through the general weapon interface by kind number, others arm a concrete class to spawn single
// shots. Turning or moving the owner has to come before that first frame.
constexpr float Pi = 3.14159265f;
// Angles count from +y, which is down the screen, so a heading a points along (sin a, cos a): 0
// gives (0, 1) and Pi / 2 gives (1, 0).
constexpr float Right = Pi / 2.0f; // facing +x

// What a test reads of any kind's shot.
struct Shot
{
    float x;
    float y;
    float angle;
    float extra; // kind 3's width, kind 5's grows flag
};

// Returns copies in slot order with dead slots left out, so index i is the i-th living shot and
// not slot i. A weapon of no listed class yields an empty vector.
std::vector<Shot> AliveShots(CWeapon& weapon)
{
    std::vector<Shot> shots;
    // Generic because the pools hold unrelated shot types; the caller passes a function that picks
    // the one value peculiar to its kind.
    auto add = [&shots](const auto& pool, auto extra) {
        for (const auto& shot : pool)
            if (shot.alive)
                shots.push_back({shot.x, shot.y, shot.angle, extra(shot)});
    };
    auto none = [](const auto&) { return 0.0f; };
    if (auto* gun = dynamic_cast<CBasicGun*>(&weapon))
        add(gun->m_shots, none);
    else if (auto* plasma = dynamic_cast<CPlasmaTurret*>(&weapon))
        add(plasma->m_shots, none);
    else if (auto* laser = dynamic_cast<CLaserTurret*>(&weapon))
        add(laser->m_shots, [](const CLaserTurret::Bolt& bolt) { return bolt.width; });
    else if (auto* proton = dynamic_cast<CProtonCannon*>(&weapon))
        add(proton->m_shots, none);
    else if (auto* sonic = dynamic_cast<CSonicPulser*>(&weapon))
        add(sonic->m_shots, [](const CSonicPulser::Wave& wave) { return wave.grows ? 1.0f : 0.0f; });
    return shots;
}

// Frees the slots without running a frame, so no time passes and the weapon's own state, such as
// the laser turret's toggle, stays as it was.
void ClearShots(CWeapon& weapon)
{
    auto clear = [](auto& pool) {
        for (auto& shot : pool)
            shot.alive = false;
    };
    if (auto* gun = dynamic_cast<CBasicGun*>(&weapon))
        clear(gun->m_shots);
    else if (auto* plasma = dynamic_cast<CPlasmaTurret*>(&weapon))
        clear(plasma->m_shots);
    else if (auto* laser = dynamic_cast<CLaserTurret*>(&weapon))
        clear(laser->m_shots);
    else if (auto* proton = dynamic_cast<CProtonCannon*>(&weapon))
        clear(proton->m_shots);
    else if (auto* sonic = dynamic_cast<CSonicPulser*>(&weapon))
        clear(sonic->m_shots);
}

class BulletPools : public WeaponWorld
{
protected:
    void SetUp() override
    {
        // Map() is virtual and SetUp runs on the finished object, so a derived fixture's map is
        // the one loaded here.
        StartLevel(Map());
        owner = Place(SIDE_ENEMY, 400.0f, 300.0f);
        owner->m_angle = Right;
    }
    virtual std::string Map() { return OpenWeaponMap(); }

    // A weapon of the kind on the owner, at the level, its muzzle placed.
    CWeapon* Armed(int32_t kind, uint32_t level = 0, float mountY = 0.0f)
    {
        CWeapon* weapon = CreateWeapon(kind);
        m_weapons.emplace_back(weapon);
        weapon->Attach(owner, 0.0f, mountY);
        // One upgrade per level, counted from a new weapon's level 0; it comes before the frame
        // and before any shot, so a volley already has the level asked for.
        for (uint32_t i = 0; i < level; ++i)
            weapon->Upgrade();
        // Zero milliseconds: the muzzle takes its place from the owner's position, angle and mount
        // offset while no timer or shot advances.
        Frame(*weapon, 0.0f);
        return weapon;
    }

    // Frames of 10 ms until the target is hit (at most the count).
    bool UntilHit(CWeapon& weapon, ScriptedObject& target, int frames)
    {
        // The damage list is looked at before each frame, so the loop stops at the first hit and
        // entry 0 belongs to it. A target that was hit earlier returns true with no frame run,
        // which is why tests place a fresh one.
        for (int i = 0; i < frames && target.m_damage.empty(); ++i)
            Frame(weapon);
        return !target.m_damage.empty();
    }

    ScriptedObject* owner = nullptr;
};

// A wall cell at x 512-575, y 256-319, to the right of the owner.
class BulletPoolsByAWall : public BulletPools
{
protected:
    std::string Map() override
    {
        std::vector<std::string> rows(20, std::string(40, '.'));
        // Row 4, column 8 of 64 px cells: 8 x 64 = 512 across and 4 x 64 = 256 down.
        rows[4][8] = 'B';
        return WeaponMap(rows);
    }
};
} // namespace

// Checks position, angle and own value of every shot in a volley for two headings. Each case gets
// a new weapon, so the laser turret's toggle starts from the same state every time.
TEST_F(BulletPools, EachVolleyLeavesFromItsSpawnPointsAtItsAngles)
{
    // (dx, dy, dAngle, own value) in the order of the pool; the laser
    // turret's first volley at levels 3 and 4 is the toggle-true one.
    struct Case
    {
        int32_t kind;
        uint32_t level;
        std::vector<Shot> shots;
    };
    const float f = 0.0f;
    const float g = 1.0f;
    // Slightly less than Pi / 2 on purpose of the comparison below: the two differ by about 6e-6,
    // more than EXPECT_FLOAT_EQ lets pass, so Pi / 2 can't stand in for it.
    const float side = 1.57079f;
    const Case cases[] = {
        {1, 0, {{0, 0, 0, 0}}},
        {1, 1, {{-10, 0, 0, 0}, {10, 0, 0, 0}}},
        {1, 2, {{-10, -10, 0.1f, 0}, {0, 0, 0, 0}, {10, -10, -0.1f, 0}}},
        {1, 3, {{-20, -30, 1.0f, 0}, {-10, -10, 0.1f, 0}, {0, 0, 0, 0}, {10, -10, -0.1f, 0}, {20, -30, -1.0f, 0}}},
        {1, 4, {{-20, -30, 1.0f, 0}, {-10, -10, 0.1f, 0}, {0, 0, 0, 0}, {10, -10, -0.1f, 0}, {20, -30, -1.0f, 0}}},
        {2, 0, {{0, 0, 0, 0}}},
        {2, 1, {{-10, 0, 0, 0}, {10, 0, 0, 0}}},
        {2, 2, {{-10, -10, 0.1f, 0}, {0, 0, 0, 0}, {10, -10, -0.1f, 0}}},
        {2, 3, {{-40, -60, 2.3f, 0}, {-10, 0, 0, 0}, {10, 0, 0, 0}, {40, -60, -2.3f, 0}}},
        {2, 4, {{-40, -60, 2.3f, 0}, {-10, 0, 0, 0}, {10, 0, 0, 0}, {40, -60, -2.3f, 0}}},
        {3, 0, {{0, 0, 0, 1}}},
        {3, 1, {{-10, 0, 0, 1}, {10, 0, 0, 1}}},
        {3, 2, {{-10, -4, 0, 1}, {0, 0, 0, 3}, {10, -4, 0, 1}}},
        {3, 3, {{-15, -10, 0, 1}, {15, -10, 0, 1}}},
        {3, 4, {{-15, -10, 0, 1}, {0, 0, 0, 3}, {15, -10, 0, 1}}},
        {4, 0, {{0, 0, 0, 0}}},
        {4, 1, {{-10, 0, 0, 0}, {10, 0, 0, 0}}},
        {4, 2, {{-10, -25, 1.0f, 0}, {0, 0, 0, 0}, {10, -25, -1.0f, 0}}},
        {4, 3, {{-10, -25, 1.0f, 0}, {-10, 0, 0, 0}, {10, 0, 0, 0}, {10, -25, -1.0f, 0}}},
        {4, 4, {{-10, -25, 1.0f, 0}, {-15, -5, 0, 0}, {0, 0, 0, 0}, {15, -5, 0, 0}, {10, -25, -1.0f, 0}}},
        {5, 0, {{0, 0, 0, g}}},
        {5, 1, {{-10, 0, 0.2f, g}, {10, 0, -0.2f, g}}},
        {5, 2, {{0, -35, side, f}, {0, 0, 0, g}, {0, -35, -side, f}}},
        {5, 3, {{0, -35, 1.0f, g}, {0, -35, 0.5f, g}, {0, 0, 0, g}, {0, -35, -0.5f, g}, {0, -35, -1.0f, g}}},
        {5,
         4,
         {{0, -35, side, f}, {0, -35, 1.0f, f}, {-10, 0, 0, g}, {10, 0, 0, g}, {0, -35, -1.0f, f}, {0, -35, -side, f}}},
    };
    // Facing +x an offset (dx, dy) lies at (dy, dx); facing +y at (-dx, dy).
    for (float heading : {Right, 0.0f})
        for (const Case& c : cases)
        {
            // Set before Armed, whose frame places the muzzle by this heading.
            owner->m_angle = heading;
            CWeapon* weapon = Armed(c.kind, c.level, 42.0f);
            weapon->Shoot();
            const std::vector<Shot> shots = AliveShots(*weapon);
            ASSERT_EQ(shots.size(), c.shots.size()) << c.kind << " at " << c.level;
            for (size_t i = 0; i < shots.size(); ++i)
            {
                const Shot& want = c.shots[i];
                // The 42 px mount offset lies along the heading. Kind 1 at level 1 has its first
                // shot at (-10, 0): facing +x that is (442, 290), facing +y it is (410, 342).
                const float x = heading == Right ? 400.0f + 42.0f + want.y : 400.0f - want.x;
                const float y = heading == Right ? 300.0f + want.x : 300.0f + 42.0f + want.y;
                SCOPED_TRACE(std::to_string(c.kind) + " at " + std::to_string(c.level) + " shot " + std::to_string(i) +
                             " heading " + std::to_string(heading));
                EXPECT_NEAR(shots[i].x, x, 1e-3f);
                EXPECT_NEAR(shots[i].y, y, 1e-3f);
                // The sum is not wrapped: kind 2 at level 3 facing +x has a shot at 1.571 + 2.3 =
                // 3.871, beyond pi.
                EXPECT_FLOAT_EQ(shots[i].angle, heading + want.angle);
                EXPECT_EQ(shots[i].extra, want.extra);
            }
        }
}

TEST_F(BulletPools, EachKindsShotsFlyAtItsSpeed)
{
    // Pixels in one 10 ms frame: speed x 10 x 0.15.
    const struct
    {
        int32_t kind;
        uint32_t level;
        // A step of 6 px stands for speed 4, as 4 x 10 x 0.15 = 6. The laser turret's 9 and 13.5
        // px are speed 6 at level 0 and speed 9 at level 4.
        float step;
    } cases[] = {{1, 0, 6.0f}, {2, 0, 4.5f}, {3, 0, 9.0f}, {3, 4, 13.5f}, {4, 0, 3.75f}, {5, 0, 5.25f}};
    for (const auto& c : cases)
    {
        CWeapon* weapon = Armed(c.kind, c.level);
        weapon->Shoot();
        const float before = AliveShots(*weapon).at(0).x;
        Frame(*weapon);
        EXPECT_NEAR(AliveShots(*weapon).at(0).x - before, c.step, 1e-4f) << c.kind << " at " << c.level;
    }
}

TEST_F(BulletPools, TheLaserTurretAlternatesItsVolleysAtTheTopLevels)
{
    auto volleys = [this](CWeapon& laser, int n) {
        std::vector<size_t> sizes;
        for (int i = 0; i < n; ++i)
        {
            // Without this the bolts of earlier volleys would be counted too, and the sizes would
            // add up instead of alternating.
            ClearShots(laser);
            laser.Shoot();
            sizes.push_back(AliveShots(laser).size());
        }
        return sizes;
    };
    EXPECT_EQ(volleys(*Armed(3, 3), 3), (std::vector<size_t>{2, 3, 2}));
    EXPECT_EQ(volleys(*Armed(3, 4), 3), (std::vector<size_t>{3, 5, 3}));

    // One toggle for both levels, kept through up- and downgrades; levels
    // below 3 leave it alone.
    CWeapon* laser = Armed(3, 3);
    // The toggle starts true: 2 bolts, now false. Level 4 on false gives 5, now true. Level 2
    // gives its 3 and must not flip it, so back at level 3 the true volley of 2 comes again; a
    // flip at level 2 would give 3.
    EXPECT_EQ(volleys(*laser, 1), (std::vector<size_t>{2}));
    laser->Upgrade();
    EXPECT_EQ(volleys(*laser, 1), (std::vector<size_t>{5}));
    laser->Downgrade();
    laser->Downgrade();
    EXPECT_EQ(volleys(*laser, 1), (std::vector<size_t>{3}));
    laser->Upgrade();
    EXPECT_EQ(volleys(*laser, 1), (std::vector<size_t>{2}));
}

TEST_F(BulletPools, ALaserBoltKeepsTheSpeedOfTheLevelItLeftAt)
{
    CWeapon* laser = Armed(3, 3);
    laser->Shoot();
    // The upgrade falls between the shot and its first frame. Were the speed read from the
    // weapon's level during flight, the bolt would move 13.5 px and not 9.
    laser->Upgrade();
    const float before = AliveShots(*laser).at(0).x;
    Frame(*laser);
    EXPECT_NEAR(AliveShots(*laser).at(0).x - before, 9.0f, 1e-4f) << "speed 6";
}

TEST_F(BulletPools, TheMoreLaserBoltsAVolleyHasTheLessEachHurts)
{
    const uint32_t perHit[] = {10, 10, 7, 5, 3};
    for (uint32_t level = 0; level <= 4; ++level)
    {
        ScriptedObject* target = Place(SIDE_PLAYER, 500.0f, 300.0f, 100);
        auto* laser = Arm<CLaserTurret>(owner);
        for (uint32_t i = 0; i < level; ++i)
            laser->Upgrade();
        Frame(*laser, 0.0f);
        // A single bolt instead of a volley, so the first damage entry is what one bolt does,
        // whatever number the level fires.
        laser->SpawnShot(0.0f, 0.0f, 0.0f, 1.0f);
        ASSERT_TRUE(UntilHit(*laser, *target, 20)) << level;
        EXPECT_EQ(target->m_damage[0].amount, static_cast<int32_t>(perHit[level])) << level;
        // The next level's target stands on the same spot; the old one would otherwise still be
        // there to take the bolt.
        world.Level().RemoveObject(target);
    }
}

TEST_F(BulletPools, ABasicGunBulletLives1500MsAndFlies900Px)
{
    auto* gun = Arm<CBasicGun>(owner);
    Frame(*gun, 0.0f);
    gun->SpawnShot(0.0f, 0.0f, 0.0f);
    // 150 frames of 6 px lead from 400 to 1300 and to an age of exactly 1500 ms. That age still
    // counts as alive; only the next frame goes past the limit.
    Frames(*gun, 150);
    ASSERT_TRUE(gun->m_shots[0].alive);
    EXPECT_EQ(gun->m_shots[0].age, 1500u);
    EXPECT_NEAR(gun->m_shots[0].x, 1300.0f, 0.05f);
    Frame(*gun);
    EXPECT_FALSE(gun->m_shots[0].alive);
    EXPECT_TRUE(Sparks().empty()) << "it ends without a spark in the open";
}

TEST_F(BulletPoolsByAWall, AShotIntoAWallAndAnObjectAtOnceSparksTwiceAndHurts)
{
    // The target stands in the wall.
    ScriptedObject* target = Place(SIDE_PLAYER, 520.0f, 300.0f, 100, 12);
    auto* gun = Arm<CBasicGun>(owner);
    Frame(*gun, 0.0f);
    gun->SpawnShot(0.0f, 0.0f, 0.0f);
    // 6 px a frame: the bullet meets both at x 514, in the 19th frame.
    Frames(*gun, 18);
    ASSERT_TRUE(gun->m_shots[0].alive);
    EXPECT_TRUE(target->m_damage.empty());
    Frame(*gun);
    EXPECT_FALSE(gun->m_shots[0].alive);
    // One spark for the wall and one for the object. A wall hit that ended the update early would
    // leave one spark and no damage.
    EXPECT_EQ(Sparks().size(), 2u);
    ASSERT_EQ(target->m_damage.size(), 1u);
    EXPECT_EQ(target->m_damage[0].amount, 4);
    // The contact is the bullet's own position, not the target's centre at 520.
    EXPECT_NEAR(target->m_damage[0].contact[0], 514.0f, 1e-3f);
    EXPECT_EQ(target->m_damage[0].contact[1], 300.0f);
    EXPECT_EQ(target->m_damage[0].force, 0.5f);
}

TEST_F(BulletPools, AFullPoolDropsTheShotAndTheFirstFreeSlotTakesTheNext)
{
    auto* gun = Arm<CBasicGun>(owner);
    Frame(*gun, 0.0f);
    // The sideways offset serves as a label: facing +x, shot i lies at y = 300 + i, so a slot's y
    // tells which shot it holds.
    for (int i = 0; i < 20; ++i)
        gun->SpawnShot(static_cast<float>(i), 0.0f, 0.0f);
    // The pool has 20 slots, so this 21st shot must vanish without replacing an older one; it
    // would show up as y = 399.
    gun->SpawnShot(99.0f, 0.0f, 0.0f);
    ASSERT_EQ(AliveShots(*gun).size(), 20u);
    for (size_t i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(gun->m_shots[i].y, 300.0f + static_cast<float>(i)) << i;
    // Slot 7 is freed before slot 3, yet the next shot is expected in 3, the lower index, at y =
    // 300 + 50, while 7 stays free.
    gun->m_shots[7].alive = false;
    gun->m_shots[3].alive = false;
    gun->SpawnShot(50.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(gun->m_shots[3].y, 350.0f);
    EXPECT_FALSE(gun->m_shots[7].alive);
}

TEST_F(BulletPools, TheBasicGunsBulletsLeaveATrailThatFades)
{
    auto* gun = Arm<CBasicGun>(owner);
    Frame(*gun, 0.0f);
    gun->SpawnShot(0.0f, 0.0f, 0.0f);
    // The first particle once more than 100 ms have passed.
    Frames(*gun, 10);
    EXPECT_FALSE(AnyAlive(gun->m_particles));
    Frame(*gun);
    ASSERT_TRUE(gun->m_particles[0].alive);
    const TrailParticle& particle = gun->m_particles[0];
    // A fifth of the bullet's speed with a push of at most 0.5 across it,
    // at most 2.5 px off the bullet, then one frame's drift.
    EXPECT_NEAR(particle.vx, 0.8f, 0.02f);
    EXPECT_NEAR(particle.vy, 0.0f, 0.5f);
    // One frame's drift is velocity x 10 x 0.15: 0.8 gives the 1.2 px along the flight, and the
    // greatest push of 0.5 gives the 0.75 px across it.
    EXPECT_NEAR(particle.x, gun->m_shots[0].x, 2.5f + 1.2f);
    EXPECT_NEAR(particle.y, 300.0f, 2.5f + 0.75f);
    EXPECT_LE(gun->m_shots[0].trailTimer, 99);
    // Gone once older than 1000 ms, after the bullet.
    gun->m_shots[0].alive = false;
    gun->m_particles[1] = gun->m_particles[0];
    // One more frame brings this copy to 1005 ms, past the limit, while the young original in slot
    // 0 stays and keeps the weapon unfinished.
    gun->m_particles[1].age = 995;
    Frame(*gun);
    EXPECT_FALSE(gun->m_particles[1].alive);
    EXPECT_TRUE(gun->m_particles[0].alive);
    EXPECT_FALSE(gun->IsFinished()) << "a particle is left";
    Frames(*gun, 100);
    EXPECT_TRUE(gun->IsFinished());
}

TEST_F(BulletPools, SonicWavesGrowToSixTimesTheirWidthSideWavesKeepTheirs)
{
    CWeapon* pulser = Armed(5, 0);
    pulser->Shoot();
    auto* sonic = dynamic_cast<CSonicPulser*>(pulser);
    // The scale grows evenly from 1 to 6 over 3000 ms: at 1500 ms it is 1 + 5 x 0.5 = 3.5. At 3000
    // ms the wave still lives, and the frame after ends it.
    Frames(*pulser, 150);
    EXPECT_NEAR(sonic->m_shots[0].scale, 3.5f, 1e-4f);
    Frames(*pulser, 150);
    ASSERT_TRUE(sonic->m_shots[0].alive);
    EXPECT_NEAR(sonic->m_shots[0].scale, 6.0f, 1e-4f);
    Frame(*pulser);
    EXPECT_FALSE(sonic->m_shots[0].alive);

    // These are the two levels whose volleys mix growing waves with waves that keep their width.
    for (uint32_t level : {2u, 4u})
    {
        auto* waves = dynamic_cast<CSonicPulser*>(Armed(5, level));
        waves->Shoot();
        Frames(*waves, 30);
        for (const CSonicPulser::Wave& wave : waves->m_shots)
        {
            // Dead slots pass. For a living wave a scale of exactly 1 and a cleared flag must go
            // together, so both a side wave that grows and a front wave that doesn't would fail.
            EXPECT_TRUE(!wave.alive || (wave.scale == 1.0f) == !wave.grows) << level;
        }
    }
}

TEST_F(BulletPools, ASonicWaveHitsWithItsEnds)
{
    // A target off the wave's line, within reach of its end: the end probe
    // lies (h cos a, h sin a) from the centre, h = 26 at launch.
    owner->m_angle = 0.0f; // down the screen: the ends lie at x +- 26
    // The centre comes down along x = 400, 25 px beside the target, but at angle 0 the end probe
    // lies at (26, 0) from it and so passes at x = 426.
    ScriptedObject* target = Place(SIDE_PLAYER, 425.0f, 400.0f, 100, 4);
    auto* pulser = Arm<CSonicPulser>(owner);
    Frame(*pulser, 0.0f);
    pulser->SpawnShot(0.0f, 0.0f, 0.0f, false);
    ASSERT_TRUE(UntilHit(*pulser, *target, 40));
    EXPECT_FALSE(pulser->m_shots[0].alive);
    EXPECT_EQ(target->m_damage[0].amount, 15);
    EXPECT_EQ(target->m_damage[0].contact[0], 400.0f) << "the hit point is the centre";
    EXPECT_EQ(Sparks().size(), 1u);
}

// Each case fails one condition: the first target is about 972 px away, the second about 510 px
// but off the screen, the third about 141 px but on the owner's side.
TEST_F(BulletPools, AProtonWithoutATargetOnScreenWithin800PxFliesStraight)
{
    struct Case
    {
        const char* what;
        int32_t side;
        float fromX;
        float fromY;
        float x;
        float y;
    } cases[] = {
        {"beyond 800 px", SIDE_PLAYER, 10.0f, 10.0f, 790.0f, 590.0f},
        {"off the screen", SIDE_PLAYER, 400.0f, 300.0f, 900.0f, 400.0f},
        {"of the owner's own side", SIDE_ENEMY, 400.0f, 300.0f, 300.0f, 400.0f},
    };
    for (const Case& c : cases)
    {
        owner->m_x = c.fromX;
        owner->m_y = c.fromY;
        ScriptedObject* target = Place(c.side, c.x, c.y, 100);
        auto* cannon = Arm<CProtonCannon>(owner);
        Frame(*cannon, 0.0f);
        cannon->SpawnShot(0.0f, 0.0f, 0.0f);
        Frames(*cannon, 20);
        // Compared exactly, since a proton without a target must not have its angle touched at
        // all; 20 frames of 3.75 px then give the 75 px below.
        EXPECT_EQ(cannon->m_shots[0].angle, Right) << c.what;
        EXPECT_NEAR(cannon->m_shots[0].y, c.fromY, 1e-4f) << c.what;
        EXPECT_NEAR(cannon->m_shots[0].x, c.fromX + 75.0f, 1e-3f) << c.what;
        world.Level().RemoveObject(target);
    }
}

TEST_F(BulletPools, AProtonTurnsTowardsItsTargetFasterTheNearerItIs)
{
    // The target at (dx, dy) from the proton; the turn of one 10 ms frame
    // is (2 - 0.00125 d) x 10 x 0.002 towards it, d at least 10, none
    // within 0.01 rad of the heading.
    struct Case
    {
        const char* what;
        float heading;
        float dx;
        float dy;
        // Signed: turning from +x towards +y lowers the angle, so a target below gives a negative
        // turn. At 250 px it is (2 - 0.3125) x 0.02 = 0.03375 rad. At 5 px the distance counts as
        // 10, hence 0.0125, and 3 px aside at 350 px is a bearing only 0.0086 rad off, which is
        // ignored.
        float turn;
    } cases[] = {
        {"below", Right, 0.0f, 250.0f, -(2.0f - 0.3125f) * 0.02f},
        {"above", Right, 0.0f, -250.0f, (2.0f - 0.3125f) * 0.02f},
        {"close below", Right, 0.0f, 5.0f, -(2.0f - 0.0125f) * 0.02f},
        {"ahead", Right, 350.0f, 0.0f, 0.0f},
        {"within 0.01 rad", Right, 350.0f, 3.0f, 0.0f},
        // The bearing -3 lies 0.28 rad past the heading 3, across pi.
        {"across pi", 3.0f, 250.0f * std::sin(-3.0f), 250.0f * std::cos(-3.0f), (2.0f - 0.3125f) * 0.02f},
        {"across -pi", -3.0f, 250.0f * std::sin(3.0f), 250.0f * std::cos(3.0f), -(2.0f - 0.3125f) * 0.02f},
    };
    for (const Case& c : cases)
    {
        owner->m_angle = c.heading;
        auto* cannon = Arm<CProtonCannon>(owner);
        Frame(*cannon, 0.0f);
        cannon->SpawnShot(0.0f, 0.0f, 0.0f);
        const float x = cannon->m_shots[0].x;
        const float y = cannon->m_shots[0].y;
        // Placed from the proton's real position after the spawn, so distance and bearing are
        // exactly those of the case.
        ScriptedObject* target = Place(SIDE_PLAYER, x + c.dx, y + c.dy, 100, 1);
        Frame(*cannon);
        // The tolerance is tight enough to show that the distance is taken before the proton
        // moves: across pi, a 3.75 px step first would change the turn by about 9e-5.
        EXPECT_NEAR(cannon->m_shots[0].angle, c.heading + c.turn, 2e-6f) << c.what;
        world.Level().RemoveObject(target);
    }
}

TEST_F(BulletPools, AProtonThatHitsFadesWhereItHitFor1000Ms)
{
    ScriptedObject* target = Place(SIDE_PLAYER, 460.0f, 300.0f, 100, 8);
    auto* cannon = Arm<CProtonCannon>(owner);
    Frame(*cannon, 0.0f);
    cannon->SpawnShot(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(UntilHit(*cannon, *target, 40));
    const CProtonCannon::Proton& proton = cannon->m_shots[0];
    EXPECT_TRUE(proton.dying);
    EXPECT_EQ(target->m_damage[0].amount, 8);
    EXPECT_EQ(Sparks().size(), 1u);
    EXPECT_EQ(Sparks()[0]->m_tint, CProtonCannon::SparkTint);
    const float x = proton.x;
    // The fade has to run on without the target that caused it.
    world.Level().RemoveObject(target);
    Frames(*cannon, 50);
    EXPECT_EQ(proton.fade, 500);
    EXPECT_EQ(proton.x, x);
    // At a fade of 0 the proton still holds its slot and keeps the cannon unfinished; the frame
    // after frees both.
    Frames(*cannon, 50);
    EXPECT_EQ(proton.fade, 0);
    EXPECT_TRUE(proton.alive);
    EXPECT_FALSE(cannon->IsFinished());
    Frame(*cannon);
    EXPECT_FALSE(proton.alive);
    EXPECT_TRUE(cannon->IsFinished());
}

TEST_F(BulletPools, AProtonsTrailFollowsIt)
{
    auto* cannon = Arm<CProtonCannon>(owner);
    Frame(*cannon, 0.0f);
    cannon->SpawnShot(0.0f, 0.0f, 0.0f);
    const CProtonCannon::Proton& proton = cannon->m_shots[0];
    for (const CProtonCannon::TrailPoint& point : proton.trail)
        EXPECT_FALSE(point.active);
    // 3.75 px a frame.  Point 0 takes the proton's place after the others
    // have moved, so in the 4th frame point 1 finds it 11.25 px ahead and
    // closes two thirds of the gap.
    Frames(*cannon, 3);
    // In the third frame point 1 finds point 0 only 7.5 px ahead, which doesn't start it; 11.25 px
    // in the fourth does.
    EXPECT_FALSE(proton.trail[1].active);
    EXPECT_FLOAT_EQ(proton.trail[0].x, 411.25f);
    Frame(*cannon);
    EXPECT_FLOAT_EQ(proton.trail[0].x, 415.0f);
    ASSERT_TRUE(proton.trail[1].active);
    // From 400, two thirds of 11.25 px is 7.5 px.
    EXPECT_FLOAT_EQ(proton.trail[1].x, 407.5f);
    EXPECT_EQ(proton.trail[1].y, 300.0f);
    EXPECT_FALSE(proton.trail[2].active) << "7.5 px behind point 1";
}

// Release caps the timer at 50 ms for kinds 1 to 3 at levels 0 and 1 as listed, and never raises
// it: 40 stays 40. The higher levels and kinds 4 and 5 in the table keep their timers.
TEST_F(BulletPools, LettingGoOfFireShortensTheCooldownAtTheLowLevels)
{
    struct Case
    {
        int32_t kind;
        uint32_t level;
        float timer;
        float after;
    } cases[] = {
        {1, 0, 300.0f, 50.0f},  {1, 1, 300.0f, 50.0f},  {1, 2, 300.0f, 300.0f}, {1, 0, 40.0f, 40.0f},
        {2, 1, 400.0f, 50.0f},  {2, 3, 400.0f, 400.0f}, {3, 0, 51.0f, 50.0f},   {3, 4, 300.0f, 300.0f},
        {4, 0, 600.0f, 600.0f}, {5, 0, 400.0f, 400.0f},
    };
    for (const Case& c : cases)
    {
        CWeapon* weapon = Armed(c.kind, c.level);
        weapon->m_cooldownTimer = c.timer;
        weapon->OnFireReleased();
        EXPECT_EQ(weapon->m_cooldownTimer, c.after) << c.kind << " at " << c.level << " from " << c.timer;
    }
}

TEST_F(BulletPools, EachKindSparksInItsTint)
{
    const struct
    {
        int32_t kind;
        uint32_t tint;
    } cases[] = {{1, 0xFFFFFFFFu}, {2, 0xFF06E0FDu}, {3, 0xFFD40C02u}, {4, 0xFF01DD1Bu}, {5, 0xFF21C8FFu}};
    for (const auto& c : cases)
    {
        ScriptedObject* target = Place(SIDE_PLAYER, 480.0f, 300.0f, 100);
        CWeapon* weapon = Armed(c.kind);
        weapon->Shoot();
        ASSERT_TRUE(UntilHit(*weapon, *target, 40)) << c.kind;
        // The loop removes targets but no sparks, so the checks rely on the first entry being the
        // one this kind has just made.
        ASSERT_FALSE(Sparks().empty()) << c.kind;
        EXPECT_EQ(Sparks()[0]->GetTypeId(), 52);
        EXPECT_EQ(Sparks()[0]->m_tint, c.tint) << c.kind;
        EXPECT_EQ(Sparks()[0]->m_x, target->m_damage[0].contact[0]) << c.kind;
        world.Level().RemoveObject(target);
    }
}

TEST_F(BulletPools, TheShotSoundIsMadeOnFirstUseAndFollowsTheOwnerUntilAdopted)
{
    auto* gun = Arm<CBasicGun>(owner);
    Frame(*gun, 0.0f);
    EXPECT_EQ(gun->m_pSound, nullptr);
    gun->Shoot();
    ASSERT_NE(gun->m_pSound, nullptr);
    CKSVAudioSource* sound = gun->m_pSound;
    EXPECT_EQ(sound->m_positionX, 400.0f);
    EXPECT_EQ(sound->m_positionY, 300.0f);
    EXPECT_EQ(sound->m_bufferName, CBasicGun::s_sound.m_bufferName);
    gun->Shoot();
    EXPECT_EQ(gun->m_pSound, sound) << "one source, played again";
    owner->m_x = 450.0f;
    Frame(*gun);
    EXPECT_EQ(sound->m_positionX, 450.0f);
    // Attaching the weapon to the level's effects is how it is adopted; from then on the sound
    // must stay at the owner's last place.
    gun->Attach(&world.Level().m_effects, 0.0f, 0.0f);
    Frame(*gun);
    EXPECT_EQ(sound->m_positionX, 450.0f) << "not to the holder's corner";
    EXPECT_EQ(sound->m_positionY, 300.0f);
}

TEST_F(BulletPools, AfterTheOwnersDeathOnlyTheBasicGunsShotsHitItsOldFoes)
{
    for (int32_t kind : {1, 2, 3, 4, 5})
    {
        ScriptedObject* foe = Place(SIDE_PLAYER, 470.0f, 300.0f, 100, 6);
        ScriptedObject* neutral = Place(SIDE_NEUTRAL, 560.0f, 300.0f, 100, 6);
        CWeapon* weapon = Armed(kind);
        weapon->Shoot();
        weapon->Attach(&world.Level().m_effects, 0.0f, 0.0f);
        // The foe stands nearer, at 470, and the neutral object behind it at 560. Kind 1 must stop
        // at the foe; the others must pass through it and reach the neutral one, so the wait is on
        // whichever should be hit.
        ASSERT_TRUE(UntilHit(*weapon, kind == 1 ? *foe : *neutral, 60)) << kind;
        EXPECT_EQ(foe->m_damage.empty(), kind != 1) << kind;
        world.Level().RemoveObject(foe);
        world.Level().RemoveObject(neutral);
    }
}

TEST_F(BulletPools, AnAdoptedWeaponShootsNoMoreAndIsFinishedWithItsLastShot)
{
    for (int32_t kind : {1, 2, 3, 4, 5})
    {
        CWeapon* weapon = Armed(kind);
        // Fire is accepted but leaves no shot if the weapon is adopted before its next frame, so
        // it has nothing to wait for and finishes.
        ASSERT_TRUE(weapon->Fire());
        weapon->Attach(&world.Level().m_effects, 0.0f, 0.0f);
        Frames(*weapon, 3);
        EXPECT_TRUE(AliveShots(*weapon).empty()) << kind;
        EXPECT_TRUE(weapon->IsFinished()) << kind;
    }
    // Shots in flight keep it from finishing until they end.
    CWeapon* plasma = Armed(2);
    plasma->Shoot();
    plasma->Attach(&world.Level().m_effects, 0.0f, 0.0f);
    // 2990 ms, just inside the shot's life; two frames more reach 3010 ms and end it. The trail
    // particles then need up to another 510 ms before the weapon counts as finished.
    Frames(*plasma, 299);
    EXPECT_FALSE(plasma->IsFinished());
    Frames(*plasma, 2);
    EXPECT_TRUE(AliveShots(*plasma).empty());
    EXPECT_FALSE(plasma->IsFinished()) << "its trail is still there";
    Frames(*plasma, 51);
    EXPECT_TRUE(plasma->IsFinished());
}
