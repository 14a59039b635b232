// Swinging pendulums: the swing and its sounds, the body that pushes and
// the blade that kills.

#include "tests/world/FixtureTestSupport.h"
#include "world/EgyptianSwinger.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The frames (from 1) at which the counted sound played, over n frames of
// 10 ms.
std::vector<int> PlayFrames(bool creak, int frames)
{
    FixtureWorld play;
    play.PlaceShip(2200.0f, 300.0f);
    auto* swinger = play.Place<CEgyptianSwinger>(6, 1000.0f, 200.0f);
    play.Start();
    PlayCounter counter(play.world, creak ? swinger->m_pCreakSound : swinger->m_pSwingSound);
    std::vector<int> at;
    for (int frame = 1; frame <= frames; ++frame)
    {
        const int before = counter.Plays();
        play.Frame(swinger, 10.0f);
        if (counter.Plays() != before)
            at.push_back(frame);
    }
    return at;
}

TEST(Swinger, OneCycleSwingsTwiceThroughTheVerticalEachFollowedByACreak)
{
    // A cycle is 2 pi x 1500 ms; the angle changes sign at phases pi and
    // 2 pi, in the frames after 4712.4 and 9424.8 ms.
    const std::vector<int> swings = PlayFrames(false, 1050);
    ASSERT_EQ(swings.size(), 2u);
    EXPECT_EQ(swings[0], 472);
    EXPECT_EQ(swings[1], 943);
    const std::vector<int> creaks = PlayFrames(true, 1050);
    ASSERT_EQ(creaks.size(), 2u);
    EXPECT_EQ(creaks[0], swings[0] + 100) << "1000 ms on";
    EXPECT_EQ(creaks[1], swings[1] + 100);
}

TEST(Swinger, APhaseOfOneRadianSwingsTheBodyOut)
{
    FixtureWorld play;
    play.PlaceShip(2200.0f, 300.0f);
    auto* swinger = play.Place<CEgyptianSwinger>(6, 1000.0f, 200.0f);
    play.Start();
    EXPECT_EQ(swinger->m_offsetY, 251.0f) << "hanging straight down before its first update";
    play.Frame(swinger, 1500.0f);
    EXPECT_FLOAT_EQ(swinger->m_phase, 1.0f);
    EXPECT_FLOAT_EQ(swinger->m_swingAngle, 0.6608897f);
    EXPECT_FLOAT_EQ(swinger->m_offsetX, 154.0687f);
    EXPECT_FLOAT_EQ(swinger->m_offsetY, 198.151f);
    EXPECT_FALSE(swinger->m_movingBack);
    play.Frame(swinger, 3000.0f); // phase 3: on its way back
    EXPECT_TRUE(swinger->m_movingBack);
}

class SwingerContact : public ::testing::Test
{
protected:
    void SetUp() override
    {
        play.PlaceShip(2200.0f, 300.0f);
        // Hanging straight down, moving right: the body's box is x 881-1131,
        // y 551-607, the blade its right 23 px from x 1108.
        swinger = play.Place<CEgyptianSwinger>(6, 1000.0f, 300.0f);
        play.Start();
        ship = play.ship;
        ship->m_invulnerability = 0;
        ship->m_shield = 0;
    }

    FixtureWorld play;
    CEgyptianSwinger* swinger = nullptr;
    CPlayerShip* ship = nullptr;
};

TEST_F(SwingerContact, TheBladeKillsTheShipShieldFirst)
{
    struct Case
    {
        float x;
        bool movingBack;
        int32_t shield;
        int32_t hull;
        int32_t shieldAfter;
    } cases[] = {
        {1090.0f, false, 0, 0, 0},       // (x + 25, y) on the right blade
        {1090.0f, false, 100, 100, 0},   // the shield takes 100 of it
        {910.0f, true, 0, 0, 0},         // (x - 25, y) on the left blade, moving back
        {910.0f, false, 0, 250, 0},      // the trailing end only pushes
        {1090.0f, true, 0, 250, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << (c.movingBack ? " back" : " on") << " shield " << c.shield);
        ship->m_hitPoints = 250;
        ship->m_shield = c.shield;
        swinger->m_movingBack = c.movingBack ? 1 : 0;
        float contact[2] = {};
        EXPECT_TRUE(swinger->HitTest(c.x, 580.0f, ship->m_radius, contact, ship));
        EXPECT_EQ(ship->m_hitPoints, c.hull);
        EXPECT_EQ(ship->m_shield, c.shieldAfter);
    }
}

TEST_F(SwingerContact, ShotsAndOtherObjectsMeetTheBodyOnly)
{
    EXPECT_EQ(play.Level().FindObjectHitAt(SIDE_PLAYER, 1120.0f, 580.0f, nullptr), swinger) << "the blade is body";
    EXPECT_EQ(play.Level().FindObjectHitAt(SIDE_PLAYER, 1131.0f, 607.0f, nullptr), swinger) << "corner, inclusive";
    EXPECT_EQ(play.Level().FindObjectHitAt(SIDE_PLAYER, 1132.0f, 580.0f, nullptr), nullptr);
    EXPECT_EQ(play.Level().FindObjectHitAt(SIDE_PLAYER, 1000.0f, 400.0f, nullptr), nullptr) << "the rods";
    EXPECT_EQ(ship->m_hitPoints, 250);
    ScriptedObject* other = play.world.Place(ScriptedObject::Spec(), 0.0f, 0.0f);
    float contact[2] = {};
    EXPECT_TRUE(swinger->HitTest(1090.0f, 580.0f, 25, contact, other));
    EXPECT_EQ(ship->m_hitPoints, 250);
    // Through the contact pass: pushed, not hurt.
    ship->m_x = 900.0f;
    ship->m_y = 580.0f;
    play.Level().ApplyContactDamage();
    EXPECT_EQ(ship->m_hitPoints, 250);
}

TEST(Swinger, ALinkedTriggerFindsNothingToSwitch)
{
    FixtureWorld play;
    play.PlaceShip(2200.0f, 300.0f);
    auto* swinger = play.Place<CEgyptianSwinger>(6, 1000.0f, 200.0f);
    play.Start();
    play.Frame(swinger, 100.0f);
    const float phase = swinger->m_phase;
    EXPECT_TRUE(swinger->Activate());
    play.Frame(swinger, 100.0f);
    EXPECT_FLOAT_EQ(swinger->m_phase, phase * 2.0f) << "swinging on";
}
} // namespace
