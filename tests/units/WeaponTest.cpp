// The weapon base on owners of the test's: the fire cycle with its timing,
// ammunition, the muzzle, the difficulty scaling, the upgrade level and its
// decay, the level rules of the kinds, and the factory of all 22 kinds.

#include "tests/units/WeaponWorld.h"
#include "units/BasicGun.h"
#include "units/LaserCannon.h"
#include "units/WeaponFactory.h"
#include "units/WeaponKind.h"
#include "world/PlayerShip.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr float Pi = 3.14159265f;

// The base's behaviour with a Shoot that counts.
class CountingWeapon : public CWeapon
{
public:
    int32_t GetKind() override { return 99; }
    void Shoot() override
    {
        CWeapon::Shoot();
        ++m_shots;
    }
    int m_shots = 0;
};

// The laser cannon's stand-in, counting its shots.
class CountingLaserCannon : public CLaserCannon
{
public:
    void Shoot() override
    {
        CLaserCannon::Shoot();
        ++m_shots;
    }
    int m_shots = 0;
};

// Gives each test a started level and an enemy to carry the weapon. The weapon is driven through
// Frame and Frames, whose step is 10 ms unless a test passes another.
class Weapons : public WeaponWorld
{
protected:
    void SetUp() override
    {
        StartLevel();
        enemy = Place(SIDE_ENEMY, 400.0f, 300.0f);
    }
    ScriptedObject* enemy = nullptr;
};
} // namespace

// The states seen here are 0 idle, 1 winding up, 2 shot due and 3 cooling down. An update makes at
// most one move between them, so a shot needs one update to leave state 1 and another to fire.
TEST_F(Weapons, WithoutWindUpTheShotComesInTheSecondUpdateAfterFire)
{
    auto* gun = Arm<CountingWeapon>(enemy);
    // 25 is no multiple of 10, so the timer goes 25, 15, 5, -5 and passes below zero. The update
    // that gets there does not free the gun; the one after it finds the timer spent and goes back
    // to idle.
    gun->m_cooldownTime = 25.0f;
    ASSERT_TRUE(gun->Fire());
    EXPECT_EQ(gun->m_fireState, 1);
    Frame(*gun);
    EXPECT_EQ(gun->m_fireState, 2) << "the wind-up at 0 only moves on";
    EXPECT_EQ(gun->m_shots, 0);
    Frame(*gun);
    EXPECT_EQ(gun->m_shots, 1);
    EXPECT_EQ(gun->m_fireState, 3);
    EXPECT_EQ(gun->m_cooldownTimer, 25.0f);

    // Refused in the cooldown, which goes on where it was.
    Frame(*gun);
    EXPECT_FALSE(gun->Fire());
    EXPECT_EQ(gun->m_cooldownTimer, 15.0f);
    EXPECT_EQ(gun->m_fireState, 3);
    Frames(*gun, 2);
    EXPECT_EQ(gun->m_cooldownTimer, -5.0f);
    EXPECT_FALSE(gun->Fire());
    Frame(*gun);
    EXPECT_EQ(gun->m_fireState, 0);
    EXPECT_TRUE(gun->Fire());
    EXPECT_EQ(gun->m_shots, 1);
}

TEST_F(Weapons, FireInTheWindUpIsRefusedAndRestartsNothing)
{
    auto* gun = Arm<CountingWeapon>(enemy);
    // One update takes 30 to 20. A refused Fire that restarted the wind-up would show 30 again.
    gun->m_windUpTime = 30.0f;
    ASSERT_TRUE(gun->Fire());
    Frame(*gun);
    EXPECT_FALSE(gun->Fire());
    EXPECT_EQ(gun->m_windUpTimer, 20.0f);
    EXPECT_EQ(gun->m_fireState, 1);
}

TEST_F(Weapons, TheLaserCannonShootsTheUpdateAfterItsWindUpRanOut)
{
    auto* cannon = Arm<CountingLaserCannon>(enemy);
    ASSERT_EQ(cannon->m_windUpTime, 100.0f);
    ASSERT_TRUE(cannon->Fire());
    // Ten updates of 10 ms bring the timer to 0; the eleventh moves on, the
    // twelfth shoots.
    Frames(*cannon, 10);
    EXPECT_EQ(cannon->m_windUpTimer, 0.0f);
    Frame(*cannon);
    EXPECT_EQ(cannon->m_shots, 0);
    Frame(*cannon);
    EXPECT_EQ(cannon->m_shots, 1);
}

TEST_F(Weapons, AmmunitionRunsOutUnlessUnlimited)
{
    // Unlimited ammunition is -1 and stays -1 however often the gun fires; 0 refuses the first
    // try. With 3, tries 0 to 2 are accepted, 3 and 4 refused, and the count ends at 0, not below.
    struct Case
    {
        int32_t ammunition;
        int shots; // of five tries
        int32_t ammunitionLeft;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}, {-1, 5, -1}};
    for (const Case& c : cases)
    {
        auto* gun = Arm<CountingWeapon>(enemy);
        gun->m_ammunition = c.ammunition;
        for (int i = 0; i < 5; ++i)
        {
            const bool accepted = gun->Fire();
            EXPECT_EQ(accepted, i < c.shots) << c.ammunition << " try " << i;
            // Three updates carry one whole cycle: the wind-up ends, the shot goes, the cooldown
            // ends. Fewer would leave the gun busy, and a refusal would then tell nothing about
            // ammunition.
            Frames(*gun, 3);
        }
        EXPECT_EQ(gun->m_shots, c.shots) << c.ammunition;
        EXPECT_EQ(gun->m_ammunition, c.ammunitionLeft) << c.ammunition;
    }
}

TEST_F(Weapons, AnUnattachedWeaponDoesNothing)
{
    // Fire itself needs no owner and moves to state 1; the updates then change nothing. The
    // difficulty stays unapplied, so it is still to come once there is an owner.
    CountingWeapon gun;
    ASSERT_TRUE(gun.Fire());
    for (int i = 0; i < 3; ++i)
        Frame(gun);
    EXPECT_EQ(gun.m_fireState, 1);
    EXPECT_EQ(gun.m_shots, 0);
    EXPECT_FALSE(gun.m_difficultyApplied);
}

// The mount is given in the owner's own axes and the muzzle as an offset from the owner on the
// screen. For angle a the cases fit x = dy sin a - dx cos a and y = dy cos a + dx sin a: at Pi
// with (5, 42) that is x = 5, y = -42.
TEST_F(Weapons, TheMuzzleTurnsWithTheOwner)
{
    struct Case
    {
        float angle;
        float mountX;
        float mountY;
        float muzzleX;
        float muzzleY;
    } cases[] = {
        {Pi / 2.0f, 0.0f, 42.0f, 42.0f, 0.0f}, // facing right, dy along the heading
        {0.0f, 0.0f, 42.0f, 0.0f, 42.0f},      // facing down the screen
        {0.0f, 10.0f, 0.0f, -10.0f, 0.0f},     // dx across it
        {Pi / 2.0f, 10.0f, 0.0f, 0.0f, 10.0f}, {Pi, 5.0f, 42.0f, 5.0f, -42.0f},
    };
    for (const Case& c : cases)
    {
        auto* gun = Arm<CountingWeapon>(enemy, c.mountX, c.mountY);
        enemy->m_angle = c.angle;
        Frame(*gun);
        EXPECT_NEAR(gun->m_muzzleX, c.muzzleX, 1e-4f) << c.angle << " " << c.mountX << " " << c.mountY;
        EXPECT_NEAR(gun->m_muzzleY, c.muzzleY, 1e-4f) << c.angle << " " << c.mountX << " " << c.mountY;
    }
}

// Difficulty 1 changes nothing. 0 raises a player's damage and lowers an enemy's, and 2 does the
// reverse: the enemy's 33 becomes 26 or 39. 12 gives 10 while 18 gives 14, where the same ratio
// would give 15, so the cases pin how the float arithmetic rounds; a change of precision or order
// can alter them.
TEST_F(Weapons, DamageIsScaledOnceByTheDifficultyInSinglePrecision)
{
    ScriptedObject* player = Place(SIDE_PLAYER, 500.0f, 300.0f);
    struct Case
    {
        ScriptedObject* owner;
        uint32_t damage;
        int32_t difficulty;
        uint32_t scaled;
    } cases[] = {
        {player, 4, 0, 5},  {player, 10, 0, 12}, {player, 10, 2, 8},  {player, 12, 2, 10}, {player, 18, 2, 14},
        {enemy, 33, 0, 26}, {enemy, 33, 2, 39},  {player, 18, 1, 18}, {enemy, 33, 1, 33},
    };
    for (const Case& c : cases)
    {
        PublishedDifficulty = c.difficulty;
        auto* gun = Arm<CountingWeapon>(c.owner);
        gun->SetDamage(c.damage);
        Frame(*gun);
        EXPECT_EQ(gun->m_damage, c.scaled) << c.damage << " at " << c.difficulty << " side " << c.owner->m_spec.side;
        EXPECT_TRUE(gun->m_difficultyApplied);
    }

    // Once: neither a later owner nor damage set later is scaled again.
    PublishedDifficulty = 0;
    auto* gun = Arm<CountingWeapon>(player);
    gun->SetDamage(4);
    Frame(*gun);
    // The first update made 5 of 4. A new owner does not scale it again, and the 10 set afterwards
    // stays 10 and does not become 12.
    gun->Attach(&world.Level().m_effects, 0.0f, 0.0f);
    Frame(*gun);
    EXPECT_EQ(gun->m_damage, 5u) << "adopted after its first update";
    gun->SetDamage(10);
    Frame(*gun);
    EXPECT_EQ(gun->m_damage, 10u);
}

TEST(WeaponDifficulty, TheLevelPublishesThePlayersDifficultyAtItsStart)
{
    for (int32_t difficulty : {2, 0, 1})
    {
        WorldFixture world;
        ASSERT_TRUE(world.Load(OpenWeaponMap()));
        world.Game().m_playerSettings.m_difficulty = difficulty;
        // No difficulty in the list has this value, so a start that publishes nothing fails in
        // each round and can't pass on a number left from before.
        PublishedDifficulty = -1;
        world.Start();
        EXPECT_EQ(PublishedDifficulty, difficulty);
    }
}

// Attach takes the side of an ordinary object, as with the neutral one at the end, but leaves it
// alone when the new owner is the effects holder. The weapon then still counts for the side that
// carried it.
TEST_F(Weapons, TheEffectsHolderTakesAWeaponWithoutItsSide)
{
    auto* gun = Arm<CountingWeapon>(enemy, 3.0f, 42.0f);
    EXPECT_EQ(gun->m_side, SIDE_ENEMY);
    gun->Attach(&world.Level().m_effects, gun->m_mountX, gun->m_mountY);
    EXPECT_EQ(gun->m_side, SIDE_ENEMY);
    EXPECT_EQ(gun->m_pOwner, &world.Level().m_effects);
    gun->Attach(Place(SIDE_NEUTRAL, 0.0f, 0.0f), 0.0f, 0.0f);
    EXPECT_EQ(gun->m_side, SIDE_NEUTRAL);
}

TEST_F(Weapons, AnAdoptedWeaponFiresNoMore)
{
    // Handed over in its wind-up, and with its shot due.
    for (int updatesBefore : {0, 1})
    {
        auto* gun = Arm<CountingWeapon>(enemy);
        // Long enough for the gun to be still in state 3 at the end; a cooldown of 0 would have
        // brought it back to idle by then.
        gun->m_cooldownTime = 1000.0f;
        ASSERT_TRUE(gun->Fire());
        Frames(*gun, updatesBefore);
        gun->Attach(&world.Level().m_effects, 0.0f, 0.0f);
        Frames(*gun, 3);
        EXPECT_EQ(gun->m_shots, 0) << updatesBefore;
        EXPECT_EQ(gun->m_fireState, 3) << "it goes on to its cooldown";
        EXPECT_TRUE(gun->IsFinished());
    }
}

// ---------------------------------------------------------------------------
// Upgrade levels.

TEST_F(Weapons, APlayersWeaponFallsALevelWhenItsTimeIsOverAnEnemysNever)
{
    auto* ship = dynamic_cast<CPlayerShip*>(world.Place(0, 1000.0f, 600.0f));
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(world.Level().m_pPlayer, ship);
    auto* gun = Arm<CountingWeapon>(ship);
    auto* enemyGun = Arm<CountingWeapon>(enemy);
    for (int i = 0; i < 4; ++i)
    {
        gun->Upgrade();
        enemyGun->Upgrade();
    }
    ASSERT_EQ(gun->m_level, 4u);
    EXPECT_EQ(gun->m_upgradeTimeLeft, 30000.0f);

    // Each level's time run down to exactly 0 keeps it; the next frame's
    // subtraction drops it.
    struct Step
    {
        int frames; // of 10 000 ms
        uint32_t level;
    } steps[] = {{3, 4}, {1, 3}, {12, 3}, {1, 2}, {24, 2}, {1, 1}, {48, 1}, {1, 0}, {10, 0}};
    // The steps show 30 000 ms at level 4, then 120 000, 240 000 and 480 000 for levels 3, 2 and
    // 1. Three frames of 10 000 take level 4 to exactly 0 and keep it, the fourth drops it to 3
    // and sets the new time in full, so twelve more frames fit before the next drop.
    for (const Step& step : steps)
    {
        for (int i = 0; i < step.frames; ++i)
        {
            Frame(*gun, 10000.0f);
            Frame(*enemyGun, 10000.0f);
        }
        EXPECT_EQ(gun->m_level, step.level) << step.frames;
    }
    EXPECT_EQ(gun->m_upgradeTimeLeft, 0.0f) << "level 0 never runs down";
    EXPECT_EQ(enemyGun->m_level, 4u);

    // An upgrade at the top level refreshes its time.
    auto* top = Arm<CountingWeapon>(ship);
    for (int i = 0; i < 4; ++i)
        top->Upgrade();
    // 30 000 less 20 000 leaves 10 000, so a refresh to the full time can be told from time added
    // on top, which would give 40 000.
    Frame(*top, 20000.0f);
    EXPECT_EQ(top->m_upgradeTimeLeft, 10000.0f);
    top->Upgrade();
    EXPECT_EQ(top->m_level, 4u);
    EXPECT_EQ(top->m_upgradeTimeLeft, 30000.0f);
}

TEST_F(Weapons, EachKindsLevelRuleSetsItsTimesAndTimers)
{
    // Cooldown and wind-up after each upgrade from level 0 to 4, then after
    // each downgrade back to 0.
    struct Times
    {
        float cooldown;
        float windUp;
    };
    // Entry level - 1 of up and entry 3 - level of down belong to the level just reached. Where
    // both ways set a time, as in kind 3, level 3 gives 350 either way; where a downgrade sets
    // nothing, as in kinds 12, 13 and 22, the 400 from level 4 stays all the way down.
    struct Case
    {
        int32_t kind;
        Times up[4];
        Times down[4];
    } cases[] = {
        {1, {{400, 5}, {400, 5}, {400, 5}, {300, 5}}, {{400, 0}, {400, 0}, {400, 0}, {400, 0}}},
        {2, {{400, 5}, {400, 5}, {400, 5}, {200, 5}}, {{400, 5}, {400, 5}, {400, 5}, {400, 5}}},
        {3, {{400, 5}, {400, 5}, {350, 5}, {300, 5}}, {{350, 5}, {400, 5}, {400, 5}, {400, 5}}},
        {4, {{600, 5}, {600, 5}, {600, 5}, {600, 5}}, {{600, 5}, {600, 5}, {600, 5}, {600, 5}}},
        {6, {{500, 5}, {500, 5}, {500, 5}, {250, 50}}, {{500, 100}, {500, 100}, {500, 100}, {500, 100}}},
        {7, {{500, 5}, {500, 5}, {500, 5}, {250, 50}}, {{500, 100}, {500, 100}, {500, 100}, {500, 100}}},
        {12, {{1500, 5}, {1500, 5}, {1500, 5}, {400, 5}}, {{400, 5}, {400, 5}, {400, 5}, {400, 5}}},
        {13, {{800, 5}, {800, 5}, {800, 5}, {400, 5}}, {{400, 5}, {400, 5}, {400, 5}, {400, 5}}},
        {21, {{0, 5}, {0, 5}, {0, 5}, {250, 50}}, {{250, 50}, {250, 50}, {250, 50}, {250, 50}}},
        {22, {{800, 5}, {800, 5}, {800, 5}, {400, 5}}, {{400, 5}, {400, 5}, {400, 5}, {400, 5}}},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CWeapon> weapon(CreateWeapon(c.kind));
        ASSERT_NE(weapon, nullptr);
        weapon->Attach(enemy, 0.0f, 0.0f);
        // A wind-up of the test's own shows which rules set it.
        weapon->m_windUpTime = weapon->m_windUpTimer = 5.0f;
        // The cooldown time's own value is what a rule that sets nothing
        // leaves; a rule sets the timer with it.
        weapon->m_cooldownTimer = -1.0f;
        for (int level = 1; level <= 4; ++level)
        {
            weapon->Upgrade();
            const Times& expected = c.up[level - 1];
            EXPECT_EQ(weapon->m_cooldownTime, expected.cooldown) << c.kind << " up to " << level;
            EXPECT_EQ(weapon->m_windUpTime, expected.windUp) << c.kind << " up to " << level;
            // Either the rules set nothing and the mark of -1 is still there, or the timer equals
            // the new time. A rule that changed the time and left an older timer would fail.
            EXPECT_TRUE(weapon->m_cooldownTimer == -1.0f || weapon->m_cooldownTimer == weapon->m_cooldownTime)
                << c.kind << " up to " << level;
        }
        for (int level = 3; level >= 0; --level)
        {
            // The way up may have overwritten the mark, so it is set again before each downgrade.
            weapon->m_cooldownTimer = -1.0f;
            weapon->Downgrade();
            const Times& expected = c.down[3 - level];
            EXPECT_EQ(weapon->m_level, static_cast<uint32_t>(level));
            EXPECT_EQ(weapon->m_cooldownTime, expected.cooldown) << c.kind << " down to " << level;
            EXPECT_EQ(weapon->m_windUpTime, expected.windUp) << c.kind << " down to " << level;
            EXPECT_TRUE(weapon->m_cooldownTimer == -1.0f || weapon->m_cooldownTimer == weapon->m_cooldownTime)
                << c.kind << " down to " << level;
            EXPECT_EQ(weapon->m_windUpTimer, weapon->m_windUpTime) << c.kind << " down to " << level;
        }
    }
}

TEST_F(Weapons, TheLevelRulesSetTheRunningTimerToo)
{
    std::unique_ptr<CWeapon> gun(CreateWeapon(WeaponKind::BasicGun));
    gun->Attach(enemy, 0.0f, 0.0f);
    // A cooldown in progress is replaced by the full new time: 123 becomes 300 at level 4, then
    // 400 after the downgrade, which also cuts a wind-up of 50 to 0.
    gun->m_cooldownTimer = 123.0f;
    for (int i = 0; i < 4; ++i)
        gun->Upgrade();
    EXPECT_EQ(gun->m_cooldownTimer, 300.0f);
    gun->m_windUpTime = gun->m_windUpTimer = 50.0f;
    gun->Downgrade();
    EXPECT_EQ(gun->m_cooldownTimer, 400.0f);
    EXPECT_EQ(gun->m_windUpTimer, 0.0f);
}

// ---------------------------------------------------------------------------
// The factory.

TEST(WeaponFactory, EveryKindWithItsConstructorValuesAndNothingElse)
{
    // An ammunition of -1 is unlimited; by the base's rule a kind that starts at 0 can't fire
    // until it is given some.
    struct Case
    {
        int32_t kind;
        uint32_t damage;
        int32_t ammunition;
        float cooldown;
        float windUp;
    } cases[] = {
        {1, 4, -1, 400, 0},   {2, 5, -1, 400, 0},    {3, 10, -1, 400, 0},      {4, 8, -1, 600, 0},
        {5, 15, -1, 400, 0},  {6, 20, -1, 500, 100}, {7, 20, -1, 500, 100},    {8, 40, 0, 1500, 0},
        {9, 0, 0, 1500, 0},   {10, 40, 0, 1500, 0},  {11, 60, 0, 1500, 0},     {12, 10, 0, 1500, 200},
        {13, 80, -1, 800, 0}, {14, 0, 5, 1000, 0},   {15, 0, 0, 500, 0},       {16, 0, 0, 1500, 0},
        {17, 1, 5, 800, 0},   {18, 10, 0, 4000, 0},  {19, 25, -1, 2500, 2000}, {20, 52, -1, 500, 0},
        {21, 10, -1, 0, 0},   {22, 40, -1, 800, 0},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CWeapon> weapon(CreateWeapon(c.kind));
        ASSERT_NE(weapon, nullptr) << c.kind;
        EXPECT_EQ(weapon->GetKind(), c.kind);
        EXPECT_EQ(weapon->m_damage, c.damage) << c.kind;
        EXPECT_EQ(weapon->m_ammunition, c.ammunition) << c.kind;
        EXPECT_EQ(weapon->m_cooldownTime, c.cooldown) << c.kind;
        EXPECT_EQ(weapon->m_windUpTime, c.windUp) << c.kind;
        EXPECT_EQ(weapon->m_fireState, 0) << c.kind;
        EXPECT_EQ(weapon->m_level, 0u) << c.kind;
        EXPECT_EQ(weapon->m_pOwner, nullptr) << c.kind;
        EXPECT_TRUE(weapon->IsFinished()) << c.kind;
    }
    // 0 and 23 lie just outside the range at both ends. An unknown kind gives null, which a caller
    // has to check for.
    for (int32_t kind : {0, 23, -1})
        EXPECT_EQ(CreateWeapon(kind), nullptr) << kind;
}
