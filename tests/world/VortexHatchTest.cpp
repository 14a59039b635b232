// The hatch's fall, rope and rests, and the hole that swallows it and
// finishes the level.

#include "tests/world/FixtureTestSupport.h"
#include "world/EgyptianGate.h"
#include "world/EgyptianGateButton.h"
#include "world/Hud.h"
#include "world/VortexHatch.h"
#include "world/VortexHole.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Far from the hatch, so it neither attaches nor pulls.
constexpr float FarX = 2200.0f;
constexpr float FarY = 300.0f;

// Velocities are in pixels per 30 ms. The first frame adds 0.54; the second keeps 94 % of that (30
// ms at 0.2 %), 0.5076, and adds 0.54 to give 1.0476. The position moves by the new velocity, not
// the old one.
TEST(VortexHatch, FallsFromRestAtThePixelsPer30MsRates)
{
    FixtureWorld play;
    play.PlaceShip(FarX, FarY);
    auto* hatch = play.Place<CVortexHatch>(20, 500.0f, 300.0f);
    play.Start();
    play.Frame(hatch, 30.0f);
    EXPECT_FLOAT_EQ(hatch->m_y, 300.54f);
    EXPECT_FLOAT_EQ(hatch->m_velocityY, 0.54f);
    play.Frame(hatch, 30.0f);
    EXPECT_FLOAT_EQ(hatch->m_velocityY, 1.0476f) << "damped 0.2 % a ms, then accelerated";
    EXPECT_FLOAT_EQ(hatch->m_y, 300.54f + 1.0476f);
    EXPECT_EQ(hatch->m_x, 500.0f);
}

// The rope length is 83 px and is itself out of reach. The frame that looks counts towards the
// cooldown: 1980 ms of waiting plus its 10 ms make 1990, still too early, while 1990 plus 10 make
// the full 2000.
TEST(VortexHatch, AttachesBelowTheRopeLengthAfterItsCooldownToALiveShip)
{
    struct Case
    {
        float distance;
        bool dropped;    // just now, 2000 ms of cooldown
        float waitedMs;  // in updates of 10 ms before the one that looks
        bool shipDead;   // hit points -1
        bool attaches;
    } cases[] = {
        {82.9f, false, 0.0f, false, true},   {83.0f, false, 0.0f, false, false},
        {40.0f, true, 1980.0f, false, false}, {40.0f, true, 1990.0f, false, true},
        {40.0f, false, 0.0f, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "distance " << c.distance << " waited " << c.waitedMs);
        FixtureWorld play;
        play.PlaceShip(1000.0f, 300.0f);
        auto* hatch = play.Place<CVortexHatch>(20, 1000.0f, 300.0f + c.distance);
        play.Start();
        if (c.dropped)
            hatch->Drop();
        for (float t = 0.0f; t < c.waitedMs; t += 10.0f)
        {
            hatch->m_y = 300.0f + c.distance; // held in place
            play.Frame(hatch, 10.0f);
            ASSERT_FALSE(hatch->m_attached) << "at " << t;
        }
        hatch->m_y = 300.0f + c.distance;
        if (c.shipDead)
            play.ship->m_hitPoints = -1;
        play.Frame(hatch, 10.0f);
        EXPECT_EQ(hatch->m_attached != 0, c.attaches);
        EXPECT_EQ(play.ship->m_pHatch == hatch, c.attaches);
    }
}

// At 100 px the rope is taut and turns the fall of 0.54 into 0.54 - 3 = -2.46, upwards, while the
// ship is drawn down. At exactly 83 px it is slack, so gravity alone is left. The hatch hangs
// straight below, so nothing acts sideways.
TEST(VortexHatch, ATautRopePullsTheHatchAndDragsTheShipASlackOneDoesNot)
{
    struct Case
    {
        float below; // the hatch under the ship
        float accelerationY;
        float shipVelocityY; // added in one 35 ms update
    } cases[] = {{100.0f, -2.46f, 1.0f}, {83.0f, 0.54f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.below);
        FixtureWorld play;
        play.PlaceShip(1000.0f, 300.0f);
        auto* hatch = play.Place<CVortexHatch>(20, 1000.0f, 300.0f + c.below);
        play.Start();
        // Called directly because at 100 px the hatch would not attach by itself.
        hatch->Attach();
        ASSERT_TRUE(hatch->m_attached);
        // Cleared so that the velocity read after the frame is just what the rope added.
        play.ship->m_velocityX = play.ship->m_velocityY = 0.0f;
        play.Frame(hatch, 35.0f);
        EXPECT_FLOAT_EQ(hatch->m_accelerationX, 0.0f);
        EXPECT_FLOAT_EQ(hatch->m_accelerationY, c.accelerationY);
        EXPECT_FLOAT_EQ(play.ship->m_velocityY, c.shipVelocityY);
        EXPECT_FLOAT_EQ(play.ship->m_velocityX, 0.0f);
    }
}

TEST(VortexHatch, RestsOnTilesAndOnAnythingNotThePlayersButFallsThroughThePlayers)
{
    enum Under
    {
        Tile,
        Button,
        ClosedGate,
        PlayerSide,
        Nothing,
    };
    struct Case
    {
        Under under;
        bool rests;
    } cases[] = {{Tile, true}, {Button, true}, {ClosedGate, true}, {PlayerSide, false}, {Nothing, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.under);
        FixtureWorld play;
        play.PlaceShip(FarX, FarY);
        // The floor row starts at y 1216; the ground probes lie 20 px down.
        const float y = c.under == Tile ? 1200.0f : 600.0f;
        // From 1200 the probes reach y 1220, inside the floor row; from 600 they reach 620, where
        // nothing but the object placed below can hold the hatch.
        auto* hatch = play.Place<CVortexHatch>(20, 1000.0f, y);
        if (c.under == Button)
            play.Place<CEgyptianGateButton>(3, 1030.0f, y + 25.0f);
        if (c.under == ClosedGate)
            play.Place<CEgyptianGate>(2, 1010.0f, y + 15.0f);
        if (c.under == PlayerSide)
        {
            // Centred at the depth of the ground probes and 30 px in radius, so it is not a miss
            // but its side that lets the hatch fall through.
            ScriptedObject::Spec spec;
            spec.side = SIDE_PLAYER;
            spec.radius = 30;
            play.world.Place(spec, 1000.0f, y + 20.0f);
        }
        play.Start();
        hatch->m_velocityY = 1.0f; // falling
        play.Frame(hatch, 10.0f);
        if (c.rests)
        {
            EXPECT_EQ(hatch->m_velocityY, 0.0f);
            // In the tile case the probes are 4 px inside the floor and the hatch stays there: a
            // landing stops it but does not lift it to the surface.
            EXPECT_EQ(hatch->m_y, y);
        }
        else
            EXPECT_GT(hatch->m_y, y);
    }
}

TEST(VortexHatch, TheLandingSoundPlaysOnceNotWhileResting)
{
    FixtureWorld play;
    play.PlaceShip(FarX, FarY);
    auto* hatch = play.Place<CVortexHatch>(20, 1000.0f, 1100.0f);
    play.Start();
    // The floor is reached after a fall of 96 px, and the 3000 ms leave many frames of rest in
    // which a second sound would be counted.
    PlayCounter landing(play.world, hatch->m_pLandingSound);
    for (int i = 0; i < 300; ++i)
        play.Frame(hatch, 10.0f);
    EXPECT_EQ(landing.Plays(), 1);
    EXPECT_EQ(hatch->m_velocityY, 0.0f);
    EXPECT_GE(hatch->m_y + 20.0f, 1216.0f) << "on the floor";
    EXPECT_LT(hatch->m_y + 20.0f, 1240.0f);
}

TEST(VortexHatch, BouncesOffAWallOnlyMovingIntoIt)
{
    // A wall column at cells 20 (x 1280-1343).
    std::string source = "tile B Eg_TileBlock\nmap\n";
    // Twenty rows of 40 cells with the block at index 20, whose left edge is 20 x 64 = 1280.
    for (int row = 0; row < 20; ++row)
        source += std::string(20, '.') + "B" + std::string(19, '.') + "\n";
    source += "end\n";
    // From x 1250 the wall begins 30 px to the right, from 1380 it ends 37 px to the left. The
    // velocity is turned just when it points at the wall; turned regardless, a hatch still
    // touching it would be sent back in by the next frame.
    struct Case
    {
        float x;
        float velocityX;
        float after;
    } cases[] = {
        {1250.0f, 2.0f, -2.0f},   // right probe in the wall, moving right
        {1250.0f, -2.0f, -2.0f},  // moving away
        {1380.0f, -2.0f, 2.0f},   // left probe in the wall, moving left
        {1380.0f, 2.0f, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.velocityX);
        FixtureWorld play(source);
        play.PlaceShip(FarX, FarY);
        auto* hatch = play.Place<CVortexHatch>(20, c.x, 500.0f);
        play.Start();
        hatch->m_velocityX = c.velocityX;
        // A frame of no time: the reflection alone.
        play.Frame(hatch, 0.0f);
        EXPECT_EQ(hatch->m_velocityX, c.after);
    }
}

TEST(VortexHatch, TheShipNeverTouchesItsHatchButShotsDo)
{
    FixtureWorld play;
    play.PlaceShip(FarX, FarY);
    auto* hatch = play.Place<CVortexHatch>(20, 1000.0f, 500.0f);
    play.Start();
    float contact[2] = {};
    EXPECT_FALSE(hatch->HitTest(1000.0f, 510.0f, 16, contact, play.ship));
    EXPECT_TRUE(hatch->HitTest(1000.0f, 510.0f, 16, contact, nullptr));
    EXPECT_EQ(play.Level().FindObjectHitAt(SIDE_ENEMY, 963.0f, 532.0f, nullptr), hatch) << "corner, inclusive";
    EXPECT_EQ(play.Level().FindObjectHitAt(SIDE_ENEMY, 962.0f, 532.0f, nullptr), nullptr);
    hatch->TakeDamage(50, contact, 1.0f);
    EXPECT_EQ(hatch->m_hitPoints, -1);
}

// --- the hole -----------------------------------------------------------------

class HoleWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        play.PlaceShip(FarX, FarY);
        hole = play.Place<CVortexHole>(19, 1000.0f, 600.0f);
        hatch = play.Place<CVortexHatch>(20, 400.0f, 300.0f);
        play.Start();
    }

    FixtureWorld play;
    CVortexHole* hole = nullptr;
    CVortexHatch* hatch = nullptr;
};

TEST_F(HoleWorld, ClosesOnAHatchBelow40PxNotAt40)
{
    hatch->m_x = 1000.0f;
    hatch->m_y = 640.0f;
    play.Frame(hole, 10.0f);
    EXPECT_FALSE(hole->m_closed);
    hatch->m_y = 639.99f;
    play.Frame(hole, 10.0f);
    EXPECT_TRUE(hole->m_closed);
}

TEST_F(HoleWorld, SwallowsTheCarriedHatchAndFinishesTheLevelOnce3000MsLater)
{
    hatch->Attach();
    ASSERT_EQ(play.ship->m_pHatch, hatch);
    hatch->m_x = 1010.0f;
    hatch->m_y = 620.0f;
    play.Frame(hole, 10.0f);
    ASSERT_TRUE(hole->m_closed);
    EXPECT_EQ(play.ship->m_pHatch, nullptr) << "dropped";
    EXPECT_FALSE(hatch->m_attached);
    EXPECT_EQ(hatch->m_hitPoints, 0);
    EXPECT_STREQ(g_pHud->m_centreMessage.CStr(), " Level Completed! ");

    // Counts lists 0 and 2 together, because an explosion would go into list 2: the sum has to
    // drop by the hatch, with nothing taking its place.
    const int objects = play.Level().CountObjects(0) + play.Level().CountObjects(2);
    play.Level().Update();
    EXPECT_FALSE(play.Contains(hatch)) << "removed";
    EXPECT_EQ(play.Level().m_pHatch, nullptr);
    EXPECT_EQ(play.Level().CountObjects(0) + play.Level().CountObjects(2), objects - 1) << "no explosion";

    // The level update ran the hole's timer for 10 ms already.
    for (int i = 0; i < 298; ++i)
        play.Frame(hole, 10.0f);
    // The frame that closed the hole does not count: 10 ms from the level update and 298 x 10 make
    // 2990, and the next frame completes the 3000.
    EXPECT_FALSE(play.Level().m_finished);
    play.Frame(hole, 10.0f);
    EXPECT_TRUE(play.Level().m_finished);
    // Reset by hand, so a timer that fired again would show in the 2000 ms that follow.
    play.Level().m_finished = 0;
    for (int i = 0; i < 200; ++i)
        play.Frame(hole, 10.0f);
    EXPECT_FALSE(play.Level().m_finished) << "once";
}

TEST(VortexHole, ALevelWithoutItsHatchKeepsASecondHoleOpen)
{
    // The second hole comes after the hatch in the list: it looks for the
    // hatch right after the level has removed it.
    FixtureWorld play;
    play.PlaceShip(FarX, FarY);
    auto* hole = play.Place<CVortexHole>(19, 1000.0f, 600.0f);
    // Both holes lie 10 px from the hatch, so distance alone would close either; the first one is
    // updated earlier and takes it.
    auto* hatch = play.Place<CVortexHatch>(20, 1000.0f, 610.0f);
    auto* second = play.Place<CVortexHole>(19, 1000.0f, 620.0f);
    play.Start();
    play.world.App().m_frameTime = 10.0f;
    play.Level().Update();
    ASSERT_TRUE(hole->m_closed);
    EXPECT_FALSE(second->m_closed) << "the hatch was the first hole's";
    play.Level().Update();
    EXPECT_FALSE(play.Contains(hatch));
    ASSERT_EQ(play.Level().m_pHatch, nullptr);
    for (int i = 0; i < 100; ++i)
        play.Level().Update();
    EXPECT_FALSE(second->m_closed);
}

TEST(VortexHole, NeverClosesInALevelWithoutAHatch)
{
    FixtureWorld play;
    play.PlaceShip(FarX, FarY);
    auto* lone = play.Place<CVortexHole>(19, 1000.0f, 600.0f);
    play.Start();
    for (int i = 0; i < 100; ++i)
        play.Frame(lone, 10.0f);
    EXPECT_FALSE(lone->m_closed);
}

TEST_F(HoleWorld, PushesTheShipOffItsBoxWithoutHarm)
{
    float contact[2] = {};
    // The box is 128 x 20 below (x, y); the ship's first probe is x + r.
    EXPECT_TRUE(hole->HitTest(1050.0f, 590.0f, 16, contact, play.ship)) << "(x, y + r) reaches the top";
    // The box spans x 936 to 1064 and y 600 to 620. The probe at x + r is (1066, 590), outside, so
    // the contact is reported at the one below the ship, (1050, 606).
    EXPECT_EQ(contact[0], 1050.0f);
    EXPECT_EQ(contact[1], 606.0f);
    // 583 + 16 = 599, one pixel above the box.
    EXPECT_FALSE(hole->HitTest(1050.0f, 583.0f, 16, contact, play.ship));
    EXPECT_TRUE(hole->HitTest(1064.0f, 620.0f, 0, nullptr, nullptr)) << "corner, inclusive";
    EXPECT_FALSE(hole->HitTest(1065.0f, 620.0f, 0, nullptr, nullptr));
}
} // namespace
