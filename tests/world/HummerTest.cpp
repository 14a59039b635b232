// Crushers: the cycle, the slam that kills, the switch, the impact's shake
// and dust.

#include "tests/world/FixtureTestSupport.h"
#include "world/EgyptianHummer.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
// Puts a crusher at x 1000 and the ship 1200 px to its right, clear of the head, so that a hit
// happens just where a test calls HitTest itself. The camera is set after Start(), with the
// crusher inside the view.
class HummerWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        play.PlaceShip(2200.0f, 300.0f);
        hummer = play.Place<CEgyptianHummer>(4, 1000.0f, 700.0f);
        play.Start();
        // The view on the crusher.
        play.Level().m_tileMap.m_cameraX = 600;
        play.Level().m_tileMap.m_cameraY = 300;
    }

    FixtureWorld play;
    CEgyptianHummer* hummer = nullptr;
};

// A new crusher starts fully extended in HoldingDown, yet one 16 ms frame sends it up, so the
// first hold does not last the 1500 ms of later ones. The loop then times one whole cycle against
// the table.
TEST_F(HummerWorld, ANewCrusherRisesAtOnceThenWaitsSlamsAndHoldsInItsTimes)
{
    EXPECT_EQ(hummer->m_state, CHummer::HoldingDown);
    EXPECT_EQ(hummer->m_extension, 160.0f);
    EXPECT_EQ(hummer->m_maximum, 160.0f);
    play.Frame(hummer, 16.0f);
    EXPECT_EQ(hummer->m_state, CHummer::MovingUp);
    // The time spent in each state, entered in order.
    struct Phase
    {
        int32_t state;
        float ms;
    } phases[] = {{CHummer::MovingUp, 4800.0f},
                  {CHummer::WaitingUp, 3000.0f},
                  {CHummer::MovingDown, 800.0f},
                  {CHummer::HoldingDown, 1500.0f},
                  {CHummer::MovingUp, 4800.0f}};
    float now = 0.0f;
    float entered = 0.0f;
    // Stops one row short: the last row is there just to name the state that must follow
    // HoldingDown.
    for (size_t i = 0; i + 1 < std::size(phases); ++i)
    {
        ASSERT_EQ(hummer->m_state, phases[i].state);
        // The cap ends the loop if a state never changes; a full cycle takes 10100 ms, well under
        // it.
        while (hummer->m_state == phases[i].state && now < 20000.0f)
        {
            play.Frame(hummer, 16.0f);
            now += 16.0f;
        }
        EXPECT_EQ(hummer->m_state, phases[i + 1].state);
        // Two frames of slack, as a state ends on a whole frame: the 1500 ms hold takes 95 frames,
        // or 1520 ms.
        EXPECT_NEAR(now - entered, phases[i].ms, 32.0f) << "state " << phases[i].state;
        entered = now;
    }
}

TEST_F(HummerWorld, KillsTheShipOnlyWhileMovingDown)
{
    CPlayerShip* ship = play.ship;
    // With either of these left on, the ship could survive the slam and hide the kill.
    ship->m_invulnerability = 0;
    ship->m_shield = 0;
    // Fully down the head's box is x 960-1040, y 444-700.
    for (int32_t state : {CHummer::WaitingUp, CHummer::HoldingDown, CHummer::MovingUp, CHummer::MovingDown})
    {
        SCOPED_TRACE(state);
        ship->m_hitPoints = 250;
        // The state is forced and no frame runs, so the extension stays at 160 and the same box is
        // tested in all four states.
        hummer->m_state = state;
        float contact[2] = {};
        EXPECT_TRUE(hummer->HitTest(1000.0f, 720.0f, ship->m_radius, contact, ship)) << "(x, y - r) on the bottom";
        // The contact is the ship's top, 720 less its radius, which lies inside the box above the
        // bottom at 700.
        EXPECT_EQ(contact[1], 695.0f);
        EXPECT_EQ(ship->m_hitPoints, state == CHummer::MovingDown ? 0 : 250);
    }
    // Radius 0 tests a single point: 1041 is one pixel past the right edge, while the corner at
    // 1040, 444 still counts as inside.
    EXPECT_FALSE(hummer->HitTest(1041.0f, 600.0f, 0, nullptr, nullptr));
    EXPECT_TRUE(hummer->HitTest(1040.0f, 444.0f, 0, nullptr, nullptr));
    // Drawing in from 160 to 60 lifts the bottom from 700 to 600, so 650 is now free and 600 is on
    // the edge.
    hummer->m_extension = 60.0f;
    EXPECT_FALSE(hummer->HitTest(1000.0f, 650.0f, 0, nullptr, nullptr)) << "100 px up";
    EXPECT_TRUE(hummer->HitTest(1000.0f, 600.0f, 0, nullptr, nullptr));
}

TEST_F(HummerWorld, SwitchedOffMidSlamItCompletesItAndHoldsUntilSwitchedOn)
{
    hummer->m_state = CHummer::MovingDown;
    hummer->m_extension = 80.0f;
    EXPECT_TRUE(hummer->Activate());
    EXPECT_EQ(hummer->m_stopped, 1);
    // 16 seconds, longer than a whole cycle, so a crusher that ignored the switch would have moved
    // on.
    for (int i = 0; i < 1000; ++i)
        play.Frame(hummer, 16.0f);
    EXPECT_EQ(hummer->m_state, CHummer::HoldingDown);
    // The impact loads the timer, but the countdown waits while the crusher is stopped.
    EXPECT_EQ(hummer->m_phaseTimer, 1500) << "the hold has not begun";
    hummer->Activate();
    EXPECT_EQ(hummer->m_stopped, 0);
    // 1500 ms in 16 ms frames: below 0 in the 94th, rising in the 95th.
    for (int i = 0; i < 94; ++i)
        play.Frame(hummer, 16.0f);
    EXPECT_EQ(hummer->m_state, CHummer::HoldingDown);
    play.Frame(hummer, 16.0f);
    EXPECT_EQ(hummer->m_state, CHummer::MovingUp);
}

TEST_F(HummerWorld, AnImpactOnScreenShakesAndRaisesDustOffScreenOnlySounds)
{
    // Both passes share one crusher, so shake, dust, state and extension are set again each time.
    for (bool onScreen : {true, false})
    {
        SCOPED_TRACE(onScreen);
        play.Level().m_shakeX = play.Level().m_shakeY = 0.0f;
        hummer->m_dustTimer = 0;
        // The crusher's own x decides: at 1400 half of its 80 px head would still reach into the
        // view, yet it counts as off screen.
        hummer->m_x = onScreen ? 1000.0f : 1400.0f; // the view's right edge is not on screen
        hummer->m_state = CHummer::MovingDown;
        // Already at full extension, so the very next frame is the impact.
        hummer->m_extension = 160.0f;
        PlayCounter impact(play.world, hummer->m_pImpactSound);
        play.Frame(hummer, 16.0f);
        EXPECT_EQ(hummer->m_state, CHummer::HoldingDown);
        EXPECT_EQ(hummer->m_phaseTimer, 1500);
        EXPECT_EQ(impact.Plays(), 1);
        if (!onScreen)
        {
            EXPECT_EQ(play.Level().m_shakeY, 0.0f);
            EXPECT_EQ(hummer->m_dustTimer, 0);
            continue;
        }
        EXPECT_EQ(play.Level().m_shakeX, 0.0f);
        EXPECT_EQ(play.Level().m_shakeY, 20.0f);
        EXPECT_EQ(hummer->m_dustTimer, 2000);
        bool spread = false;
        for (const auto& puff : hummer->m_dust)
        {
            EXPECT_GE(puff[0], 960.0f);
            EXPECT_LE(puff[0], 1040.0f);
            EXPECT_EQ(puff[1], 700.0f);
            // One puff that differs from the first is enough to show that they are not all stacked
            // at one x.
            spread = spread || puff[0] != hummer->m_dust[0][0];
        }
        EXPECT_TRUE(spread);
        // 125 frames of 16 ms are exactly the 2000 ms of dust.
        for (int i = 0; i < 125; ++i)
            play.Frame(hummer, 16.0f);
        EXPECT_EQ(hummer->m_dustTimer, 0);
    }
}
} // namespace
