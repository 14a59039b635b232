// The flier's flight on the world fixture: one frame at 16 ms against
// figures worked out in single precision (drag, thrust, the wall probe's
// doubled rebound and its splinters, the three-quarter move; the sinking
// without thrust in a level without gravity and the fading flame); the
// knock-back; thrust and brake; the gun's turn in the update; Reset.

#include "engine/app/GameSettings.h"
#include "tests/units/FlierWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr float HalfPi = 1.57079633f;

int AliveSplinters(const CSplinterEffect& splinters)
{
    return static_cast<int>(std::count_if(std::begin(splinters.m_splinters), std::end(splinters.m_splinters),
                                          [](const CSplinterEffect::Splinter& s) { return s.alive; }));
}

// A wall of blocks from x = 640 to 703, rows 0-11.
std::string WallAtColumnTen()
{
    return FlierMap(std::vector<std::string>(12, "..........B........."));
}

TEST(FlierFlight, AFrameUnderThrustIntoAWallReboundsDoubledWithSplinters)
{
    FlierWorld play(WallAtColumnTen());
    play.PlaceShip(100.0f, 100.0f);
    CFlier* flier = play.PlaceFlier(617.8f, 400.0f);
    play.Start();
    flier->m_angle = HalfPi; // facing right, at the wall
    flier->m_velocityX = 0.1f;
    flier->m_velocityY = 0.2f;
    flier->m_thrustSpeed = 0.1f;
    flier->m_flameIntensity = 100;
    play.Frame(*flier, 16.0f);

    // f = 16 * 0.001 * 200 = 3.2; drag: v - v * 0.04 * f * 0.85, thrust
    // speed - thrust speed * 0.04 * f: vx 0.08912, vy 0.17824, thrust
    // 0.0872; thrust at the calm factor 0.3333: vx + f * k * sin a * thrust
    // = 0.182124034.  The probe at (x + 22, y) = 639.8 looks 0.5828 px
    // ahead into the wall at 640: vx is reversed and, the step being under
    // 1 px, doubled.
    EXPECT_EQ(flier->m_thrustSpeed, 0.0872000009f);
    EXPECT_EQ(flier->m_velocityX, -0.364248067f);
    EXPECT_EQ(flier->m_velocityY, 0.178240001f);
    // The move is three quarters of f * v.
    EXPECT_EQ(flier->m_x, 616.925781f);
    EXPECT_EQ(flier->m_y, 400.427765f);
    EXPECT_EQ(flier->m_flameIntensity, 100) << "no fade under thrust";
    // Five splinters from the probe point, one of them out in this frame's
    // update.
    EXPECT_EQ(flier->m_splinters.m_burstX, 639.0f);
    EXPECT_EQ(flier->m_splinters.m_burstY, 400.0f);
    EXPECT_EQ(flier->m_splinters.m_splintersLeft + AliveSplinters(flier->m_splinters), 5);
}

TEST(FlierFlight, WithoutThrustAFlierSinksEvenWithGravityOffAndItsFlameFades)
{
    FlierWorld play;
    play.PlaceShip(100.0f, 100.0f);
    CFlier* flier = play.PlaceFlier(1000.0f, 600.0f);
    play.Start();
    GravityOn = 0;
    flier->m_angle = HalfPi;
    flier->m_velocityX = 0.5f;
    flier->m_velocityY = -0.3f;
    flier->m_flameIntensity = 200;
    play.Frame(*flier, 16.0f);
    GravityOn = 1;

    EXPECT_EQ(flier->m_velocityX, 0.445600003f);
    // -0.3 after drag, + f / 70.
    EXPECT_EQ(flier->m_velocityY, -0.221645713f);
    EXPECT_EQ(flier->m_flameIntensity, 194) << "trunc(200 - f * 200 * 0.008)";
    EXPECT_EQ(flier->m_x, 1001.06946f);
    EXPECT_EQ(flier->m_y, 599.468079f);
    EXPECT_EQ(flier->m_splinters.m_splintersLeft + AliveSplinters(flier->m_splinters), 0) << "no wall";
}

TEST(FlierFlight, KnockBackTurnsOnlyTheComponentRunningIntoTheContact)
{
    struct Case
    {
        const char* what;
        float contact[2];
        float force;
        float expected[2];
    } cases[] = {
        {"contact at the flier's own centre: no direction, no push", {500.0f, 500.0f}, 0.5f, {-2.0f, 1.0f}},
        {"contact on the left: vx turns and gains the force", {490.0f, 500.0f}, 0.5f, {2.5f, 1.0f}},
        {"contact below: vy runs into it and turns", {500.0f, 520.0f}, 0.25f, {-2.0f, -1.25f}},
        {"contact above: vy runs away from it and gains the force", {500.0f, 480.0f}, 0.25f, {-2.0f, 1.25f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FlierWorld play;
        CFlier* flier = play.PlaceFlier(500.0f, 500.0f);
        play.Start();
        flier->m_velocityX = -2.0f;
        flier->m_velocityY = 1.0f;
        flier->TakeDamage(3, c.contact, c.force);
        EXPECT_EQ(flier->m_velocityX, c.expected[0]);
        EXPECT_EQ(flier->m_velocityY, c.expected[1]);
        EXPECT_EQ(flier->m_hitPoints, 5);
        EXPECT_EQ(flier->m_damageTaken, 3u);
    }
}

TEST(FlierFlight, APushCountsTowardABreakAwayWithoutHurting)
{
    FlierWorld play;
    CFlier* flier = play.PlaceFlier(500.0f, 500.0f);
    play.Start();
    const float contact[2] = {500.0f, 500.0f};
    flier->TakeDamage(0, contact, 0.1f);
    flier->TakeDamage(2, contact, 0.1f);
    EXPECT_EQ(flier->m_hitPoints, 6);
    EXPECT_EQ(flier->m_damageTaken, 2u);
}

TEST(FlierFlight, ThrustLightsTheFlameUpTo255AndBrakingTakesThrustAway)
{
    FlierWorld play;
    BaseFlier* flier = play.PlaceFlier(500.0f, 500.0f);
    play.Start();
    play.world.App().m_frameTime = 100.0;
    flier->m_flameIntensity = 250;
    flier->_Thrust();
    EXPECT_FLOAT_EQ(flier->m_thrustSpeed, 0.04f);
    EXPECT_EQ(flier->m_flameIntensity, 275) << "trunc(250 + 25.5), capped by the update";
    flier->_Thrust();
    EXPECT_EQ(flier->m_flameIntensity, 275) << "at 255 or more it no longer grows";
    flier->_Brake();
    flier->_Brake();
    flier->_Brake();
    EXPECT_FLOAT_EQ(flier->m_thrustSpeed, -0.04f);
    play.Frame(*flier, 10.0f);
    EXPECT_EQ(flier->m_flameIntensity, 255);
}

TEST(FlierFlight, TheUpdateRunsTheGunAndAResetForgetsThePlannedPath)
{
    FlierWorld play;
    play.PlaceShip(1300.0f, 330.0f);
    CFlier* flier = play.PlaceFlier(1290.0f, 650.0f, {{1600.0f, 650.0f}});
    auto* gun = new CountingGun();
    flier->m_pGun = gun;
    play.Start();
    flier->m_aiState = CFlier::Chase;
    play.Frame(*flier);
    EXPECT_EQ(gun->m_updates, 1);
    ASSERT_NE(flier->m_plannedList.GetHead(), nullptr);
    ASSERT_NE(flier->m_pCurrentWaypoint, nullptr);
    flier->m_flameIntensity = 99;
    flier->Reset();
    EXPECT_EQ(flier->m_plannedList.GetHead(), nullptr);
    EXPECT_EQ(flier->m_pCurrentWaypoint, nullptr) << "it pointed into the planned path";
    EXPECT_EQ(flier->m_flameIntensity, 0);
    EXPECT_EQ(flier->m_replanTimer, 0.0f);
    EXPECT_EQ(flier->m_hitPoints, 8) << "the unit's full hit points";
    EXPECT_EQ(flier->m_pGun, gun) << "the gun stays";
}
} // namespace
