// The fixtures' drawing on the recording device: rectangles, positions,
// turns, colours and blend states, per world where the worlds differ.

#include "engine/graphics/SpriteFrame.h"
#include "tests/world/FixtureTestSupport.h"
#include "world/EgyptianGate.h"
#include "world/EgyptianGateButton.h"
#include "world/EgyptianHummer.h"
#include "world/EgyptianSwinger.h"
#include "world/Hud.h"
#include "world/ScoreEarnedObject.h"
#include "world/SpaceSwinger.h"
#include "world/UndergroundGate.h"
#include "world/VortexHatch.h"
#include "world/VortexHole.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using DrawCall = RecordingGraphicsDevice::DrawCall;
using platform::BlendFactor;

// Renders the level's fixtures on a recording device and checks the texture, rectangle, position,
// colour, angle and blend of the calls they make. Objects are placed before Begin, which starts
// the level and fixes the camera; the score pop-up is spawned afterwards. A test then sets state
// by hand or with Frame and reads the calls from Draws. With the camera at (600, 300), a fixture
// at (1000, 400) belongs around (400, 100) on the screen.
constexpr float Pi = 3.14159265f;

// The view at (600, 300) on a started level.
class FixtureDrawing : public ::testing::Test
{
protected:
    // The theme goes in as the first line of the map source, ahead of tiles and rows.
    explicit FixtureDrawing(const std::string& theme = "egyptian") : play("theme " + theme + "\n" + FixtureWorld::FloorMap())
    {
    }
    // Fixtures are placed before this call, since their OnInit runs with the start. The camera is
    // written last, so nothing in the start can move it away again.
    void Begin()
    {
        play.PlaceShip(2200.0f, 300.0f);
        play.Start();
        play.Level().m_tileMap.m_cameraX = 600;
        play.Level().m_tileMap.m_cameraY = 300;
    }
    // Drops what earlier renders recorded, so a test can call it repeatedly and still index from
    // 0. The blend checks catch a fixture that leaves its own blend set for whatever is drawn
    // next.
    std::vector<DrawCall> Draws(CWorldObject* obj)
    {
        RecordingGraphicsDevice& device = *play.world.Device();
        device.m_draws.clear();
        obj->Render();
        EXPECT_EQ(device.DestinationBlend(), BlendFactor::InverseSourceAlpha) << "restored";
        EXPECT_EQ(device.SourceBlend(), BlendFactor::SourceAlpha);
        return device.m_draws;
    }
    // For opaque, untinted pieces of a sheet. A failed ASSERT returns from this helper, and the
    // calling test goes on.
    static void ExpectRect(const DrawCall& draw, platform::Rect rect, float x, float y)
    {
        ASSERT_TRUE(draw.hasSource);
        EXPECT_EQ(draw.source.left, rect.left);
        EXPECT_EQ(draw.source.top, rect.top);
        EXPECT_EQ(draw.source.right, rect.right);
        EXPECT_EQ(draw.source.bottom, rect.bottom);
        EXPECT_EQ(draw.translation.x, x);
        EXPECT_EQ(draw.translation.y, y);
        EXPECT_EQ(draw.colour, 0xFFFFFFFFu);
    }

    FixtureWorld play;
};

TEST_F(FixtureDrawing, TheHatchIsItsCratesRectangleBelowItsPosition)
{
    // The fractions show the truncation: 1000.9 - 600 - 37 becomes 363, and 500.5 - 300 becomes
    // 200.
    auto* hatch = play.Place<CVortexHatch>(20, 1000.9f, 500.5f);
    Begin();
    std::vector<DrawCall> draws = Draws(hatch);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, CVortexHatch::s_sprite.GetFrame(0)->m_pTexture);
    ExpectRect(draws[0], {6, 13, 84, 45}, 1000 - 600 - 37, 500 - 300);
}

TEST_F(FixtureDrawing, TheHoleTurnsItsGlowAdditivelyAndShowsItsLidOnceClosed)
{
    auto* hole = play.Place<CVortexHole>(19, 1000.0f, 600.0f);
    Begin();
    play.Frame(hole, 250.0f);
    std::vector<DrawCall> draws = Draws(hole);
    ASSERT_EQ(draws.size(), 2u);
    CSpriteFrame* frame = hole->m_animator.m_pCurrentFrame;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(draws[0].texture, frame->m_pTexture);
    EXPECT_EQ(draws[0].translation.x, 400 + frame->m_anchorX);
    EXPECT_EQ(draws[0].translation.y, 300 + frame->m_anchorY);
    CSpriteFrame* glow = CVortexHole::s_vortexSprite.GetFrame(0);
    EXPECT_EQ(draws[1].texture, glow->m_pTexture);
    EXPECT_EQ(draws[1].colour, 0xF0FFFFFFu) << "alpha 240 while open";
    EXPECT_EQ(draws[1].destinationBlend, BlendFactor::One);
    EXPECT_FLOAT_EQ(draws[1].angle, 0.5f) << "2 radians a second";
    EXPECT_EQ(draws[1].translation.y, 300 - 35 + glow->m_anchorY);

    hole->m_closed = 1;
    // Once closed, the glow's alpha follows this timer: 1500 ms gives 120, half of the open 240,
    // and 0 leaves the lid alone.
    hole->m_finishTimer = 1500.0f;
    draws = Draws(hole);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].texture, CVortexHole::s_closedSprite.GetFrame(0)->m_pTexture);
    EXPECT_EQ(draws[1].colour, 0x78FFFFFFu) << "120 at 1500 ms left";
    hole->m_finishTimer = 0.0f;
    EXPECT_EQ(Draws(hole).size(), 1u) << "the glow is gone";
}

TEST_F(FixtureDrawing, GateLeavesSitByTheirWorldsOffsets)
{
    auto* gate = play.Place<CEgyptianGate>(2, 1000.0f, 400.0f);
    Begin();
    // Cut to 50, it moves the leaves that far each way: y is 100 - 50 - 203 = -153 for the first
    // and 100 + 50 + 10 = 160 for the second.
    gate->m_opening = 50.7f;
    std::vector<DrawCall> draws = Draws(gate);
    ASSERT_EQ(draws.size(), 2u);
    ExpectRect(draws[0], {103, 13, 162, 243}, 400, 100 - 50 - 203);
    ExpectRect(draws[1], {6, 8, 65, 238}, 400, 100 + 50 + 10);
    EXPECT_EQ(draws[0].texture, CEgyptianGate::s_sheet.GetFrame(0)->m_pTexture);
}

class UndergroundDrawing : public FixtureDrawing
{
protected:
    UndergroundDrawing() : FixtureDrawing("underground") {}
};

TEST_F(UndergroundDrawing, GateLeavesSitByTheirWorldsOffsets)
{
    auto* gate = play.Place<CUndergroundGate>(37, 1000.0f, 400.0f);
    Begin();
    std::vector<DrawCall> draws = Draws(gate);
    ASSERT_EQ(draws.size(), 2u);
    ExpectRect(draws[0], {103, 13, 162, 243}, 400, 100 - 198);
    ExpectRect(draws[1], {6, 8, 65, 238}, 400, 100 + 5);
    EXPECT_EQ(draws[0].texture, CUndergroundGate::s_sheet.GetFrame(0)->m_pTexture);
}

TEST_F(FixtureDrawing, ButtonsTurnAboutTheirPivotPressedOrArmed)
{
    auto* button = play.Place<CEgyptianGateButton>(3, 1000.0f, 700.0f);
    button->m_angle = 0.5f * Pi;
    Begin();
    for (int32_t pressed : {0, 1})
    {
        button->m_pressed = pressed;
        std::vector<DrawCall> draws = Draws(button);
        ASSERT_EQ(draws.size(), 1u);
        // The corner is the position less the pivot (18, 8), so the pivot lands on (400, 400)
        // whichever rectangle is drawn.
        ExpectRect(draws[0], pressed ? platform::Rect{193, 112, 242, 143} : platform::Rect{193, 48, 242, 81},
                   400 - 18, 400 - 8);
        ASSERT_TRUE(draws[0].hasCentre);
        EXPECT_EQ(draws[0].centre.x, 18.0f);
        EXPECT_EQ(draws[0].centre.y, 8.0f);
        EXPECT_EQ(draws[0].angle, 0.5f * Pi);
    }
}

class SpaceDrawing : public FixtureDrawing
{
protected:
    SpaceDrawing() : FixtureDrawing("space") {}
};

TEST_F(SpaceDrawing, SwingerRodsTurnAQuarterBackFromTheSwingAndTheBodyHangsBelow)
{
    auto* swinger = play.Place<CSpaceSwinger>(29, 1000.0f, 300.0f);
    Begin();
    play.Frame(swinger, 1500.0f); // phase 1
    std::vector<DrawCall> draws = Draws(swinger);
    // Two rods, then the body, whose offset is 251 * sin(0.66089) = 154.07 across and 251 *
    // cos(0.66089) = 198.15 down before the cut to whole pixels.
    ASSERT_EQ(draws.size(), 3u);
    for (int i = 0; i < 2; ++i)
    {
        ExpectRect(draws[i], {5, 91, 253, 106}, i == 0 ? 400 - 86 : 400 + 86, 0);
        EXPECT_EQ(draws[i].centre.x, 2.0f);
        EXPECT_EQ(draws[i].centre.y, 8.0f);
        // The swing at phase 1 is pi/4 * sin(1) = 0.66089. The rod lies flat in the sheet, hence
        // the quarter turn taken off.
        EXPECT_FLOAT_EQ(draws[i].angle, 0.6608897f - Pi / 2.0f);
    }
    // (trunc(400 - 119 + 154.07), trunc(0 + 198.15))
    ExpectRect(draws[2], {2, 1, 255, 80}, 435, 198);
    EXPECT_EQ(draws[2].texture, CSpaceSwinger::s_sheet.GetFrame(0)->m_pTexture);
}

TEST_F(FixtureDrawing, TheCrusherHeadFollowsItsExtensionAndItsDustFades)
{
    auto* hummer = play.Place<CEgyptianHummer>(4, 1000.0f, 700.0f);
    Begin();
    // Cut to 60, so the head is 100 above the fixture's y of 400; 160 would bring it level.
    hummer->m_extension = 60.5f;
    std::vector<DrawCall> draws = Draws(hummer);
    ASSERT_EQ(draws.size(), 1u);
    CSpriteFrame* head = CEgyptianHummer::s_head.GetFrame(0);
    EXPECT_EQ(draws[0].texture, head->m_pTexture);
    EXPECT_EQ(draws[0].translation.x, 400 + head->m_anchorX);
    EXPECT_EQ(draws[0].translation.y, 60 + 400 - 160 + head->m_anchorY);

    hummer->m_extension = 160.0f;
    hummer->m_state = CHummer::MovingDown;
    play.Frame(hummer, 16.0f); // the impact, on screen
    // Written after the update so that the render sees exactly 1000. One head and fifteen puffs
    // make sixteen calls.
    hummer->m_dustTimer = 1000;
    draws = Draws(hummer);
    ASSERT_EQ(draws.size(), 16u);
    CSpriteFrame* smoke = CPlayerShip::s_smokeSprite.GetFrame(0);
    for (size_t i = 1; i < draws.size(); ++i)
    {
        EXPECT_EQ(draws[i].texture, smoke->m_pTexture);
        // The factors below use the colour, so the grey of 0x7F sets the puff's strength and the
        // alpha of 1 does not.
        EXPECT_EQ(draws[i].colour, 0x017F7F7Fu);
        EXPECT_EQ(draws[i].sourceBlend, BlendFactor::SourceColour);
        EXPECT_EQ(draws[i].destinationBlend, BlendFactor::InverseSourceColour);
        EXPECT_EQ(draws[i].translation.y, 400 + smoke->m_anchorY);
        EXPECT_EQ(draws[i].angle, 0.0f);
    }
    EXPECT_EQ(draws[0].sourceBlend, BlendFactor::SourceAlpha);
}

TEST_F(FixtureDrawing, APopUpFadesToHalfAtOneSecond)
{
    Begin();
    CHud::LoadSprites(); // its font, as the level's loading does
    auto* popUp = dynamic_cast<CScoreEarnedObject*>(play.Level().Spawn(58, 1000.0f, 500.0f));
    ASSERT_NE(popUp, nullptr);
    popUp->SetValue(2147483647);
    // 100 updates of 10 ms make the one second; half of 255 is cut to 127, which is 0x7F.
    for (int i = 0; i < 100; ++i)
        play.Frame(popUp, 10.0f);
    std::vector<DrawCall> draws = Draws(popUp);
    ASSERT_EQ(draws.size(), 10u) << "every digit";
    for (const DrawCall& draw : draws)
        EXPECT_EQ(draw.colour, 0x7FFFFFFFu);
}
} // namespace
