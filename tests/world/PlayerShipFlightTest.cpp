// The player ship's flight: turning, thrust, drag, gravity and hover, the
// mouse's thrust, the engine hum, the wall probes, the thrusters' smoke,
// the pre-turned frame and its leftover turn, and a flight through the game
// manager's keys in a walled box.

#include "engine/app/GameSettings.h"
#include "engine/input/InputLayer.h"
#include "engine/sound/KSVAudioSource.h"
#include "engine/sound/SoundLayer.h"
#include "tests/support/lib/TempFolder.h"
#include "tests/world/ShipTestSupport.h"
#include "tools/ScratchGameFile.h"
#include "world/Thruster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

namespace
{
constexpr float Pi = 3.14159265f;

// What the drag leaves of a velocity in one 10 ms frame (f = 2).
float Dragged(float velocity)
{
    return velocity - velocity * 0.04f * 2.0f * 0.85f;
}

TEST(ShipFlight, TurningLeftFromRestAndTheDecayOfTheRate)
{
    ShipWorld play;
    CPlayerShip& ship = *play.ship;
    play.world.App().m_frameTime = 10.0;
    ship.TurnLeft();
    EXPECT_FLOAT_EQ(ship.m_turnRate, 0.06f);
    EXPECT_FLOAT_EQ(ship.m_angle, Pi + 0.0018849556f);
    play.Frame();
    EXPECT_FLOAT_EQ(ship.m_turnRate, 0.0576f) << "2 % off every 5 ms";
    // Held on, the rate climbs by 6 a second and may overshoot 1.5 once.
    for (int i = 0; i < 40; ++i)
        ship.TurnLeft();
    EXPECT_GE(ship.m_turnRate, 1.5f);
    EXPECT_LT(ship.m_turnRate, 1.56f);
}

TEST(ShipFlight, TurningRightWhileTurningLeftFlipsTheSignAtOnce)
{
    ShipWorld play;
    CPlayerShip& ship = *play.ship;
    play.world.App().m_frameTime = 10.0;
    ship.m_turnRate = 0.9f;
    ship.TurnRight();
    EXPECT_FLOAT_EQ(ship.m_turnRate, -0.96f);
    ship.TurnLeft();
    EXPECT_FLOAT_EQ(ship.m_turnRate, 1.02f);
}

TEST(ShipFlight, WithoutInputTheShipDriftsOrHovers)
{
    for (bool gravity : {false, true})
    {
        SCOPED_TRACE(gravity ? "gravity on" : "gravity off");
        ShipWorld play;
        CPlayerShip& ship = *play.ship;
        play.world.App().m_settings.SetGravity(gravity);
        ship.m_velocityX = 1.0f;
        ship.m_hoverPhase = 1.0f;
        const float y = ship.m_y;
        play.Frame();
        EXPECT_FLOAT_EQ(ship.m_velocityX, 0.932f) << "the drag, with its 0.85";
        if (gravity)
        {
            EXPECT_FLOAT_EQ(ship.m_velocityY, 0.028571429f);
        }
        else
        {
            EXPECT_EQ(ship.m_velocityY, 0.0f);
            EXPECT_FLOAT_EQ(ship.m_y, y + std::sin(1.01f) * 0.1f) << "the bob at the new hover phase";
        }
    }
}

TEST(ShipFlight, TheMouseThrustsBeyondItsDeadZone)
{
    struct Case
    {
        float distance;
        float mouseTimer;
        bool rightButton;
        float thrust; // as set, before the frame's drag
    } cases[] = {
        {105.0f, 3000.0f, false, 0.0f},  {175.0f, 3000.0f, false, 0.035f}, {245.0f, 3000.0f, false, 0.07f},
        {300.0f, 3000.0f, false, 0.07f}, {300.0f, 3000.0f, true, 0.0f},    {300.0f, 0.0f, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << " px, timer " << c.mouseTimer << ", right button "
                                        << c.rightButton);
        ShipWorld play;
        CHud& hud = play.world.Game().m_hud;
        hud.m_cursorDistance = c.distance;
        hud.m_cursorAngle = Pi;
        hud.m_mouseTimer = c.mouseTimer;
        play.world.App().m_pInput->m_mouse.m_state.buttons[1] = c.rightButton ? platform::Held : 0;
        play.Frame();
        EXPECT_FLOAT_EQ(play.ship->m_thrustSpeed, c.thrust - c.thrust * 0.04f * 2.0f);
        EXPECT_EQ(play.ship->m_mouseDistance, std::min(c.distance, 245.0f));
        EXPECT_EQ(play.ship->m_mainThruster.m_intensity > 0.0f, c.thrust > 0.0f);
    }
}

TEST(ShipFlight, TheEngineHumFollowsTheBrighterFlame)
{
    ShipWorld play;
    CPlayerShip& ship = *play.ship;
    play.Frame();
    ASSERT_NE(ship.m_pThrustSource, nullptr);
    ASSERT_TRUE(ship.m_pThrustSource->IsPlaying());
    EXPECT_EQ(ship.m_pThrustSource->m_volume, 0.0f);
    // Thrust enough that the main flame does not decay this frame.
    ship.m_mainThruster.m_intensity = 255.0f;
    ship.m_thrustSpeed = 0.01f;
    play.Frame();
    EXPECT_FLOAT_EQ(ship.m_pThrustSource->m_volume, 0.0622558594f);
    EXPECT_FLOAT_EQ(ship.m_pThrustSource->m_pitch, 1.2490234f);
    // A long frame's decay takes every flame below 0 (the thrusters' own
    // update puts them back to 0 later in the frame): the hum is silent.
    ship.m_thrustSpeed = 0.0f;
    ship.m_mainThruster.m_intensity = 200.0f;
    for (CThruster& thruster : ship.m_reverseThrusters)
        thruster.m_intensity = 200.0f;
    play.Frame(50.0f);
    EXPECT_EQ(ship.m_pThrustSource->m_volume, 0.0f);
    EXPECT_EQ(ship.m_pThrustSource->m_pitch, 1.0f);
    EXPECT_TRUE(ship.m_pThrustSource->IsPlaying());
}

TEST(ShipFlight, TheHumPlaysWhereverTheListenerIs)
{
    // After a level played far from the origin the listener is there.
    ShipWorld play(OpenShipMap(), 1000.0f, 600.0f, [](CPlayerSettings&) {
        g_pSoundLayer->SetListenerPosition(5000.0f, 5000.0f, -200.0f);
    });
    ASSERT_NE(play.ship->m_pThrustSource, nullptr);
    EXPECT_TRUE(play.ship->m_pThrustSource->IsPlaying());
    EXPECT_EQ(play.ship->m_pThrustSource->m_relative, 1);
    EXPECT_EQ(play.ship->m_pThrustSource->m_looping, 1);
}

// ---------------------------------------------------------------------------
// Wall probes: a box whose inside runs from (64, 64) to (448, 320).

std::string Box()
{
    return ShipMap({"BBBBBBBB", "B......B", "B......B", "B......B", "B......B", "BBBBBBBB"});
}

TEST(ShipWalls, AWallReversesTheComponentRunningIntoIt)
{
    struct Case
    {
        const char* what;
        float x, y;            // the ship
        float vx, vy;          // before the frame's drag
        float wantVx, wantVy;  // after the frame
        float probeX, probeY;  // where the splinters start
    } cases[] = {
        // 1.0 leaves 0.932 after the drag: a displacement of 1.864 px.
        {"fast into the right wall", 425.0f, 200.0f, 1.0f, 0.0f, -0.932f, 0.0f, 447.0f, 200.0f},
        // 0.3 leaves 0.2796: 0.5592 px, under one pixel, rebounds doubled.
        {"slowly into the right wall", 425.5f, 200.0f, 0.3f, 0.0f, -2.0f * Dragged(0.3f), 0.0f, 447.0f, 200.0f},
        {"slowly into the floor", 300.0f, 297.5f, 0.0f, 0.3f, 0.0f, -2.0f * Dragged(0.3f), 300.0f, 319.0f},
        // Probe 1 (x - 22, y) finds the left wall; probe 2, which would find
        // the ceiling, is not tried.
        {"into the top left corner", 87.0f, 87.0f, -1.0f, -1.0f, 0.932f, Dragged(-1.0f), 65.0f, 87.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShipWorld play(Box(), c.x, c.y);
        play.world.App().m_settings.SetGravity(false);
        CPlayerShip& ship = *play.ship;
        ship.m_hoverPhase = 0.0f; // the bob of this frame: sin(0.01) * 0.1 px
        ship.m_velocityX = c.vx;
        ship.m_velocityY = c.vy;
        play.Frame();
        EXPECT_FLOAT_EQ(ship.m_velocityX, c.wantVx);
        EXPECT_FLOAT_EQ(ship.m_velocityY, c.wantVy);
        EXPECT_EQ(ship.m_splinters.m_burstX, c.probeX);
        EXPECT_EQ(ship.m_splinters.m_burstY, c.probeY);
        int released = 0;
        for (const CSplinterEffect::Splinter& splinter : ship.m_splinters.m_splinters)
            released += splinter.alive;
        EXPECT_EQ(ship.m_splinters.m_splintersLeft + released, 5) << "one is released in each update";
    }
}

TEST(ShipWalls, OutsideTheMapIsWall)
{
    // No block anywhere, the ship by the map's left edge moving out.
    ShipWorld play(ShipMap({"........", "........", "........"}), 22.0f, 100.0f);
    CPlayerShip& ship = *play.ship;
    ship.m_velocityX = -1.0f;
    play.Frame();
    EXPECT_FLOAT_EQ(ship.m_velocityX, 0.932f);
    EXPECT_EQ(ship.m_splinters.m_burstX, 0.0f);
}

TEST(ShipWalls, AShipFlownUpStaysUnderTheWall)
{
    // Up is the Forward key; the game manager turns it into thrust on every
    // poll.  Cell rows 1 to 4 are open: the ceiling's underside is y 64.
    WorldFixture world;
    ASSERT_TRUE(world.Load(Box()));
    auto* ship = static_cast<CPlayerShip*>(world.Place(0, 256.0f, 280.0f));
    ship->m_angle = Pi;
    world.Start();
    world.EndFade();
    world.Step();
    float highest = ship->m_y;
    world.Press(200);
    for (int i = 0; i < 200; ++i)
    {
        world.Step();
        highest = std::min(highest, ship->m_y);
        ASSERT_GE(ship->m_y - 22.0f, 64.0f) << "step " << i;
    }
    world.Release(200);
    EXPECT_LT(highest, 100.0f) << "it reached the ceiling";
    EXPECT_GT(ship->m_mainThruster.m_intensity, 200.0f);
}

TEST(ShipWalls, EveryDemoLevelStartsTheShipFacingUpInTheOpen)
{
    WorldFixture world;
    world.App().m_settings.SetLayers(true, false);
    const char* build = std::getenv("CRESTWING_BUILD_DIR");
    const std::string folder = std::string(build && *build ? build : "..") + "/game/Data/Levels/";
    for (int index = 0; CVexorApplicationManager::LevelFileName(index); ++index)
    {
        std::string path = CVexorApplicationManager::LevelFileName(index);
        path = folder + path.substr(path.find_last_of('\\') + 1);
        SCOPED_TRACE(path);
        CLevel level;
        ScratchGameFile file(ReadWholeFile(path));
        ASSERT_TRUE(level.Load(file, world.PixelPack()));
        int ships = 0;
        for (CWorldObject* obj = level.m_listHeads[0]; obj; obj = obj->m_pNext)
            ships += obj->GetTypeId() == 0;
        EXPECT_EQ(ships, 1);
        CPlayerShip* ship = level.m_pPlayer;
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->m_angle, 3.1415927f);
        EXPECT_EQ(ship->m_dropKind, -1);
        EXPECT_EQ(ship->m_actionName.GetLength(), 0);
        const int32_t x = static_cast<int32_t>(ship->m_x);
        const int32_t y = static_cast<int32_t>(ship->m_y);
        const std::pair<int32_t, int32_t> around[] = {{0, 0}, {-25, 0}, {25, 0}, {0, -25}, {0, 25}};
        for (auto [dx, dy] : around)
            EXPECT_FALSE(level.m_tileMap.IsSolidAt(x + dx, y + dy)) << dx << ", " << dy;
    }
}

// ---------------------------------------------------------------------------
// Thrusters.

class Thrusters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_detail = ParticlesDetail;
        ParticlesDetail = 3;
        manager.m_frameTime = 10.0;
        ship.m_x = 500.0f;
        ship.m_y = 400.0f;
        ship.m_angle = 0.0f;
    }
    void TearDown() override { ParticlesDetail = m_detail; }

    int Alive() const
    {
        int alive = 0;
        for (const CThruster::Particle& particle : thruster.m_particles)
            alive += particle.alive;
        return alive;
    }

    CApplicationManager manager{true};
    CPlayerShip ship;
    CThruster thruster;
    int32_t m_detail = 3;
};

TEST_F(Thrusters, ParticleDetailSetsTheEmissionInterval)
{
    struct Case
    {
        int32_t detail;
        int updatesApart; // of 10 ms; 0: none at all
    } cases[] = {{3, 2}, {2, 8}, {1, 16}, {0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.detail);
        ParticlesDetail = c.detail;
        CThruster flame;
        flame.Setup(&ship, 16.0f, 45.0f, 0.0f);
        flame.m_intensity = 100.0f;
        std::vector<int> emitted;
        for (int update = 1; update <= 20; ++update)
        {
            flame.Update();
            for (const CThruster::Particle& particle : flame.m_particles)
                if (particle.alive && particle.age == 10)
                    emitted.push_back(update);
        }
        std::vector<int> expected;
        for (int update = 1; c.updatesApart && update <= 20; update += c.updatesApart)
            expected.push_back(update);
        EXPECT_EQ(emitted, expected);
    }
}

TEST_F(Thrusters, AParticleLeavesBehindTheFlameAndDiesAfter250Ms)
{
    thruster.Setup(&ship, 16.0f, 45.0f, 0.0f);
    thruster.m_intensity = 1.0f;
    thruster.Update();
    thruster.m_intensity = 0.0f;
    const CThruster::Particle& particle = thruster.m_particles[0];
    ASSERT_TRUE(particle.alive);
    // Facing down (angle 0), (16, 45) in the ship's frame puts it 25 px
    // above the ship, moving up at 75 px a second with a sideways spread.
    EXPECT_FLOAT_EQ(particle.y, 400.0f - 25.0f - 0.75f);
    EXPECT_FLOAT_EQ(particle.velocityY, -1.0f);
    EXPECT_GE(particle.scaleX, 0.2f + 0.03f);
    EXPECT_LE(particle.scaleX, 0.4f + 0.03f);
    EXPECT_TRUE(particle.colour == 0x1757CFu || particle.colour == 0x0E316Au);
    for (int i = 0; i < 24; ++i)
        thruster.Update();
    EXPECT_EQ(particle.age, 250);
    EXPECT_TRUE(particle.alive) << "at 250 ms";
    thruster.Update();
    EXPECT_FALSE(particle.alive);
}

TEST_F(Thrusters, ANewParticleTakesTheFirstFreeSlotAndNoneIsFreeWhenAllFortyLive)
{
    thruster.Setup(&ship, 16.0f, 45.0f, 0.0f);
    thruster.m_intensity = 100.0f;
    manager.m_frameTime = 1.0;
    thruster.m_emissionInterval = 0.0f;
    for (int i = 0; i < 40; ++i)
        thruster.Update();
    EXPECT_EQ(Alive(), 40);
    EXPECT_EQ(thruster.m_particles[39].age, 1);
    thruster.Update();
    EXPECT_EQ(Alive(), 40);
    EXPECT_EQ(thruster.m_particles[39].age, 2) << "the 41st was dropped";
    thruster.m_particles[7].alive = 0;
    thruster.Update();
    EXPECT_TRUE(thruster.m_particles[7].alive);
    EXPECT_EQ(thruster.m_particles[7].age, 1);
}

// ---------------------------------------------------------------------------
// The pre-turned frames.

TEST(ShipFrames, TheFrameAndTheTurnLeftOverAtEachGraphicsDetail)
{
    const int32_t detail = GraphicsDetail;
    struct Case
    {
        int32_t detail;
        float step;
        float leftover; // at a = 1.0
    } cases[] = {{2, 0.0872665f, 0.0400667f}, {1, 0.1745329f, 0.1273360f}, {0, 0.3490658f, 0.1273360f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.detail);
        GraphicsDetail = c.detail;
        CPlayerShip ship;
        EXPECT_EQ(ship.m_rotationStep, c.step);
        EXPECT_EQ(CPlayerShip::FrameIndex(1.0f), 65);
        EXPECT_NEAR(ship.LeftoverTurn(1.0f), c.leftover, 1e-7f);
    }
    GraphicsDetail = detail;
    // Facing up, a' = 5 pi / 2 lies at a frame boundary: float rounding
    // gives frame 18 (the ship pointing up).
    EXPECT_EQ(CPlayerShip::FrameIndex(Pi), 18);
    EXPECT_EQ(CPlayerShip::FrameIndex(-5.0f), 69) << "a heading below -3 pi / 2 wraps into the table";
    EXPECT_EQ(CPlayerShip::FrameIndex(std::nanf("")), -1);
}
} // namespace
