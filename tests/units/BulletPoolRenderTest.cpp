// What the five bullet-pool primaries draw, on the recording device: each
// kind's pictures with their rectangles, centres, scales, turns and
// colours, where the camera puts them, inside the additive blend.

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteFrame.h"
#include "tests/units/WeaponWorld.h"
#include "units/BasicGun.h"
#include "units/LaserTurret.h"
#include "units/PlasmaTurret.h"
#include "units/ProtonCannon.h"
#include "units/SonicPulser.h"
#include "world/PlayerShip.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using platform::BlendFactor;
using DrawCall = RecordingGraphicsDevice::DrawCall;

// What a draw should have been: the whole frame when the rectangle is
// empty, no centre or scale where none is given.
struct Expected
{
    const CKVSprite* sprite;
    // A right edge of 0 stands for the whole frame; Check then takes the size from the sprite's
    // first frame.
    platform::Rect source;
    bool hasCentre;
    platform::Vec2 centre;
    bool hasScaling;
    platform::Vec2 scaling;
    float angle;
    // The corner on the screen: the world position less the camera and less the centre, in whole
    // pixels.
    platform::Vec2 at;
    // Alpha is the top byte, then red, green and blue.
    uint32_t colour;
};

// Check looks at the right edge alone, so a real rectangle must not have 0 there.
constexpr platform::Rect Whole = {0, 0, 0, 0};

class BulletPoolDrawing : public WeaponWorld
{
protected:
    void SetUp() override
    {
        // The camera off the origin, so every draw shows it.
        StartLevel("camera 100 50\n" + OpenWeaponMap());
        ASSERT_EQ(world.Level().m_tileMap.m_cameraX, 100);
        ASSERT_EQ(world.Level().m_tileMap.m_cameraY, 50);
        // Only the owner of the weapons; the shots are put into the pools by hand, so their places
        // do not depend on it.
        owner = Place(SIDE_ENEMY, 400.0f, 300.0f);
    }

    // Clears the recording first, so a second call in one test returns only its own draws. The
    // blend is looked at after Render, when the normal one must be back; Check looks at the blend
    // noted with each draw. The list is returned as a copy, which a later clearing does not touch.
    std::vector<DrawCall> Draws(CWeapon& weapon)
    {
        world.Device()->m_draws.clear();
        weapon.Render();
        EXPECT_EQ(world.Device()->SourceBlend(), BlendFactor::SourceAlpha) << "restored";
        EXPECT_EQ(world.Device()->DestinationBlend(), BlendFactor::InverseSourceAlpha) << "restored";
        return world.Device()->m_draws;
    }

    // Compares the draws in order, because the order decides what lies on top. The sizes are
    // asserted first, since the loop indexes both lists. A failed assertion leaves only this
    // helper, and the test goes on after it.
    static void Check(const std::vector<DrawCall>& draws, const std::vector<Expected>& expected)
    {
        ASSERT_EQ(draws.size(), expected.size());
        for (size_t i = 0; i < draws.size(); ++i)
        {
            // Names the draw in each failure below, as the lines are the same for all of them.
            SCOPED_TRACE("draw " + std::to_string(i));
            const DrawCall& draw = draws[i];
            const Expected& want = expected[i];
            // Without a loaded frame neither the texture nor the size could be read, so this stops
            // the helper before the pointer is used.
            ASSERT_NE(want.sprite->GetFrame(0), nullptr);
            EXPECT_EQ(draw.texture, want.sprite->GetFrame(0)->m_pTexture);
            // The whole frame is the rectangle of its size.
            const CSpriteFrame* frame = want.sprite->GetFrame(0);
            const platform::Rect source = want.source.right != 0
                                              ? want.source
                                              : platform::Rect{0, 0, frame->m_header.width, frame->m_header.height};
            EXPECT_TRUE(draw.hasSource);
            EXPECT_EQ(draw.source.left, source.left);
            EXPECT_EQ(draw.source.top, source.top);
            EXPECT_EQ(draw.source.right, source.right);
            EXPECT_EQ(draw.source.bottom, source.bottom);
            EXPECT_EQ(draw.hasCentre, want.hasCentre);
            EXPECT_FLOAT_EQ(draw.centre.x, want.centre.x);
            EXPECT_FLOAT_EQ(draw.centre.y, want.centre.y);
            EXPECT_EQ(draw.hasScaling, want.hasScaling);
            EXPECT_FLOAT_EQ(draw.scaling.x, want.scaling.x);
            EXPECT_FLOAT_EQ(draw.scaling.y, want.scaling.y);
            EXPECT_FLOAT_EQ(draw.angle, want.angle);
            // Compared exactly, unlike the centre and the scale, because the drawing code hands
            // over whole numbers.
            EXPECT_EQ(draw.translation.x, want.at.x);
            EXPECT_EQ(draw.translation.y, want.at.y);
            EXPECT_EQ(draw.colour, want.colour) << std::hex << draw.colour;
            EXPECT_EQ(draw.sourceBlend, BlendFactor::SourceAlpha);
            EXPECT_EQ(draw.destinationBlend, BlendFactor::One);
        }
    }

    ScriptedObject* owner = nullptr;
};
} // namespace

TEST_F(BulletPoolDrawing, BasicGunBulletsAndTheirFadingTrail)
{
    auto* gun = Arm<CBasicGun>(owner);
    // Slot 3 with empty slots before it: drawing must go over the whole pool and not stop at the
    // first empty one. The fractions are dropped on the screen: 500.5 - 100 - 7.2 = 393.3 is drawn
    // at 393, and 300.25 - 50 - 16 = 234.25 at 234. The centre is scaled too, 16 x 0.45 = 7.2.
    gun->m_shots[3] = {500.5f, 300.25f, 0.7f, 0.0f, 0.0f, 0, 0, true};
    // Alpha trunc((1000 - age) x 0.255) in single precision: 153 at 400 ms
    // (152 in double).
    gun->m_particles[0] = {220.0f, 130.0f, 0.0f, 0.0f, 400, true};
    // Age 0 gives the full alpha 255. The particles have no centre and are set 8 pixels left and
    // up instead: 230 - 100 - 8 = 122.
    gun->m_particles[5] = {230.0f, 140.0f, 0.0f, 0.0f, 0, true};
    // At 999 ms the alpha is trunc(0.255) = 0, yet the particle is still drawn: being active
    // decides, not being visible.
    gun->m_particles[6] = {240.0f, 150.0f, 0.0f, 0.0f, 999, true};
    Check(Draws(*gun),
          {
              {&CBasicGun::s_ammoSprite,
               Whole,
               true,
               {7.2f, 16.0f},
               true,
               {0.45f, 1.0f},
               0.7f,
               {393.0f, 234.0f},
               0xFFFFFFFFu},
              {&CBasicGun::s_particleSprite, Whole, false, {}, false, {}, 0.0f, {112.0f, 72.0f}, 0x99FEAC22u},
              {&CBasicGun::s_particleSprite, Whole, false, {}, false, {}, 0.0f, {122.0f, 82.0f}, 0xFFFEAC22u},
              {&CBasicGun::s_particleSprite, Whole, false, {}, false, {}, 0.0f, {132.0f, 92.0f}, 0x00FEAC22u},
          });
}

TEST_F(BulletPoolDrawing, PlasmaShotsWithTheirTailGlowAndParticles)
{
    auto* plasma = Arm<CPlasmaTurret>(owner);
    // One shot makes three draws: the head, the tail and the glow. The tail is cut from the same
    // sprite, turns about its top edge and is stretched by -3, so it points away from the head.
    // The glow is neither turned nor moved by a centre.
    plasma->m_shots[0] = {500.0f, 300.0f, -1.2f, 0.0f, 0.0f, 0, 0, true};
    // Alpha trunc((500 - age) x 0.51).
    plasma->m_particles[2] = {300.0f, 200.0f, 0.0f, 0.0f, 250, true};
    Check(Draws(*plasma), {
                              {&CPlasmaTurret::s_plasmaSprite,
                               {9, 2, 14, 15},
                               true,
                               {3.0f, 7.0f},
                               false,
                               {},
                               -1.2f,
                               {397.0f, 243.0f},
                               0xFFFFFFFFu},
                              {&CPlasmaTurret::s_plasmaSprite,
                               {2, 2, 7, 32},
                               true,
                               {3.0f, 0.0f},
                               true,
                               {1.0f, -3.0f},
                               -1.2f,
                               {397.0f, 250.0f},
                               0xFFFFFFFFu},
                              {&CPlayerShip::s_glowSprite,
                               Whole,
                               true,
                               {0.0f, 0.0f},
                               true,
                               {1.0f, 1.0f},
                               0.0f,
                               {400.0f, 250.0f},
                               0xFFFFFFFFu},
                              {&CPlasmaTurret::s_particleSprite,
                               Whole,
                               true,
                               {6.0f, 6.0f},
                               true,
                               {0.75f, 0.75f},
                               0.0f,
                               {194.0f, 144.0f},
                               0x7F5BBCFFu},
                          });
}

TEST_F(BulletPoolDrawing, LaserBoltsAsWideAsTheyWereShot)
{
    auto* laser = Arm<CLaserTurret>(owner);
    // The last value is the width, which scales x alone. The centre grows with it, 7 x 1 here and
    // 7 x 3 = 21 for the next bolt, so a wide bolt stays in the middle of its path: 600 - 100 - 21
    // = 479.
    laser->m_shots[0] = {500.0f, 300.0f, 2.0f, 0.0f, 0.0f, 0, true, 1.0f};
    laser->m_shots[1] = {600.0f, 310.0f, 2.0f, 0.0f, 0.0f, 0, true, 3.0f};
    Check(Draws(*laser), {
                             {&CLaserTurret::s_boltSprite,
                              {8, 0, 22, 32},
                              true,
                              {7.0f, 3.0f},
                              true,
                              {1.0f, 1.0f},
                              2.0f,
                              {393.0f, 247.0f},
                              0xFFFFFFFFu},
                             {&CLaserTurret::s_boltSprite,
                              {8, 0, 22, 32},
                              true,
                              {21.0f, 3.0f},
                              true,
                              {3.0f, 1.0f},
                              2.0f,
                              {479.0f, 257.0f},
                              0xFFFFFFFFu},
                         });
}

TEST_F(BulletPoolDrawing, ProtonsWithTheirTrailFadingWhenTheyDie)
{
    auto* cannon = Arm<CProtonCannon>(owner);
    // A reference into the pool, so the changes made further down reach the same proton in the
    // second drawing.
    CProtonCannon::Proton& proton = cannon->m_shots[0];
    proton.alive = true;
    proton.x = 500.0f;
    proton.y = 300.0f;
    proton.angle = 0.5f;
    // The index in the trail sets the fading, not a stored age. Entry 1 gives (7395 - 255) / 30 =
    // 238, which is EE, and entry 29 gives 0 but is still drawn.
    proton.trail[1] = {480.0f, 300.0f, 0.0f, true};
    proton.trail[29] = {200.0f, 100.0f, 0.0f, true};
    // Inactive, so it must not appear although it lies between two active entries.
    proton.trail[5] = {300.0f, 300.0f, 0.0f, false};
    const CKVSprite* glow = &CPlayerShip::s_glowSprite;
    const CKVSprite* head = &CProtonCannon::s_protonSprite;
    // Trail alpha (7395 - 255 k) / 30: 238 at k 1, 0 at k 29.
    Check(Draws(*cannon),
          {
              {glow, Whole, true, {}, true, {0.75f, 0.75f}, 0.0f, {380.0f, 250.0f}, 0xEE11A522u},
              {glow, Whole, true, {}, true, {0.75f, 0.75f}, 0.0f, {100.0f, 50.0f}, 0x0011A522u},
              {head, {11, 5, 24, 22}, true, {6.0f, 6.0f}, true, {1.0f, 1.0f}, 0.5f, {394.0f, 244.0f}, 0xFFFFFFFFu},
              {head, {2, 2, 7, 32}, true, {3.0f, 0.0f}, true, {1.0f, -1.0f}, 0.5f, {397.0f, 250.0f}, 0xFFFFFFFFu},
              {glow, Whole, true, {}, true, {1.0f, 1.0f}, 0.0f, {400.0f, 250.0f}, 0xFFFFFFFFu},
          });

    // Dying at 500 ms of its fade: A = 127, the trail at 238 x 127 / 256.
    proton.dying = true;
    // Half the fade gives 127, or 7F, for the head, the tail and the glow. The trail is dimmed a
    // second time: 238 x 127 / 256 is 118 in whole numbers, or 76.
    proton.fade = 500;
    // Switched off, so four draws are left of the five.
    proton.trail[29].active = false;
    Check(Draws(*cannon),
          {
              {glow, Whole, true, {}, true, {0.75f, 0.75f}, 0.0f, {380.0f, 250.0f}, 0x7611A522u},
              {head, {11, 5, 24, 22}, true, {6.0f, 6.0f}, true, {1.0f, 1.0f}, 0.5f, {394.0f, 244.0f}, 0x7FFFFFFFu},
              {head, {2, 2, 7, 32}, true, {3.0f, 0.0f}, true, {1.0f, -1.0f}, 0.5f, {397.0f, 250.0f}, 0x7FFFFFFFu},
              {glow, Whole, true, {}, true, {1.0f, 1.0f}, 0.0f, {400.0f, 250.0f}, 0x7FFFFFFFu},
          });
}

TEST_F(BulletPoolDrawing, SonicWavesAsWideAsTheyHaveGrown)
{
    auto* pulser = Arm<CSonicPulser>(owner);
    pulser->m_shots[4].alive = true;
    pulser->m_shots[4].x = 500.0f;
    pulser->m_shots[4].y = 300.0f;
    pulser->m_shots[4].angle = 1.0f;
    // Only the width grows: the centre is 28 x 2.5 = 70 across but stays 38 down, which puts the
    // wave at 500 - 100 - 70 = 330 and 300 - 50 - 38 = 212.
    pulser->m_shots[4].scale = 2.5f;
    Check(Draws(*pulser), {
                              {&CSonicPulser::s_waveSprite,
                               {3, 3, 57, 44},
                               true,
                               {70.0f, 38.0f},
                               true,
                               {2.5f, 1.0f},
                               1.0f,
                               {330.0f, 212.0f},
                               0xFFFFFFFFu},
                          });
}

TEST_F(BulletPoolDrawing, NothingAliveDrawsNothing)
{
    // All five weapons are armed before the first is drawn, and none has fired, so a draw could
    // only come from an empty slot. Draws also checks here that the blend is back to normal when
    // there was nothing to draw.
    for (CWeapon* weapon :
         std::vector<CWeapon*>{Arm<CBasicGun>(owner), Arm<CPlasmaTurret>(owner), Arm<CLaserTurret>(owner),
                               Arm<CProtonCannon>(owner), Arm<CSonicPulser>(owner)})
        EXPECT_TRUE(Draws(*weapon).empty()) << weapon->GetKind();
}
