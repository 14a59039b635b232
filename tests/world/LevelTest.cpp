// The running level on the world fixture: the update pass with its deaths,
// spawns and drops, the queries, contact damage, the player and hatch
// references, pause, start and finish, the camera with its clamp and
// shakes.

#include "engine/app/GameRand.h"
#include "engine/graphics/GraphicsLayer.h"
#include "tests/support/lib/WorldFixture.h"
#include "tests/world/ScriptedShip.h"
#include "world/Level.h"
#include "world/ParticleEmitter.h"
#include "world/VortexHatch.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace
{
using Strings = std::vector<std::string>;

// A map of empty cells, width x height, with the camera at (x, y).
std::string OpenMap(int width, int height, int x = 0, int y = 0)
{
    // The map has no far layer and no objects, so the camera tests depend on its size and the
    // camera line alone.
    std::string source = "tile B Eg_TileBlock\ncamera " + std::to_string(x) + " " + std::to_string(y) + "\nmap\n";
    for (int row = 0; row < height; ++row)
        source += std::string(static_cast<size_t>(width), '.') + "\n";
    return source + "end\n";
}

// The defaults give an enemy that can be killed. Hit points of -1 stand for an object that has
// none to lose.
ScriptedObject::Spec Labelled(const char* label, int32_t side = SIDE_ENEMY, int32_t hitPoints = 10)
{
    ScriptedObject::Spec spec;
    spec.label = label;
    spec.side = side;
    spec.hitPoints = hitPoints;
    return spec;
}
} // namespace

// A single pass goes from head to tail and looks at the hit points when it gets to an object.
// Whether a victim dies in this pass or the next depends on its place in the list, and its score
// must come once in both cases.
TEST(LevelUpdate, DeathsComeWhenThePassReachesTheDeadAndAddTheirScoreOnce)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(""));
    ScriptedObject* a = world.Place(Labelled("A"), 0, 0);
    ScriptedObject::Spec bSpec = Labelled("B");
    bSpec.score = 7;
    ScriptedObject* b = world.Place(bSpec, 0, 0);
    ScriptedObject::Spec cSpec = Labelled("C");
    cSpec.score = 100;
    ScriptedObject* c = world.Place(cSpec, 0, 0);
    ScriptedObject* d = world.Place(Labelled("D"), 0, 0);
    for (ScriptedObject* obj : {a, b, c, d})
        obj->m_baseDie = false;
    // A kills C, which comes later: C dies in this pass.  D kills B, which
    // came earlier: B dies in the next.
    bool once = true;
    // Runs at each update of A for as long as it is set. It has to be taken off before the second
    // step, because C is deleted in the first and the pointer then leads nowhere.
    a->m_onUpdate = [&](ScriptedObject&) { c->m_hitPoints = 0; };
    // D acts just once for the same reason: in the second pass B is gone before D is updated.
    d->m_onUpdate = [&](ScriptedObject&) {
        if (once)
            b->m_hitPoints = 0;
        once = false;
    };
    world.Start();
    // Drops the OnInit entries that Start has written.
    world.Journal().clear();
    world.Step();
    // C has a Die but no Update: an object found at zero is not updated first. B has been updated
    // already when D empties it.
    EXPECT_EQ(world.Journal(), (Strings{"A.Update", "B.Update", "C.Die", "D.Update"}));
    EXPECT_EQ(world.Level().m_levelScore, 100);
    EXPECT_EQ(world.Level().CountObjects(0), 3);
    a->m_onUpdate = nullptr;
    world.Journal().clear();
    world.Step();
    EXPECT_EQ(world.Journal(), (Strings{"A.Update", "B.Die", "D.Update"}));
    // 100 for C and 7 for B, with nothing added twice.
    EXPECT_EQ(world.Level().m_levelScore, 107);
    EXPECT_EQ(world.Level().CountObjects(0), 2);
}

TEST(LevelUpdate, ASpawnWaitsForTheNextPassADropAtTheTailDoesNot)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(""));
    // Gives type 53 a scripted object, so that the one made by Spawn writes to the journal.
    world.Script(53, Labelled("Spawned", SIDE_NEUTRAL, -1));
    ScriptedObject* spawner = world.Place(Labelled("Spawner"), 0, 0);
    ScriptedObject* dropper = world.Place(Labelled("Dropper"), 0, 0);
    world.Place(Labelled("Last"), 0, 0);
    dropper->m_baseDie = false;
    bool spawned = false;
    // Spawns once. Without the flag each pass would add another object and the second journal
    // would be longer.
    spawner->m_onUpdate = [&](ScriptedObject& self) {
        if (!spawned)
            self.m_pLevel->Spawn(53, 1.0f, 2.0f);
        spawned = true;
    };
    dropper->m_onDie = [](ScriptedObject& self) {
        auto* item = new ScriptedObject(Labelled("Item", SIDE_NEUTRAL, -1));
        // Objects made by hand have no journal yet. Without this the item would be updated unseen.
        item->m_pJournal = self.m_pJournal;
        // False puts the item at the tail, where the running pass still gets to it. AddObject runs
        // no OnInit, whereas Spawn does: the first journal has an entry for the spawned object's
        // OnInit and none for the item's.
        self.m_pLevel->AddObject(item, false);
    };
    dropper->m_hitPoints = 0;
    world.Start();
    world.Journal().clear();
    world.Step();
    // The spawn is at the head, behind the pass; the dropped item at the
    // tail, ahead of it.
    EXPECT_EQ(world.Journal(), (Strings{"Spawner.Update", "Spawned.OnInit", "Dropper.Die", "Last.Update", "Item.Update"}));
    world.Journal().clear();
    world.Step();
    // The spawned object, now at the head, gets its first update before all the others.
    EXPECT_EQ(world.Journal(), (Strings{"Spawned.Update", "Spawner.Update", "Last.Update", "Item.Update"}));
}

// The player is the exception to the rule for the dead: Die is called on every pass while the hit
// points are 0, the update still follows, and the object is neither removed nor scored. Code run
// from the ship's Die must therefore bear being called repeatedly.
TEST(LevelUpdate, ThePlayerAtNoHitPointsDiesAndIsUpdatedButStays)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(""));
    ScriptedShip* ship = PlaceScriptedShip(world, 400, 300);
    ship->m_score = 40;
    world.Start();
    ship->m_hitPoints = 0;
    world.Journal().clear();
    world.Step(2);
    EXPECT_EQ(world.Journal(), (Strings{"Ship.Die", "Ship.Update", "Ship.Die", "Ship.Update"}));
    EXPECT_EQ(world.Level().m_pPlayer, ship);
    // The ship's 40 is not added, even after two calls of Die.
    EXPECT_EQ(world.Level().m_levelScore, 0);
}

TEST(LevelUpdate, APausedLevelChangesNothingAndResumingRebasesTheFrameTimer)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(OpenMap(40, 12, 100, 100)));
    ScriptedObject* obj = world.Place(Labelled("A"), 0, 0);
    world.Start();
    world.Step(3);
    const float played = world.Level().m_playTime;
    EXPECT_EQ(played, 30.0f);
    world.Level().SetPause(true, 0.8f);
    // A random shake this large would lose strength with each update, so an unchanged 50 shows
    // that the paused level skipped it.
    world.Level().SetRandomShake(50.0f);
    world.Step(5);
    EXPECT_EQ(world.Level().m_playTime, played);
    EXPECT_EQ(obj->m_updates, 3);
    EXPECT_EQ(world.Level().m_randomShake, 50.0f);
    EXPECT_EQ(world.Level().m_pauseBrightness, 0.8f);
    // Resuming, and even "resuming" a running level, restarts the frame
    // timer at the clock's now.
    for (bool paused : {true, false})
    {
        // The flag is written directly so that SetPause(false) is called once on a paused and once
        // on a running level.
        world.Level().m_paused = paused ? 1 : 0;
        // An old counter value that a restart has to replace. If it stayed, the time spent in the
        // pause would count as one long frame.
        world.App().m_lastFrameCounter = 0;
        world.Level().SetPause(false, 0.5f);
        EXPECT_EQ(world.App().m_lastFrameCounter.load(), WorldFixture::Now());
        EXPECT_EQ(world.Level().m_paused, 0);
    }
}

TEST(LevelUpdate, AnObjectHitToNothingDiesAtTheNextUpdateWithItsScore)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(""));
    ScriptedObject::Spec spec = Labelled("A");
    spec.score = 150;
    ScriptedObject* obj = world.Place(spec, 100, 100);
    obj->m_baseDie = false;
    world.Start();
    const float contact[2] = {0.0f, 0.0f};
    // 500 against 10 hit points ends at exactly 0. Going below could reach -1, which means
    // indestructible.
    obj->TakeDamage(500, contact, 1.0f);
    EXPECT_EQ(obj->m_hitPoints, 0);
    // TakeDamage only lowers the hit points. Death and removal wait for the update pass, so an
    // object can be hit while others still hold pointers to it.
    EXPECT_EQ(obj->m_deaths, 0);
    EXPECT_EQ(world.Level().CountObjects(0), 1);
    world.Step();
    EXPECT_EQ(world.Level().CountObjects(0), 0);
    EXPECT_EQ(world.Level().m_levelScore, 150);
}

// Particles already in the air must not vanish with the object. The emitter is handed to the
// level's effects, where it lives on without making new ones.
TEST(LevelUpdate, KilledWhileSmokingItsEmitterGoesToTheEffectsHolder)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(""));
    ScriptedObject* obj = world.Place(Labelled("A"), 100, 100);
    world.Start();
    const float contact[2] = {0.0f, 0.0f};
    // 6 of 10 hit points are taken: enough to start the smoke, not enough to kill.
    obj->TakeDamage(6, contact, 1.0f);
    CParticleEmitter* smoke = obj->m_pSmoke;
    ASSERT_NE(smoke, nullptr);
    world.Step(20);
    EXPECT_FALSE(smoke->IsEmpty());
    obj->TakeDamage(10, contact, 1.0f);
    world.Step();
    EXPECT_EQ(world.Level().CountObjects(0), 0);
    // The same pointer as before, so the emitter was moved and neither copied nor deleted with the
    // object.
    EXPECT_EQ(world.Level().m_effects.m_emitters, (std::vector<CParticleEmitter*>{smoke}));
    EXPECT_FALSE(smoke->m_emitting);
}

TEST(LevelStart, ActionLinksResolveAndEveryObjectIsInitialisedInListOrder)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(""));
    ScriptedObject::Spec trigger = Labelled("Trigger", SIDE_NEUTRAL, -1);
    // Placed first but in list 2, so its OnInit must come after those of list 0.
    trigger.list = 2;
    world.Place(trigger, 0, 0);
    ScriptedObject* button = world.Place(Labelled("Button"), 0, 0);
    ScriptedObject* gate = world.Place(Labelled("Gate", SIDE_NEUTRAL, -1), 0, 0);
    // The link is by name: the button's action name equals the gate's name. The button stands
    // before the gate in the list, so the link has to work for a target further on.
    button->m_actionName.Assign("G1");
    gate->m_name.Assign("G1");
    world.Start();
    EXPECT_EQ(world.Journal(), (Strings{"Button.OnInit", "Gate.OnInit", "Trigger.OnInit"}));
    EXPECT_EQ(button->m_pActionObject, gate);
    // The link goes both ways, as the gate learns which object is attached to it.
    EXPECT_EQ(gate->m_attached, (std::vector<CWorldObject*>{button}));
    EXPECT_EQ(world.Level().m_finished, 0);
    EXPECT_EQ(world.Level().m_paused, 0);
    // Fading in from black over 2000 ms.
    EXPECT_EQ(g_pGraphicsLayer->m_fadeActive, 1);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDirection, 1);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDuration, 2000.0f);
    world.Level().Finish();
    EXPECT_EQ(world.Level().m_finished, 1);
    // Direction 0 is the fade out, to opaque black and slower than the fade in.
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDirection, 0);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeDuration, 5000.0f);
    EXPECT_EQ(g_pGraphicsLayer->m_fadeColour, 0xFF000000u);
}

TEST(LevelObjects, ThePlayerAndHatchReferencesFollowAddingAndRemoving)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(""));
    CLevel& level = world.Level();
    auto* first = new CVortexHatch();
    auto* second = new CVortexHatch();
    level.AddObject(first, false);
    level.AddObject(second, false);
    // Placing by type id makes the real ship class, unlike the scripted object with type id 0
    // below.
    CWorldObject* ship = world.Place(0, 0, 0);
    EXPECT_EQ(level.m_pHatch, second) << "the latest added is the hatch";
    EXPECT_EQ(level.m_pPlayer, ship);
    // Another class under either type id is neither.
    ScriptedObject::Spec notAShip = Labelled("NotAShip", SIDE_PLAYER);
    notAShip.typeId = 0;
    ScriptedObject::Spec notAHatch = Labelled("NotAHatch", SIDE_NEUTRAL, -1);
    notAHatch.typeId = 20;
    ScriptedObject* fakeShip = world.Place(notAShip, 0, 0);
    ScriptedObject* fakeHatch = world.Place(notAHatch, 0, 0);
    EXPECT_EQ(level.m_pPlayer, ship);
    EXPECT_EQ(level.m_pHatch, second);
    // Removing the two impostors must leave both references alone. Removing the hatch that is
    // referred to clears its reference.
    level.RemoveObject(fakeShip);
    level.RemoveObject(fakeHatch);
    level.RemoveObject(second);
    // The first hatch is still in the list here, but the reference does not fall back to it.
    EXPECT_EQ(level.m_pHatch, nullptr);
    level.RemoveObject(first);
    EXPECT_EQ(level.CountObjects(0), 1);
    // A chain from the ship on: the ship and everything after it.
    world.Place(Labelled("After"), 0, 0);
    // Deleting a chain has to clear the player reference as removing does, or m_pPlayer would
    // point to a deleted ship.
    level.DeleteChain(ship);
    EXPECT_EQ(level.m_pPlayer, nullptr);
    EXPECT_EQ(level.CountObjects(0), 0);
    EXPECT_EQ(level.m_listHeads[0], nullptr);
}

TEST(LevelQueries, HitsNearestAndCountsLookAtListZeroByTheirRules)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(""));
    CLevel& level = world.Level();
    ScriptedObject* neutral = world.Place(Labelled("N", SIDE_NEUTRAL, -1), 100, 100);
    ScriptedObject* enemy = world.Place(Labelled("E", SIDE_ENEMY), 200, 100);
    ScriptedObject* friendly = world.Place(Labelled("F", SIDE_PLAYER), 300, 100);
    ScriptedObject::Spec effect = Labelled("L2", SIDE_ENEMY);
    effect.list = 2;
    world.Place(effect, 400, 100);
    // A neutral object is hit even when it is the excluded one.
    EXPECT_EQ(level.FindObjectHitAt(SIDE_ENEMY, 100, 100, neutral), neutral);
    // The excluded object is passed over when it is an enemy, though a neutral one is not.
    EXPECT_EQ(level.FindObjectHitAt(SIDE_ENEMY, 200, 100, enemy), nullptr);
    EXPECT_EQ(level.FindObjectHitAt(SIDE_ENEMY, 200, 100, nullptr), enemy);
    EXPECT_EQ(level.FindObjectHitAt(SIDE_ENEMY, 300, 100, nullptr), nullptr);
    EXPECT_EQ(level.FindObjectHitAt(SIDE_ENEMY, 400, 100, nullptr), nullptr) << "list 2 is never hit";
    // This query keeps the exclusion for neutral objects too, and it finds the sides other than
    // the one given.
    EXPECT_EQ(level.FindObjectHitAtOtherSide(SIDE_ENEMY, 100, 100, neutral), nullptr);
    EXPECT_EQ(level.FindObjectHitAtOtherSide(SIDE_ENEMY, 100, 100, nullptr), neutral);
    EXPECT_EQ(level.FindObjectHitAtOtherSide(SIDE_ENEMY, 200, 100, nullptr), nullptr);
    EXPECT_EQ(level.FindObjectHitAtOtherSide(SIDE_ENEMY, 300, 100, nullptr), friendly);
    // Radius 16: 16 px off is no hit, 15.9 px off is 15 (truncated).
    EXPECT_EQ(level.FindObjectHitAt(SIDE_ENEMY, 216, 100, nullptr), nullptr);
    EXPECT_EQ(level.FindObjectHitAt(SIDE_ENEMY, 215.9f, 100, nullptr), enemy);

    // Enemies of list 0 with hit points other than -1.
    world.Place(Labelled("Indestructible", SIDE_ENEMY, -1), 500, 100);
    // Only E counts: the enemy in list 2 and the indestructible one are left out.
    EXPECT_EQ(level.CountLiveEnemies(), 1);

    // The nearest: strictly inside the radius and beyond minDistSq; the
    // first of equal distances; hit points -1 never.
    ScriptedObject* near1 = world.Place(Labelled("Near1"), 230, 100);
    ScriptedObject* near2 = world.Place(Labelled("Near2"), 170, 100);
    const float at[2] = {200.0f, 100.0f};
    float d = -1.0f;
    EXPECT_EQ(level.FindNearestObject(SIDE_ENEMY, at, 100.0f, nullptr, &d, 0.0f, false), near1);
    EXPECT_EQ(d, 900.0f);
    // A lower bound of -1 lets in the enemy that stands on the point itself, at squared distance
    // 0. With a bound of 0 it was left out.
    EXPECT_EQ(level.FindNearestObject(SIDE_ENEMY, at, 100.0f, nullptr, &d, -1.0f, false), enemy);
    EXPECT_EQ(d, 0.0f);
    // A radius of 30 does not reach objects exactly 30 px away. In the next check 30.001 does, and
    // with Near1 excluded the other one is found.
    EXPECT_EQ(level.FindNearestObject(SIDE_ENEMY, at, 30.0f, nullptr, nullptr, 0.0f, false), nullptr);
    EXPECT_EQ(level.FindNearestObject(SIDE_ENEMY, at, 30.001f, near1, nullptr, 0.0f, false), near2);
    // N is in reach but has hit points of -1.
    EXPECT_EQ(level.FindNearestObject(SIDE_NEUTRAL, at, 1000.0f, nullptr, nullptr, -1.0f, false), nullptr);
    level.m_tileMap.m_cameraX = 200;
    EXPECT_EQ(level.FindNearestObject(SIDE_ENEMY, at, 100.0f, nullptr, nullptr, 0.0f, true), near1)
        << "the enemy at x 200 is on the screen's edge";
    level.m_tileMap.m_cameraX = 0;

    struct Edge
    {
        float x, y;
        // On the screen means strictly inside: x between 0 and 800 and y between 0 and 600, with
        // the edges themselves outside.
        bool on;
    } edges[] = {{0, 300, false}, {0.5f, 300, true}, {799.9f, 300, true}, {800, 300, false},
                 {400, 0, false},  {400, 599, true},  {400, 600, false}};
    for (const Edge& e : edges)
    {
        enemy->m_x = e.x;
        enemy->m_y = e.y;
        EXPECT_EQ(level.IsOnScreen(enemy), e.on) << e.x << ", " << e.y;
    }
    // Without a player the distance is the largest float, so a test for "nearer than" fails
    // without a separate null check.
    EXPECT_EQ(level.DistanceToPlayer(enemy), FLT_MAX);
    EXPECT_EQ(level.DistanceSqToPlayer(enemy), FLT_MAX);
    world.Place(0, 403, 604);
    // The last edge case left the enemy at (400, 600), so the ship is 3 px across and 4 px down
    // from it, which makes 5.
    EXPECT_EQ(level.DistanceToPlayer(enemy), 5.0f);
    EXPECT_EQ(level.DistanceSqToPlayer(enemy), 25.0f);
}

// Contact works in both directions. A neutral object gives the ship a push without damage, an
// enemy gives damage and a stronger push, and either of them takes a hit of 5 in return.
TEST(LevelContact, ThePlayerIsPushedByFixturesAndHurtByEnemiesAndBothAreHit)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(""));
    ScriptedShip* ship = PlaceScriptedShip(world, 100, 100);
    ScriptedObject* wall = world.Place(Labelled("Wall", SIDE_NEUTRAL, -1), 120, 100);
    ScriptedObject* enemy = world.Place(Labelled("Enemy"), 100, 130);
    ScriptedObject* far = world.Place(Labelled("Far"), 500, 500);
    // The wall's own test, which writes a contact point of its choosing.
    wall->m_hitTest = [](ScriptedObject&, float, float, int32_t, float contactOut[2], CWorldObject*) {
        contactOut[0] = 7.0f;
        contactOut[1] = 8.0f;
        return true;
    };
    world.Start();
    ship->m_hitPoints = 200;
    world.Step();
    // The entries follow the list, so the wall comes before the enemy.
    ASSERT_EQ(ship->m_damage.size(), 2u);
    EXPECT_EQ(ship->m_damage[0].amount, 0);
    EXPECT_EQ(ship->m_damage[0].contact[0], 7.0f);
    EXPECT_EQ(ship->m_damage[0].contact[1], 8.0f);
    EXPECT_EQ(ship->m_damage[0].force, 0.1f);
    EXPECT_EQ(ship->m_damage[1].amount, 50);
    EXPECT_EQ(ship->m_damage[1].contact[0], 100.0f) << "the base test's contact: the enemy's centre";
    EXPECT_EQ(ship->m_damage[1].contact[1], 130.0f);
    EXPECT_EQ(ship->m_damage[1].force, 2.0f);
    for (ScriptedObject* obj : {wall, enemy})
    {
        ASSERT_EQ(obj->m_damage.size(), 1u);
        EXPECT_EQ(obj->m_damage[0].amount, 5);
        EXPECT_EQ(obj->m_damage[0].force, 2.0f);
    }
    // 10 less 5. The ship's own hit points go from 200 to 150, as the wall took nothing.
    EXPECT_EQ(enemy->m_hitPoints, 5);
    EXPECT_TRUE(far->m_damage.empty());
    EXPECT_EQ(ship->m_hitPoints, 150);
    // While the ship's hit points are -1 there is no contact at all.
    ship->m_hitPoints = -1;
    // Both still overlap the ship, so it is the -1 alone that keeps the counts where they were.
    world.Step();
    EXPECT_EQ(ship->m_damage.size(), 2u);
    EXPECT_EQ(enemy->m_damage.size(), 1u);
}

TEST(LevelContact, AFlierIsPushedOffItsOwnSideOnly)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(""));
    ScriptedObject* flier = world.Place(Labelled("Flier"), 100, 100);
    ScriptedObject* mate = world.Place(Labelled("Mate"), 110, 100);
    ScriptedObject* other = world.Place(Labelled("Other", SIDE_NEUTRAL, -1), 90, 100);
    // Called directly, without a step. Only the flier that is passed in gets the push, with no
    // damage and with the mate's centre as contact; the mate would have to be passed in a call of
    // its own.
    world.Level().PushApartSameSide(flier);
    ASSERT_EQ(flier->m_damage.size(), 1u);
    EXPECT_EQ(flier->m_damage[0].amount, 0);
    EXPECT_EQ(flier->m_damage[0].contact[0], 110.0f);
    EXPECT_EQ(flier->m_damage[0].force, 0.1f);
    EXPECT_TRUE(mate->m_damage.empty());
    EXPECT_TRUE(other->m_damage.empty());
}

TEST(LevelCamera, TheCameraFollowsTheShipWithinTheMap)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(OpenMap(40, 12)));
    ScriptedShip* ship = PlaceScriptedShip(world, 1000.0f, 500.0f);
    // Moves the ship within its update. The camera value below includes that move, so the camera
    // is set after the objects have been updated.
    ship->m_onUpdate = [](ScriptedShip& self) { self.m_x = self.m_x + 100.25f; };
    world.Start();
    world.Step();
    EXPECT_EQ(world.Level().m_tileMap.m_cameraX, 700); // trunc(1100.25 - 400)
    EXPECT_EQ(world.Level().m_tileMap.m_cameraY, 168); // 200, clamped to 12 x 64 - 600
    world.Step(20);
    // The ship is far beyond the map by now, and the camera stops at 40 x 64 - 800.
    EXPECT_EQ(world.Level().m_tileMap.m_cameraX, 1760);
}

TEST(LevelCamera, WithoutAPlayerTheCameraStaysWhereTheFilePutIt)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(OpenMap(40, 12, 640, 128)));
    world.Start();
    // A value that the step must overwrite: without a player the camera is set from the file's
    // position on each update, not left as it was.
    world.Level().m_tileMap.m_cameraX = 5;
    world.Step();
    EXPECT_EQ(world.Level().m_tileMap.m_cameraX, 640);
    EXPECT_EQ(world.Level().m_tileMap.m_cameraY, 128);
    // A map smaller than the screen shows from a negative offset.
    ASSERT_TRUE(world.Load(OpenMap(10, 8)));
    world.Step();
    // Both limits conflict on a map this small, and the one for the right and bottom edges wins:
    // 640 - 800 and 512 - 600.
    EXPECT_EQ(world.Level().m_tileMap.m_cameraX, -160);
    EXPECT_EQ(world.Level().m_tileMap.m_cameraY, -88);
}

TEST(LevelCamera, ShakesActAfterTheClampAndDieAway)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(OpenMap(40, 12, 100, 100)));
    CLevel& level = world.Level();
    world.Start();
    // The oscillating shake: trunc(100 + sin(10) x 10 x 0.5) = 97, and the
    // amplitude 0.4 % less a millisecond.
    level.SetShake(10.0f, 0.0f);
    world.Step();
    EXPECT_EQ(level.m_tileMap.m_cameraX, 97);
    EXPECT_EQ(level.m_tileMap.m_cameraY, 100);
    // One step of 10 ms takes 4 % off 10. The offset above was made with the full 10, so this
    // shake is applied first and reduced afterwards.
    EXPECT_FLOAT_EQ(level.m_shakeX, 9.6f);
    // Switched off so that the next camera values show the random shake alone.
    level.SetShake(0.0f, 0.0f);

    // The random shake: decayed first, then the offset at the angle of the
    // first rand() after seeding with 1 (41: -0.459 x 2 pi).
    level.SetRandomShake(2.0f);
    // Seeded right before the step, so that the shake gets the first number of the sequence.
    GameSeedRand(1);
    world.Step();
    EXPECT_FLOAT_EQ(level.m_randomShake, 1.96f);
    // The angle is about -2.88. Its sine, -0.25, times 1.96 moves x to 99.5, and its cosine,
    // -0.97, moves y to 98.1; both are then truncated.
    EXPECT_EQ(level.m_tileMap.m_cameraX, 99);
    EXPECT_EQ(level.m_tileMap.m_cameraY, 98);
    // At 1.0 or less it does nothing and keeps its value.
    level.SetRandomShake(1.0f);
    world.Step();
    EXPECT_EQ(level.m_randomShake, 1.0f);
    EXPECT_EQ(level.m_tileMap.m_cameraX, 100);
    EXPECT_EQ(level.m_tileMap.m_cameraY, 100);

    // Past the clamp: a shake at the map's edge shows beyond it.
    level.m_fileCameraX = 0;
    level.SetShake(-10.0f, 0.0f);
    world.Step();
    // The sum is -2.72. Truncation goes towards zero and gives -2, where rounding down would give
    // -3.
    EXPECT_EQ(level.m_tileMap.m_cameraX, -2); // trunc(0 + sin(-10) x -10 x 0.5)
}
