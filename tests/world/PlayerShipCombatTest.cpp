// The player ship's second half: firing and the weapon selections, spent
// weapons handed over, damage through the shield, death, respawn and game
// over, and the weapons built from the player settings.

#include "engine/app/GameRand.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/sound/KSVAudioSource.h"
#include "tests/world/ShipTestSupport.h"
#include "units/WeaponFactory.h"
#include "world/VortexHatch.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

namespace
{
constexpr float Pi = 3.14159265f;

// The ship starts without weapons; the tests hand it fakes.
void NoWeapons(CPlayerSettings& settings)
{
    settings.m_primaries.clear();
    settings.m_secondaries.clear();
    settings.m_items.clear();
}

// Builds a fake weapon and appends it to one of the ship's lists. From then on the ship's code
// hands the weapon over or deletes it, so a test must not delete it. The mount of 0 and 42 is the
// one the ship gives its own weapons. Nothing is selected here: tests that need a selection set
// the pointer themselves.
FakeWeapon* Give(CPlayerShip& ship, std::vector<CWeapon*>& list, int32_t kind, int32_t ammunition = -1)
{
    auto* weapon = new FakeWeapon(kind, ammunition);
    weapon->Attach(&ship, 0.0f, 42.0f);
    list.push_back(weapon);
    return weapon;
}

class ShipWeapons : public ::testing::Test
{
protected:
    ShipWorld play{OpenShipMap(), 1000.0f, 600.0f, NoWeapons};
    CPlayerShip& ship = *play.ship;
};

// The primary's answer to being fired decides the recoil, but both fakes count being asked, so the
// refused first shot still raises both counters to 1. The y velocity gets a tolerance because Pi /
// 2 is rounded as a float and its cosine is about -4e-8 rather than 0.
TEST_F(ShipWeapons, OnlyAPrimaryThatFiresRecoilsAndTheSecondaryIsAskedEitherWay)
{
    FakeWeapon* primary = Give(ship, ship.m_primaries, 1);
    FakeWeapon* secondary = Give(ship, ship.m_secondaries, 8, 5);
    ship.m_pSelectedPrimary = primary;
    ship.m_pSelectedSecondary = secondary;
    ship.m_angle = Pi / 2.0f; // facing right
    primary->m_fireAnswer = false;
    ship.Fire();
    EXPECT_EQ(ship.m_velocityX, 0.0f);
    EXPECT_EQ(primary->m_fires, 1);
    EXPECT_EQ(secondary->m_fires, 1);
    primary->m_fireAnswer = true;
    ship.Fire();
    EXPECT_FLOAT_EQ(ship.m_velocityX, -0.5f) << "pushed back against the heading";
    EXPECT_NEAR(ship.m_velocityY, 0.0f, 1e-7f);
    EXPECT_EQ(secondary->m_fires, 2);
    // Dead, nothing is asked.
    ship.m_hitPoints = -1;
    ship.Fire();
    ship.OnFireReleased();
    EXPECT_EQ(primary->m_fires, 2);
    EXPECT_EQ(primary->m_releases, 0);
}

TEST_F(ShipWeapons, DigitsSelectByRankAndTheStepsWrap)
{
    // Kind 6 is held twice to tell weapons of equal kind apart. Each digit acts on the selection
    // left by the one before: 3 finds kind 6 and takes its first weapon, index 1; 4 finds kind 4
    // at index 2; 1 has no weapon in the list, so index 2 stays; 0 goes back to kind 1 at index 0.
    // The digits 6, -1 and 7 change nothing.
    for (int32_t kind : {1, 6, 4, 6})
        Give(ship, ship.m_primaries, kind);
    ship.m_pSelectedPrimary = ship.m_primaries[0];
    struct Case
    {
        int32_t digit;
        int32_t selectedIndex; // after the key; unchanged when the kind is not held
    } cases[] = {{3, 1}, {4, 2}, {1, 2}, {0, 0}, {6, 0}, {-1, 0}, {7, 0}};
    for (const Case& c : cases)
    {
        ship.SelectPrimaryByDigit(c.digit);
        EXPECT_EQ(ship.m_pSelectedPrimary, ship.m_primaries[static_cast<size_t>(c.selectedIndex)]) << c.digit;
    }
    // Steps go from the first weapon of the selected one's kind.
    ship.m_pSelectedPrimary = ship.m_primaries[3];
    // The selection at index 3 is first traced back to index 1, the first of its kind, and
    // stepping from there gives index 2. From index 2 the next is 3, so forward steps go 2, 3, 2
    // and do not come round to index 0.
    ship.NextPrimary();
    EXPECT_EQ(ship.m_pSelectedPrimary, ship.m_primaries[2]) << "after the first kind-6 primary";
    ship.NextPrimary();
    EXPECT_EQ(ship.m_pSelectedPrimary, ship.m_primaries[3]);
    ship.NextPrimary();
    EXPECT_EQ(ship.m_pSelectedPrimary, ship.m_primaries[2]) << "the second kind 6 steps like the first";
    ship.m_pSelectedPrimary = ship.m_primaries[0];
    ship.PreviousPrimary();
    EXPECT_EQ(ship.m_pSelectedPrimary, ship.m_primaries[3]) << "wrapped to the last";
    ship.m_pSelectedPrimary = ship.m_primaries[2];
    ship.OnMouseButtonUp(2);
    EXPECT_EQ(ship.m_pSelectedPrimary, ship.m_primaries[3]) << "the middle button's release";
    ship.NextPrimary();
    EXPECT_EQ(ship.m_pSelectedPrimary, ship.m_primaries[2]);

    Give(ship, ship.m_items, 14, 2);
    Give(ship, ship.m_items, 17, 2);
    ship.m_pSelectedItem = ship.m_items[1];
    ship.NextItem();
    EXPECT_EQ(ship.m_pSelectedItem, ship.m_items[0]) << "wrapped to the first";
}

TEST_F(ShipWeapons, ASpentSecondaryHandsItsFireCycleToTheOlderOne)
{
    FakeWeapon* older = Give(ship, ship.m_secondaries, 8, 3);
    FakeWeapon* newest = Give(ship, ship.m_secondaries, 9, 0);
    ship.m_pSelectedSecondary = newest;
    // An empty weapon is replaced only when it is also finished, which is why the first frame
    // changes nothing. On the second the older weapon takes over the fire state and gets the spent
    // one's m_cooldownTime of 1500 in its own m_cooldownTimer, so the change of weapon does not
    // cut the wait short.
    newest->m_cooldownTime = 1500.0f;
    newest->m_fireState = 3;
    newest->m_finished = false; // a rocket of it still flies
    play.Frame();
    EXPECT_EQ(ship.m_pSelectedSecondary, newest);
    newest->m_finished = true;
    play.Frame();
    EXPECT_EQ(ship.m_pSelectedSecondary, older);
    EXPECT_EQ(KindsOf(ship.m_secondaries), (std::vector<int32_t>{8}));
    EXPECT_EQ(older->m_cooldownTimer, 1500.0f) << "the cooldown still to run";
    EXPECT_EQ(older->m_fireState, 3);
    // The spent weapon is moved to the level's effects rather than deleted, so the pointer may
    // still be used, and its owner changes with it.
    ASSERT_EQ(play.Level().m_effects.m_weapons.size(), 1u);
    EXPECT_EQ(play.Level().m_effects.m_weapons[0], newest);
    EXPECT_EQ(newest->m_pOwner, &play.Level().m_effects);
}

TEST_F(ShipWeapons, TheLastItemSpentLeavesNoSelection)
{
    FakeWeapon* item = Give(ship, ship.m_items, 16, 0);
    item->m_finished = true;
    ship.m_pSelectedItem = item;
    play.Frame();
    EXPECT_EQ(ship.m_pSelectedItem, nullptr);
    EXPECT_TRUE(ship.m_items.empty());
    ship.NextItem();
    ship.UseItem();
    EXPECT_EQ(ship.m_pSelectedItem, nullptr);
    // Unlimited ammunition (-1) counts as none left.
    FakeWeapon* unlimited = Give(ship, ship.m_items, 17, -1);
    FakeWeapon* stocked = Give(ship, ship.m_items, 14, 1);
    // Both are finished, so the ammunition alone decides: the stocked item with 1 left stays
    // selected, the one with -1 gives way.
    unlimited->m_finished = stocked->m_finished = true;
    ship.m_pSelectedItem = stocked;
    play.Frame();
    EXPECT_EQ(ship.m_pSelectedItem, stocked) << "one left";
    ship.m_pSelectedItem = unlimited;
    play.Frame();
    EXPECT_EQ(ship.m_pSelectedItem, stocked) << "the last of the list takes over";
}

// ---------------------------------------------------------------------------
// Damage.

TEST(ShipDamage, TheShieldTakesTheHitFirstAndTheContactPushesBack)
{
    // Whatever the shield cannot absorb goes to the hull: 50 less 30 leaves 20, and 200 becomes
    // 180. With 60 the shield keeps 10 and the hull is untouched. Invulnerability leaves both as
    // they were but still sounds a ricochet, while a hit the shield absorbs whole, or one of
    // amount 0, starts none.
    struct Case
    {
        const char* what;
        int32_t shield;
        int32_t invulnerability;
        int32_t amount;
        int32_t wantShield;
        int32_t wantHull; // from 200
        bool ricochet;
    } cases[] = {
        {"shield 30 hit for 50", 30, 0, 50, 0, 180, true},
        {"shield 60 hit for 50", 60, 0, 50, 10, 200, false},
        {"invulnerable", 30, 1, 50, 30, 200, true},
        {"a push", 0, 0, 0, 0, 200, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShipWorld play;
        CPlayerShip& ship = *play.ship;
        play.world.Step(); // the listener to the ship
        ship.m_hitPoints = 200;
        ship.m_shield = c.shield;
        ship.m_invulnerability = c.invulnerability;
        // Moving down and right into a contact below.
        ship.m_velocityX = 0.5f;
        ship.m_velocityY = 0.8f;
        const float contact[2] = {ship.m_x, ship.m_y + 30.0f};
        // The same seed is set twice: once to foresee which ricochet source will be drawn, and
        // again so that TakeDamage starts from the same point. This holds as long as the choice of
        // the source is the first number TakeDamage draws, and the literal 4 has to agree with
        // RicochetCount.
        GameSeedRand(7);
        const int expectedSource = GameRand() % 4;
        GameSeedRand(7);
        ship.TakeDamage(c.amount, contact, 2.0f);
        EXPECT_EQ(ship.m_shield, c.wantShield);
        EXPECT_EQ(ship.m_hitPoints, c.wantHull);
        EXPECT_EQ(ship.m_flash > 0.0f, c.wantHull < 200) << "the hit flash";
        EXPECT_FLOAT_EQ(ship.m_velocityX, 0.5f) << "running along the contact: kept";
        // The contact lies straight below, so only y is affected: 0.8 is turned to -0.8 and the
        // push of 2 away from it makes -2.8. This happens in all four cases, whatever the shield,
        // invulnerability or amount.
        EXPECT_FLOAT_EQ(ship.m_velocityY, -0.8f - 2.0f) << "running into it: reversed, then pushed away";
        for (int i = 0; i < CPlayerShip::RicochetCount; ++i)
        {
            CKSVAudioSource* source = ship.m_pRicochetSources[i];
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->IsPlaying(), c.ricochet && i == expectedSource) << "source " << i;
        }
        if (c.ricochet)
        {
            EXPECT_EQ(ship.m_pRicochetSources[expectedSource]->m_positionX, contact[0]);
            EXPECT_EQ(ship.m_pRicochetSources[expectedSource]->m_positionY, contact[1]);
        }
    }
}

// The contact sits exactly on the ship, so there is no direction to push in. Scaling a vector of
// length 0 to unit length would give NaN velocities; instead the motion stays as it was and the
// damage still counts, 250 - 10 = 240.
TEST(ShipDamage, AContactAtTheCentreOnlyPushesByNothing)
{
    ShipWorld play;
    CPlayerShip& ship = *play.ship;
    ship.m_invulnerability = 0;
    ship.m_velocityX = -1.0f;
    const float contact[2] = {ship.m_x, ship.m_y};
    ship.TakeDamage(10, contact, 2.0f);
    EXPECT_EQ(ship.m_velocityX, -1.0f);
    EXPECT_EQ(ship.m_velocityY, 0.0f);
    EXPECT_EQ(ship.m_hitPoints, 240);
}

// ---------------------------------------------------------------------------
// Death and respawn.

int SpawnEndedLines(WorldFixture& world)
{
    const std::string text = world.Output().Text();
    const std::string line = "GAME_TRACE -- FILE:'PlayerShip' LINE:270 -- SpawnEnded";
    int count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

TEST(ShipDeath, DyingHandsEverythingOverAndTheShipComesBackWhereItDied)
{
    ShipWorld play(OpenShipMap(), 1000.0f, 600.0f, [](CPlayerSettings& settings) {
        NoWeapons(settings);
        settings.m_lives = 2;
    });
    CPlayerShip& ship = *play.ship;
    WorldFixture& world = play.world;
    CLevel& level = play.Level();
    // Weapons with shots in flight, which the effects holder keeps.
    ship.m_pSelectedPrimary = Give(ship, ship.m_primaries, 1);
    ship.m_pSelectedSecondary = Give(ship, ship.m_secondaries, 8, 4);
    auto* hatch = new CVortexHatch();
    level.AddObject(hatch, false);
    ship.m_pHatch = hatch;
    ship.m_shield = 20;
    ship.m_velocityX = 1.5f;
    world.Step(1, 50.0f);
    // Taken after the step that moved the ship and before the one in which it dies: the respawn
    // has to put it back here exactly.
    const float x = ship.m_x;
    const float y = ship.m_y;
    // Hit points of 0 are a death still to be handled; the next update runs Die and leaves -1, the
    // mark of a ship already dead.
    ship.m_hitPoints = 0;
    world.Step(1, 50.0f); // update 1: Die, then the dead ship's update

    EXPECT_EQ(ship.m_hitPoints, -1);
    EXPECT_EQ(ship.m_pHatch, nullptr);
    EXPECT_EQ(hatch->m_attachCooldown, 2000.0f - 50.0f) << "dropped, then its own update in the same pass";
    EXPECT_EQ(play.Settings().m_hull, 0) << "stored as it died";
    EXPECT_EQ(play.Settings().m_shield, 20);
    // The old weapons go to the effects holder, primaries first, while the settings keep a record
    // of them. That record, not these objects, is what the respawn builds from.
    EXPECT_EQ(KindsOf(level.m_effects.m_weapons), (std::vector<int32_t>{1, 8}));
    EXPECT_EQ(level.m_effects.m_weapons[0]->m_pOwner, &level.m_effects);
    EXPECT_EQ(KindsOf(play.Settings().m_secondaries), (std::vector<int32_t>{8}));
    EXPECT_EQ(play.Settings().m_secondaries[0].levelOrAmmo, 4);
    EXPECT_TRUE(ship.m_primaries.empty() && ship.m_secondaries.empty() && ship.m_items.empty());
    EXPECT_EQ(ship.m_pSelectedPrimary, nullptr);
    EXPECT_EQ(ship.m_pSelectedSecondary, nullptr);
    EXPECT_FLOAT_EQ(level.m_randomShake, 9.0f) << "10, less its first 50 ms";
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDirection, 1);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDuration, 500.0f);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeColour & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(ship.m_invulnerability, 5000);
    // The timer has already lost this update's 50 ms, whereas the invulnerability of 5000 has not
    // begun to count.
    EXPECT_EQ(ship.m_deathTimer, 3700);
    EXPECT_EQ(ship.m_pThrustSource->m_volume, 0.0f);
    EXPECT_FALSE(ship.HitTest(ship.m_x, ship.m_y, 10, nullptr, nullptr));

    // At 50 ms an update, the 3700 left after update 1 run out on update 75: 3700 - 74 * 50 = 0.
    // The trace line comes then, and the ship itself returns one update later, which is also when
    // the life is taken.
    for (int update = 2; update <= 74; ++update)
        world.Step(1, 50.0f);
    EXPECT_EQ(SpawnEndedLines(world), 0);
    world.Step(1, 50.0f);
    EXPECT_EQ(SpawnEndedLines(world), 1) << "on update 75";
    EXPECT_EQ(ship.m_hitPoints, -1);
    EXPECT_EQ(play.Settings().m_lives, 2);
    world.Step(1, 50.0f);
    EXPECT_EQ(SpawnEndedLines(world), 1);
    EXPECT_EQ(play.Settings().m_lives, 1);
    EXPECT_EQ(ship.m_hitPoints, 250);
    EXPECT_EQ(ship.m_shield, 0);
    EXPECT_EQ(ship.m_invulnerability, 10000);
    EXPECT_EQ(ship.m_velocityX, 0.0f);
    EXPECT_EQ(ship.m_velocityY, 0.0f);
    EXPECT_EQ(ship.m_x, x);
    EXPECT_EQ(ship.m_y, y);
    // The basic gun is not lost by a death, so it is still in the record although it was in use.
    EXPECT_EQ(KindsOf(ship.m_primaries), (std::vector<int32_t>{1}));
    EXPECT_EQ(KindsOf(ship.m_secondaries), (std::vector<int32_t>{8}));
    world.Step(1, 50.0f);
    EXPECT_EQ(ship.m_invulnerability, 9950) << "counting down again";
}

TEST(ShipDeath, ARespawnDeletesWhatACheatAddedWhileDead)
{
    ShipWorld play;
    CPlayerShip& ship = *play.ship;
    ship.m_hitPoints = 0;
    play.world.Step(1, 50.0f);
    const int alive = FakeWeapon::s_alive;
    Give(ship, ship.m_primaries, 3);
    // Skips the wait: with the timer at 0 the next update respawns the ship.
    ship.m_deathTimer = 0;
    play.world.Step(1, 50.0f);
    EXPECT_EQ(FakeWeapon::s_alive, alive);
    EXPECT_EQ(KindsOf(ship.m_primaries), (std::vector<int32_t>{1}));
}

TEST(ShipDeath, ADeathCostsThePrimaryInUseNeverTheBasicGun)
{
    // The primary in use is taken from the record, and the selection moves to the highest kind
    // still there. With {1, 5, 6, 7} and index 3, kind 7 goes and index 2, kind 6, follows. With
    // index 0 the basic gun is in use, so nothing is lost and the selection stays. When the list
    // ends up empty the stored index is 0, but the ship's pointer is null.
    struct Case
    {
        std::vector<int32_t> kinds;
        int32_t selected;
        std::vector<int32_t> kept;
        int32_t selectedAfter;
    } cases[] = {
        {{1, 5, 6, 7}, 3, {1, 5, 6}, 2}, // the highest kind, not the best rank (5)
        {{1, 5, 6}, 2, {1, 5}, 1},
        {{1, 5, 6, 7}, 0, {1, 5, 6, 7}, 0},
        {{4, 2, 4}, 1, {4, 4}, 0}, // the first of equal kinds
        {{3}, 0, {}, 0},           // a record without the basic gun loses its last
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " of " << c.kinds.size());
        ShipWorld play(OpenShipMap(), 1000.0f, 600.0f, [&c](CPlayerSettings& settings) {
            settings.m_primaries.clear();
            for (int32_t kind : c.kinds)
                settings.m_primaries.push_back({kind, 0, 0.0f});
            settings.m_selectedPrimary = c.selected;
        });
        CPlayerShip& ship = *play.ship;
        ASSERT_EQ(ship.m_pSelectedPrimary, ship.m_primaries[static_cast<size_t>(c.selected)]);
        ship.m_hitPoints = 0;
        play.world.Step(1, 50.0f);
        EXPECT_EQ(KindsOf(play.Settings().m_primaries), c.kept);
        EXPECT_EQ(play.Settings().m_selectedPrimary, c.selectedAfter);
        // The respawn builds from the changed record.
        ship.m_deathTimer = 0;
        play.world.Step(1, 50.0f);
        EXPECT_EQ(KindsOf(ship.m_primaries), c.kept);
        if (!c.kept.empty())
        {
            EXPECT_EQ(ship.m_pSelectedPrimary, ship.m_primaries[static_cast<size_t>(c.selectedAfter)]);
        }
        else
        {
            EXPECT_EQ(ship.m_pSelectedPrimary, nullptr);
        }
    }
}

TEST(ShipDeath, WithoutLivesTheGameIsOverOnceTheFadeHasEnded)
{
    ShipWorld play(OpenShipMap(), 1000.0f, 600.0f, [](CPlayerSettings& settings) { settings.m_lives = 0; });
    CPlayerShip& ship = *play.ship;
    WorldFixture& world = play.world;
    CGameManager& game = world.Game();
    ship.m_hitPoints = 0;
    // With no life left, the same death starts a slow fade to black instead of the short white
    // one, and the respawn timer is left at its starting value.
    world.Step(1, 50.0f);
    EXPECT_STREQ(game.m_hud.m_centreMessage.CStr(), " GAME OVER ");
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDirection, 0);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDuration, 10000.0f);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeColour & 0xFFFFFFu, 0u);
    for (int i = 0; i < 20; ++i)
        world.Step(1, 50.0f);
    EXPECT_EQ(game.m_menuState, 0) << "no question while the fade runs";
    EXPECT_EQ(ship.m_deathTimer, CPlayerShip::DeathMs) << "the last ship's burst does not run on";
    world.EndFade();
    // Every frame after it asks again: each time the question is closed
    // it opens at the next frame.
    for (int frame = 0; frame < 3; ++frame)
    {
        world.Step(1, 50.0f);
        EXPECT_EQ(game.m_menuState, 1) << frame;
        EXPECT_EQ(game.m_menuHolder.m_promptContext, 10);
        // The test closes the question itself and lifts the pause, so that the next step runs the
        // ship's update again and the question can return.
        game.m_menuHolder.Close();
        game.m_menuState = 0;
        world.Level().SetPause(false, 0.5f);
    }
    EXPECT_EQ(ship.m_hitPoints, -1);
    EXPECT_EQ(play.Settings().m_lives, 0);
}

TEST(ShipDeath, AnEnemyInContactWearsTheHullDownToTheLastDeath)
{
    ShipWorld play(OpenShipMap(), 1000.0f, 600.0f, [](CPlayerSettings& settings) { settings.m_lives = 0; });
    CPlayerShip& ship = *play.ship;
    WorldFixture& world = play.world;
    ScriptedObject::Spec spec;
    spec.side = SIDE_ENEMY;
    // Far more than the contact takes away, at 5 an update, so the enemy outlasts the ship.
    spec.hitPoints = 100000;
    // On the ship's centre, wherever it hovers: the contact pushes by
    // nothing, so it stays.
    ScriptedObject* enemy = world.Place(spec, ship.m_x, ship.m_y);
    enemy->m_onUpdate = [&ship](ScriptedObject& self) {
        self.m_x = ship.m_x;
        self.m_y = ship.m_y;
    };
    world.Step(10);
    EXPECT_EQ(ship.m_hitPoints, 250) << "invulnerable";
    EXPECT_EQ(enemy->m_hitPoints, 100000 - 50);
    ship.m_invulnerability = 0;
    // Each update of contact costs 50: 250 - 4 * 50 = 50, then 0. The update after that handles
    // the death, so -1 shows one step later.
    world.Step(4);
    EXPECT_EQ(ship.m_hitPoints, 50);
    world.Step();
    EXPECT_EQ(ship.m_hitPoints, 0);
    world.Step();
    EXPECT_EQ(ship.m_hitPoints, -1);
    world.EndFade();
    world.Step();
    EXPECT_EQ(world.Game().m_menuState, 1);
    EXPECT_EQ(world.Game().m_menuHolder.m_promptContext, 10);
}

// ---------------------------------------------------------------------------
// The weapons from the player settings.

// A time left that is a NaN with a payload: kept as it is.
constexpr uint32_t OddTime = 0x7FC12345u;

TEST(ShipStart, TheWeaponsAreBuiltFromTheRecord)
{
    ShipWorld play(OpenShipMap(), 1000.0f, 600.0f, [](CPlayerSettings& settings) {
        settings.m_hull = 123;
        settings.m_shield = 45;
        // The third level is the largest int32, so the upgrades have to stop at level 4 instead of
        // counting up to the stored value. The NaN time of the second shows that the stored time
        // is still in place once the upgrades are done.
        settings.m_primaries = {{1, 2, 100.0f}, {3, 4, std::bit_cast<float>(OddTime)}, {5, 2147483647, 7.0f}};
        settings.m_selectedPrimary = 1;
        settings.m_secondaries = {{8, 7, 0.0f}, {9, 3, 0.0f}};
        settings.m_items = {{14, 2, 0.0f}, {16, 1, 0.0f}};
        settings.m_selectedItem = 1;
    });
    CPlayerShip& ship = *play.ship;
    EXPECT_EQ(ship.m_hitPoints, 123);
    EXPECT_EQ(ship.m_shield, 45);
    EXPECT_EQ(ship.m_invulnerability, 10000);
    ASSERT_EQ(KindsOf(ship.m_primaries), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(ship.m_primaries[0]->m_level, 2u);
    EXPECT_EQ(ship.m_primaries[1]->m_level, 4u);
    EXPECT_EQ(ship.m_primaries[2]->m_level, 4u) << "a huge stored level stops at the top";
    EXPECT_EQ(ship.m_primaries[0]->m_upgradeTimeLeft, 100.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(ship.m_primaries[1]->m_upgradeTimeLeft), OddTime) << "after the upgrades";
    EXPECT_EQ(ship.m_pSelectedPrimary, ship.m_primaries[1]);
    ASSERT_EQ(KindsOf(ship.m_secondaries), (std::vector<int32_t>{8, 9}));
    EXPECT_EQ(ship.m_secondaries[0]->m_ammunition, 7);
    EXPECT_EQ(ship.m_secondaries[1]->m_ammunition, 3);
    // The record has no selection for secondaries, so the last one built is selected.
    EXPECT_EQ(ship.m_pSelectedSecondary, ship.m_secondaries[1]);
    ASSERT_EQ(KindsOf(ship.m_items), (std::vector<int32_t>{14, 16}));
    EXPECT_EQ(ship.m_items[1]->m_ammunition, 1);
    EXPECT_EQ(ship.m_pSelectedItem, ship.m_items[1]);
    for (std::vector<CWeapon*>* list : {&ship.m_primaries, &ship.m_secondaries, &ship.m_items})
        for (CWeapon* weapon : *list)
        {
            EXPECT_EQ(weapon->m_pOwner, &ship);
            EXPECT_EQ(weapon->m_mountX, 0.0f);
            EXPECT_EQ(weapon->m_mountY, 42.0f);
            EXPECT_EQ(weapon->m_side, SIDE_PLAYER);
        }
}

TEST(ShipStart, ASelectionTheRecordCannotGiveFallsBackToTheFirstWeaponBuilt)
{
    // The selected index counts records, not weapons built. In the fourth case kind 99 is skipped
    // and the weapons are {3, 1}; index 2 still means the third record, kind 1. If that record was
    // not built or does not exist, the first weapon built is taken, and with none built the
    // selection is null, shown here as 0.
    struct Case
    {
        const char* what;
        std::vector<WeaponRecord> primaries;
        int32_t selected;
        int32_t wantKind; // 0: none
    } cases[] = {
        {"an index past the list", {{1, 0, 0.0f}, {3, 0, 0.0f}}, 5, 1},
        {"a negative index", {{1, 0, 0.0f}, {3, 0, 0.0f}}, -1, 1},
        {"a kind the factory does not know", {{99, 0, 0.0f}, {3, 0, 0.0f}, {1, 0, 0.0f}}, 0, 3},
        {"the index past an unknown kind", {{99, 0, 0.0f}, {3, 0, 0.0f}, {1, 0, 0.0f}}, 2, 1},
        {"nothing built", {{99, 0, 0.0f}}, 0, 0},
        {"no record", {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShipWorld play(OpenShipMap(), 1000.0f, 600.0f, [&c](CPlayerSettings& settings) {
            settings.m_primaries = c.primaries;
            settings.m_selectedPrimary = c.selected;
            settings.m_items = c.primaries;
            // The items repeat the primary cases with shifted kinds: 1 becomes 14 and 3 becomes
            // 16, while 99 stays unknown to the factory. The expected kind is shifted by the same
            // 13.
            for (WeaponRecord& record : settings.m_items)
                record.kind = record.kind == 99 ? 99 : record.kind + 13;
            settings.m_selectedItem = c.selected;
        });
        CPlayerShip& ship = *play.ship;
        EXPECT_EQ(ship.m_pSelectedPrimary ? ship.m_pSelectedPrimary->GetKind() : 0, c.wantKind);
        EXPECT_EQ(ship.m_pSelectedItem ? ship.m_pSelectedItem->GetKind() : 0, c.wantKind ? c.wantKind + 13 : 0);
        // Play and death go on without a selection.
        ship.Fire();
        ship.UseItem();
        ship.NextPrimary();
        ship.m_hitPoints = 0;
        play.world.Step(1, 50.0f);
        EXPECT_EQ(ship.m_hitPoints, -1);
    }
}
} // namespace
