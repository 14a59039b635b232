// The player ship's drawing on the recording device: the rope, the death
// burst with the new ship fading in, the shield, the ship's frame, the
// invulnerability glow and the thrusters, in that order and with their
// colours; and a "ship" sprite with fewer frames than the turn has.

#include "engine/app/GameSettings.h"
#include "engine/graphics/GraphicsLayer.h"
#include "tests/support/lib/RecordingGraphicsDevice.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tests/world/ShipTestSupport.h"
#include "tools/SpritePackWriter.h"
#include "world/VortexHatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using DrawCall = RecordingGraphicsDevice::DrawCall;
using Strings = std::vector<std::string>;
using platform::BlendFactor;

constexpr float Pi = 3.14159265f;

// Textures are compared by pointer, so a draw matches only a frame that this sprite holds at the
// moment of the call. A sprite with no frames matches nothing.
bool Shows(const CKVSprite& sprite, const platform::Texture* texture)
{
    for (CSpriteFrame* frame = sprite.m_pFirstFrame; frame; frame = frame->m_pNext)
        if (frame->m_pTexture == texture)
            return true;
    return false;
}

// The sprite a draw showed, by the ship's class-wide handles.
std::string SpriteOf(const DrawCall& draw)
{
    // The table holds pointers to the class-wide handles and the frames are walked anew on each
    // call, so draws must be named while the sprites are still loaded. If two sprites shared a
    // texture, the earlier entry would win.
    const struct
    {
        const CKVSprite* sprite;
        const char* name;
    } sprites[] = {
        {&CPlayerShip::s_shipSprite, "ship"},   {&CPlayerShip::s_shieldSprite, "Shield"},
        {&CPlayerShip::s_deathSprite, "Fn"},    {&CPlayerShip::s_glowSprite, "Glow"},
        {&CPlayerShip::s_smokeSprite, "smoke"}, {&CPlayerShip::s_flameSprite, "ShipFlame"},
        {&CVortexHatch::s_sprite, "Hatch"},
    };
    for (const auto& entry : sprites)
        if (Shows(*entry.sprite, draw.texture))
            return entry.name;
    // A draw of an unlisted sprite still gets a name, so it shows up as a mismatch in the compared
    // lists instead of vanishing from them.
    return "other";
}

// One name per draw, in draw order, so an index into the names is also an index into the draws.
Strings SpritesOf(const std::vector<DrawCall>& draws)
{
    Strings names;
    for (const DrawCall& draw : draws)
        names.push_back(SpriteOf(draw));
    return names;
}

// The draws of three flames without smoke.
Strings Flames()
{
    // Each flame is followed by its own "Glow" draw. The invulnerability glow has the same name,
    // so only the position in the list tells the two apart.
    return {"ShipFlame", "Glow", "ShipFlame", "Glow", "ShipFlame", "Glow"};
}

// The first list is taken by value and extended as a copy, which lets calls be nested to build a
// long expected order.
Strings Join(Strings a, const Strings& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// With One as the destination factor the picture behind is kept in full and the source is added to
// it, weighted by its alpha.
bool Additive(const DrawCall& draw)
{
    return draw.sourceBlend == BlendFactor::SourceAlpha && draw.destinationBlend == BlendFactor::One;
}

class ShipDrawing : public ::testing::Test
{
protected:
    // The ship's reference point on the screen.
    int32_t ScreenX() { return static_cast<int32_t>(ship.m_x) - play.Level().m_tileMap.m_cameraX; }
    // The position is cut to whole pixels before the camera is subtracted, so expected
    // translations can be compared exactly.
    int32_t ScreenY() { return static_cast<int32_t>(ship.m_y) - play.Level().m_tileMap.m_cameraY; }

    ShipWorld play;
    // Bound to the ship that play creates, so play has to stay declared first: members are
    // initialised in declaration order.
    CPlayerShip& ship = *play.ship;
};

TEST_F(ShipDrawing, ALivingShipDrawsShieldFrameGlowAndFlamesInOrder)
{
    ship.m_invulnerability = 1250;
    const std::vector<DrawCall> draws = play.world.RenderLevel();
    const Strings ship4 = {"ship", "ship", "ship", "ship"};
    EXPECT_EQ(SpritesOf(draws), Join(Join(Join({"Shield", "ship"}, ship4), {"Glow", "Glow"}), Flames()));
    // The order check above does not stop the test on failure, so the size is asserted before the
    // first two draws are indexed.
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0].colour, 0x7F7F7F7Fu) << "1250 * 255 / 2500 in every channel";
    EXPECT_EQ(draws[0].scaling.x, 1.4f);
    EXPECT_TRUE(Additive(draws[0]));
    EXPECT_EQ(draws[1].colour, 0xFFFFFFFFu) << "no hit flash";
    EXPECT_EQ(draws[1].destinationBlend, BlendFactor::InverseSourceAlpha);
    EXPECT_EQ(draws[1].translation.x, static_cast<float>(ScreenX() - 24)) << "the demo frame's anchor is (-24, -24)";
    EXPECT_EQ(draws[1].translation.y, static_cast<float>(ScreenY() - 24));
    // Facing up: frame 18, turned by what is left over beyond it.
    EXPECT_EQ(draws[1].texture, CPlayerShip::s_shipFrames[18]->m_pTexture);
    // Exact equality works because the expected value comes from the same function with the same
    // angle.
    EXPECT_EQ(draws[1].angle, ship.LeftoverTurn(ship.m_angle));
    for (size_t i = 2; i < draws.size(); ++i)
        EXPECT_TRUE(Additive(draws[i])) << i;
}

TEST_F(ShipDrawing, TheGlowBrightensOverTheLastOfTheInvulnerability)
{
    struct Case
    {
        // The expected values fit (invulnerability - 3750) * 255 / 1500, cut to a whole number:
        // 4500 gives 750 * 255 / 1500 = 127. 6000 expects 212, the same as 5000 does in the dead
        // ship's test, so the brightness no longer grows there.
        int32_t invulnerability;
        uint32_t d;
    } cases[] = {{3750, 0}, {4500, 127}, {6000, 212}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.invulnerability);
        ship.m_invulnerability = c.invulnerability;
        const std::vector<DrawCall> draws = play.world.RenderLevel();
        // Shield, ship frame, four enlarged ships, two glows and six flame draws make 14. They are
        // issued even when d is 0, which keeps the indices below fixed.
        ASSERT_EQ(draws.size(), 14u);
        const float scales[] = {1.5f, 1.4f, 1.3f, 1.2f};
        for (int i = 0; i < 4; ++i)
        {
            // For d = 127 this is 0x7F00007F; red and green stay 0.
            EXPECT_EQ(draws[2 + i].colour, c.d << 24 | c.d) << "alpha and blue";
            EXPECT_EQ(draws[2 + i].scaling.x, scales[i]);
        }
        for (int i = 6; i < 8; ++i)
        {
            // The multiplication copies d into all four channels, 127 becoming 0x7F7F7F7F. It
            // cannot carry between channels while d is at most 255.
            EXPECT_EQ(draws[i].colour, c.d * 0x01010101u);
            EXPECT_EQ(draws[i].scaling.x, 3.0f);
        }
    }
}

TEST_F(ShipDrawing, TheDeadShipIsTheBurstWithTheNewShipFadingIn)
{
    // The dead state is set by hand, without a call to Die(), so the timer and the invulnerability
    // are exactly the values given here.
    ship.m_hitPoints = -1;
    ship.m_deathTimer = 750;
    ship.m_invulnerability = 5000;
    const std::vector<DrawCall> draws = play.world.RenderLevel();
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(SpritesOf(draws), (Strings{"Fn", "ship", "Shield", "ship", "ship", "ship", "ship", "Glow", "Glow"}))
        << "no living frame and no flames";
    ASSERT_EQ(draws.size(), 9u);
    // The burst at 3750 - 750 = 3000 ms: twice the size, a whole turn, white.
    EXPECT_EQ(draws[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(draws[0].scaling.x, 2.0f);
    EXPECT_FLOAT_EQ(draws[0].angle, 2.0f * Pi);
    EXPECT_EQ(draws[1].colour, 0x7FFFFFFFu) << "255 * (1500 - 750) / 1500";
    EXPECT_EQ(draws[2].colour, 0x7F7F7F7Fu) << "the shield fades in alike";
    // 212 is also what the living ship's glow shows at its brightest, so the fade that halves the
    // ship and the shield does not dim these draws.
    EXPECT_EQ(draws[3].colour, 212u << 24 | 212u);
    for (const DrawCall& draw : draws)
        EXPECT_TRUE(Additive(draw));

    // Before the last 1500 ms only the burst shows.
    ship.m_deathTimer = 2000;
    // The invulnerability is still 5000 here, yet neither shield nor glow is drawn: the new ship's
    // fade-in governs them as well.
    EXPECT_EQ(SpritesOf(play.world.RenderLevel()), (Strings{"Fn"}));
}

TEST_F(ShipDrawing, TheRopeRunsFromTheShipToTheHatch)
{
    auto* hatch = new CVortexHatch();
    // Offsets of 60 and 80 make a 3-4-5 triangle, so the rope's length is exactly 100 px.
    hatch->m_x = ship.m_x + 60.0f;
    hatch->m_y = ship.m_y + 80.0f;
    play.Level().AddObject(hatch, false);
    ship.m_pHatch = hatch;
    ship.m_invulnerability = 0;
    const std::vector<DrawCall> draws = play.world.RenderLevel();
    ASSERT_FALSE(draws.empty());
    const DrawCall& rope = draws[0];
    EXPECT_EQ(SpriteOf(rope), "Hatch");
    ASSERT_TRUE(rope.hasSource);
    EXPECT_EQ(rope.source.left, 1);
    EXPECT_EQ(rope.source.top, 1);
    EXPECT_EQ(rope.source.right, 84);
    EXPECT_EQ(rope.source.bottom, 9);
    // The translation is the ship's point less the centre (1, 4), so the rope's turning point,
    // halfway down its 8 px high strip, lies on the ship.
    EXPECT_EQ(rope.translation.x, static_cast<float>(ScreenX() - 1));
    EXPECT_EQ(rope.translation.y, static_cast<float>(ScreenY() - 4));
    EXPECT_EQ(rope.centre.x, 1.0f);
    EXPECT_EQ(rope.centre.y, 4.0f);
    // Its picture's +x turned onto the hatch: (60, 80) is 100 px away.
    EXPECT_FLOAT_EQ(rope.angle, std::atan2(60.0f, 80.0f) - Pi / 2.0f);
    // The strip is 84 - 1 = 83 px wide and 0.01204819 is 1 / 83, so the scale of about 1.205
    // stretches it to the full 100 px. The height is not scaled.
    EXPECT_FLOAT_EQ(rope.scaling.x, 100.0f * 0.01204819f);
    EXPECT_EQ(rope.scaling.y, 1.0f);
    // The rope is cut from the hatch's own sprite, which is why "Hatch" stands at both ends of the
    // list.
    EXPECT_EQ(SpritesOf(draws), Join(Join({"Hatch", "ship"}, Flames()), {"Hatch"}))
        << "no shield or glow without invulnerability; the hatch itself last";
}

TEST_F(ShipDrawing, WithoutParticleDetailTheFlamesBurnWithoutSmoke)
{
    ship.m_invulnerability = 0;
    // ThrustForward() runs ahead of Frame(), which sets the frame time itself, so without this
    // line the first thrust would come before the 10 ms are in force.
    play.world.App().m_frameTime = 10.0;
    for (int i = 0; i < 3; ++i)
    {
        ship.ThrustForward();
        play.Frame();
    }
    // The smoke sits between the first flame and its glow; the other two flames have none, as only
    // forward thrust was given.
    Strings withSmoke = {"ship", "ShipFlame"};
    for (int i = 0; i < 4; ++i)
        withSmoke.push_back("smoke"); // two particles, each drawn twice
    withSmoke = Join(withSmoke, {"Glow", "ShipFlame", "Glow", "ShipFlame", "Glow"});
    EXPECT_EQ(SpritesOf(play.world.RenderLevel()), withSmoke);
    play.world.App().m_settings.SetParticlesDetail(0);
    // No update runs between the two renders, so the particles are not aged away: the detail
    // setting alone keeps them from being drawn.
    EXPECT_EQ(SpritesOf(play.world.RenderLevel()), Join({"ship"}, Flames()));
}

// ---------------------------------------------------------------------------
// A "ship" sprite of 10 frames.

TEST(ShipFrameTable, EntriesPastAShortSpriteStayEmptyAndDrawNothing)
{
    TempFolder folder;
    DebugOutputCapture output;
    CGraphicsLayer layer{nullptr};
    ScopedRecordingDevice device;
    CApplicationManager manager{true};
    CSpritePackWriter writer;
    PackSprite ship = OneFrameSprite("ship", PackPicture(8, 8, 0xFF0000FFu));
    // Ten frames are fewer than the table's FrameCount, so the entries from 10 on have no frame to
    // point to.
    ship.frames.resize(10, ship.frames[0]);
    writer.Add(ship);
    // The ship's other sprites get one small frame each, so that the pack has an entry under each
    // of these names.
    for (const char* name : {"Shield", "Fn", "Glow", "smoke", "ShipFlame"})
        writer.Add(OneFrameSprite(name, PackPicture(4, 4, 0xFFFFFFFFu)));
    const std::string path = folder.File("2DArt.kvt");
    ASSERT_TRUE(writer.Write(path));
    ASSERT_TRUE(manager.m_spritePack.Open(path.c_str(), "rb"));
    CPlayerShip::LoadSprites();
    for (int32_t i = 0; i < CPlayerShip::FrameCount; ++i)
        EXPECT_EQ(CPlayerShip::s_shipFrames[i] != nullptr, i < 10) << i;

    CLevel level;
    auto* player = new CPlayerShip();
    player->m_x = 100.0f;
    player->m_y = 100.0f;
    level.AddObject(player, false);
    // The recorded draws are cleared first, so the count covers this one Render() call. Only
    // "ship" draws count, whatever else is drawn.
    auto shipDraws = [&](float angle) {
        player->m_angle = angle;
        device->m_draws.clear();
        player->Render();
        int count = 0;
        for (const DrawCall& draw : device->m_draws)
            count += SpriteOf(draw) == "ship";
        return count;
    };
    // Frames are 5 degrees (0.0872665) apart, starting from frame 0 at Pi / 2: 0.1 / 0.0872665 is
    // 1.15, hence frame 1. An angle of 1.0 lies 5.712 further round from there, and 5.712 /
    // 0.0872665 is 65.5, hence frame 65, an empty entry.
    EXPECT_EQ(shipDraws(Pi / 2.0f + 0.1f), 1) << "frame 1";
    EXPECT_EQ(shipDraws(1.0f), 0) << "frame 65";
    // The player outlives this call, so the table has to be emptied as well, or its entries would
    // still point to released frames. Nothing is rendered after it.
    CPlayerShip::ReleaseResources();
    for (CSpriteFrame* frame : CPlayerShip::s_shipFrames)
        EXPECT_EQ(frame, nullptr);
}
} // namespace
