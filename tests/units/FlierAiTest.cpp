// The flier's AI on the world fixture: waking, closing in, breaking away
// and losing the target as one table of frames; the evade timer; the route
// that loops and the return to it; the chase path; a flier without a
// route.

#include "tests/units/FlierWorld.h"
#include "units/SpaceMinesShip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
// Checks the flier's decisions frame by frame in a small world holding one ship and one flier. A
// test places both, starts the world, then overwrites the state, timers or waypoint and runs
// Think, so that the frame begins from a known situation. The results are read from the flier's
// fields: its state, damage, waypoint, planned path, angle and thrust. Distances are in pixels and
// frame lengths in milliseconds, with 16 as the length when none is given.
constexpr float Pi = 3.14159265f;
constexpr float FlierX = 1280.0f;
constexpr float FlierY = 640.0f;

// One row of the table: the situation written into the flier before a single frame, and the state
// and damage it must hold afterwards.
struct AiCase
{
    const char* what;
    int32_t state;     // before the frame
    uint32_t damage;   // taken before the frame
    // Measured in radians; pi / 2 puts the ship on the side of growing x and pi puts it directly
    // behind.
    float bearing;     // of the ship from the flier's heading (0: straight down)
    float distance;    // px
    bool minesShip;    // a CSpaceMinesShip in place of the base tuning
    int32_t expectedState;
    uint32_t expectedDamage;
};

// Base tuning: calm search 300, provoke 150, view 0.4 pi, close 220,
// evade damage 10.
const AiCase AiCases[] = {
    {"hit from behind: a chase though the ship is outside cone and provoke radius", CFlier::Patrol, 1, Pi, 250.0f,
     false, CFlier::Chase, 1},
    {"hit with no target on screen: chase and back to return in one frame", CFlier::Patrol, 1, Pi, 350.0f, false,
     CFlier::Return, 0},
    {"just outside the cone, inside the provoke radius: wakes, and is close", CFlier::Patrol, 0, 0.45f * Pi, 140.0f,
     false, CFlier::Close, 0},
    {"just outside the cone and the provoke radius: patrols on", CFlier::Patrol, 0, 0.45f * Pi, 250.0f, false,
     CFlier::Patrol, 0},
    {"inside the cone near the calm radius: chases", CFlier::Patrol, 0, 0.35f * Pi, 290.0f, false, CFlier::Chase, 0},
    {"inside the cone beyond the calm radius: unseen", CFlier::Patrol, 0, 0.0f, 310.0f, false, CFlier::Patrol, 0},
    {"returning and seeing the ship: chases", CFlier::Return, 0, 0.0f, 290.0f, false, CFlier::Chase, 0},
    {"chasing into the close radius", CFlier::Chase, 0, 0.0f, 200.0f, false, CFlier::Close, 0},
    {"close, the ship beyond the close radius: chases", CFlier::Close, 0, 0.0f, 230.0f, false, CFlier::Chase, 0},
    {"the evade damage exactly: no evasion", CFlier::Chase, 10, 0.0f, 250.0f, false, CFlier::Chase, 10},
    {"one point more: evades", CFlier::Chase, 11, 0.0f, 250.0f, false, CFlier::Evade, 0},
    {"close and hurt: evades", CFlier::Close, 11, 0.0f, 150.0f, false, CFlier::Evade, 0},
    {"chasing, the target gone: returns", CFlier::Chase, 5, 0.0f, 100001.0f, false, CFlier::Return, 0},
    {"mines ship: a ship straight ahead 100 px away is never seen", CFlier::Patrol, 0, 0.0f, 100.0f, true,
     CFlier::Patrol, 0},
};

// A frame can pass through more than one state, so a row names the state it ends in. Damage is
// kept while the flier chases and is cleared when it evades or goes back to its route.
TEST(FlierAi, OneFrameOfStateChangesForEachSituation)
{
    for (const AiCase& c : AiCases)
    {
        SCOPED_TRACE(c.what);
        FlierWorld play;
        // Sine goes with x and cosine with y because bearing 0 points straight down. A bearing of
        // 0.45 pi at 140 px puts the ship about 138 px to the side and 22 px below.
        const float shipX = FlierX + c.distance * std::sin(c.bearing);
        const float shipY = FlierY + c.distance * std::cos(c.bearing);
        play.PlaceShip(shipX, shipY);
        // The base flier gets a route with one waypoint 400 px straight below it; the mines ship
        // is placed without a route. The cast gives both branches the same pointer type.
        CFlier* flier = c.minesShip ? static_cast<CFlier*>(play.PlaceFlier<CSpaceMinesShip>(FlierX, FlierY))
                                    : play.PlaceFlier(FlierX, FlierY, {{FlierX, FlierY + 400.0f}});
        play.Start();
        flier->m_aiState = c.state;
        flier->m_damageTaken = c.damage;
        play.Think(*flier);
        EXPECT_EQ(flier->m_aiState, c.expectedState);
        EXPECT_EQ(flier->m_damageTaken, c.expectedDamage);
        if (c.expectedState == CFlier::Evade)
        {
            // The timer starts between 100 and 399, and the same frame takes 16 off it, which
            // leaves 84 to 383.
            EXPECT_GE(flier->m_evadeTimer, 100 - 16) << "rand() % 300 + 100, counted down once";
            EXPECT_LT(flier->m_evadeTimer, 400 - 16);
        }
    }
}

// The ship is 250 px straight ahead, inside the search radius of 300 but beyond the close radius
// of 220, so the flier leaves the evasion into a chase.
TEST(FlierAi, AnEvasionEndsInTheFrameAfterItsTimerRunsOutEvenBelowZero)
{
    FlierWorld play;
    play.PlaceShip(FlierX, FlierY + 250.0f);
    CFlier* flier = play.PlaceFlier(FlierX, FlierY);
    play.Start();
    flier->m_aiState = CFlier::Evade;
    // The first frame takes 16 from 5 and leaves -11 without changing the state; the next frame
    // finds the timer run out and ends the evasion.
    flier->m_evadeTimer = 5;
    play.Think(*flier, 16.0f);
    EXPECT_EQ(flier->m_aiState, CFlier::Evade);
    EXPECT_EQ(flier->m_evadeTimer, -11) << "a step past 0 stays below 0";
    play.Think(*flier, 16.0f);
    EXPECT_EQ(flier->m_aiState, CFlier::Chase);
}

TEST(FlierAi, AnEvadingFlierTurnsAwayFromTheShipUnderThrust)
{
    FlierWorld play;
    // The ship a quarter turn to the left of the heading (bearing pi / 2).
    play.PlaceShip(FlierX + 250.0f, FlierY);
    CFlier* flier = play.PlaceFlier(FlierX, FlierY);
    play.Start();
    flier->m_aiState = CFlier::Evade;
    // Far longer than the frame, so the flier is sure to be evading throughout.
    flier->m_evadeTimer = 1000;
    play.Think(*flier, 10.0f);
    // The turn is the bearing times the frame length times 0.004, with the sign reversed: about
    // -0.063 radians for a bearing of pi / 2 over 10 ms.
    EXPECT_FLOAT_EQ(flier->m_angle, -Pi / 2.0f * 10.0f * 0.004f);
    EXPECT_FLOAT_EQ(flier->m_thrustSpeed, 0.004f);
}

TEST(FlierAi, TheRouteLoopsAndAReturnEndsNearItsFirstWaypoint)
{
    FlierWorld play;
    // Far away from the flier, so that the ship does not wake it and only the route matters.
    play.PlaceShip(200.0f, 200.0f);
    const Route route = {{1000.0f, 640.0f}, {1280.0f, 400.0f}, {1280.0f, 640.0f}};
    CFlier* flier = play.PlaceFlier(1280.0f, 600.0f, route);
    play.Start();
    ASSERT_EQ(flier->m_pCurrentWaypoint, flier->m_patrolList.GetHead()) << "OnInit heads for the first";

    // The last waypoint is made the target while the flier is 40 px above it, near enough to count
    // as reached.
    flier->m_pCurrentWaypoint = flier->m_patrolList.GetTail();
    play.Think(*flier);
    EXPECT_EQ(flier->m_pCurrentWaypoint, flier->m_patrolList.GetHead()) << "40 px from the last: the first again";
    EXPECT_EQ(flier->m_thrustSpeed, 0.0f) << "no thrust at a reached waypoint";

    // The frame that reaches a waypoint only switches to the next one, so a second frame is needed
    // to see thrust again.
    play.Think(*flier);
    EXPECT_GT(flier->m_thrustSpeed, 0.0f) << "the first is 280 px away";

    // Returning 100 px from the first waypoint: patrolling again.
    flier->m_x = 1100.0f;
    flier->m_y = 640.0f;
    flier->m_aiState = CFlier::Return;
    flier->m_damageTaken = 3;
    // The return begins without a waypoint. Being near the first one is enough to resume the
    // patrol, and the damage is cleared with it.
    flier->m_pCurrentWaypoint = nullptr;
    play.Think(*flier);
    EXPECT_EQ(flier->m_aiState, CFlier::Patrol);
    EXPECT_EQ(flier->m_damageTaken, 0u);
}

// Cells are 64 px wide, so the centre of cell 20 is 20 * 64 + 32 = 1312. A path starts with the
// cell after the flier's own and ends at the centre of the goal's cell, not at the goal itself.
TEST(FlierAi, ReturnAndChasePathsRunThroughCellCentres)
{
    FlierWorld play;
    play.PlaceShip(1300.0f, 330.0f); // cell (20, 5)
    CFlier* flier = play.PlaceFlier(1290.0f, 650.0f, {{1600.0f, 650.0f}}); // cell (20, 10); route at (25, 10)
    play.Start();

    flier->m_aiState = CFlier::Return;
    flier->m_pCurrentWaypoint = nullptr;
    play.Think(*flier);
    EXPECT_EQ(RouteOf(flier->m_plannedList),
              (Route{{1376, 672}, {1440, 672}, {1504, 672}, {1568, 672}, {1632, 672}}));
    EXPECT_EQ(flier->m_pCurrentWaypoint, flier->m_plannedList.GetHead());

    flier->m_aiState = CFlier::Chase;
    // A timer of 0 lets the chase plan its path in this frame, which then sets the timer to 250.
    flier->m_replanTimer = 0.0f;
    play.Think(*flier);
    const Route chase = {{1312, 608}, {1312, 544}, {1312, 480}, {1312, 416}, {1312, 352}};
    EXPECT_EQ(RouteOf(flier->m_plannedList), chase);
    EXPECT_EQ(flier->m_replanTimer, 250.0f);

    // The ship moves to cell 25, but 16 ms leave 234 on the timer, so the path still ends at the
    // ship's old cell.
    play.ship->m_x = 1600.0f;
    play.Think(*flier, 16.0f);
    EXPECT_EQ(flier->m_replanTimer, 234.0f) << "the path is kept until the timer has run out";
    EXPECT_EQ(RouteOf(flier->m_plannedList).back(), chase.back());
}

// With no waypoint to go back to, a return turns into a patrol within the same frame and still
// clears the damage.
TEST(FlierAi, AFlierWithoutARouteDriftsAndIsBackOnItAtOnce)
{
    FlierWorld play;
    play.PlaceShip(200.0f, 200.0f);
    CFlier* flier = play.PlaceFlier(FlierX, FlierY);
    play.Start();
    EXPECT_EQ(flier->m_pCurrentWaypoint, nullptr);

    flier->m_aiState = CFlier::Return;
    flier->m_damageTaken = 2;
    play.Think(*flier);
    EXPECT_EQ(flier->m_aiState, CFlier::Patrol);
    EXPECT_EQ(flier->m_pCurrentWaypoint, nullptr);
    EXPECT_EQ(flier->m_plannedList.GetHead(), nullptr) << "nothing to plan toward";

    flier->m_angle = 1.0f;
    play.Frame(*flier);
    EXPECT_EQ(flier->m_angle, 1.0f) << "no steering";
    EXPECT_EQ(flier->m_thrustSpeed, 0.0f) << "no thrust";
}

// The distances lie on either side of the limits. Three quarters of the close radius of 220 is
// 165, so at 170 px the flier does not brake and at 160 px it does. The patrolling flier is 310 px
// away, beyond its search radius of 300, so it does not wake during the frame.
TEST(FlierAi, StatesTwoAndFourFireAndStateFourBrakesNearTheShip)
{
    struct Case
    {
        const char* what;
        int32_t state;
        float distance;
        int fires;
        bool brakes;
    } cases[] = {
        {"chase inside the fire range", CFlier::Chase, 250.0f, 1, false},
        {"chase outside the fire range", CFlier::Chase, 305.0f, 0, false},
        {"close, beyond three quarters of the close radius", CFlier::Close, 170.0f, 1, false},
        {"close, within three quarters of the close radius", CFlier::Close, 160.0f, 1, true},
        {"patrol never fires", CFlier::Patrol, 310.0f, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FlierWorld play;
        play.PlaceShip(FlierX, FlierY + c.distance);
        CFlier* flier = play.PlaceFlier(FlierX, FlierY);
        auto* gun = new CountingGun();
        flier->m_pGun = gun;
        play.Start();
        flier->m_aiState = c.state;
        // Time left on the timer keeps the 10 ms frame from planning a new path.
        flier->m_replanTimer = 100.0f;
        play.Think(*flier, 10.0f);
        EXPECT_EQ(gun->m_fires, c.fires);
        // Braking shows as a negative thrust speed after the frame.
        EXPECT_EQ(flier->m_thrustSpeed < 0.0f, c.brakes) << flier->m_thrustSpeed;
    }
}
} // namespace
