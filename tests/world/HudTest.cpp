/*
 * Drives the HUD through its updates and input handlers, then checks its fields and the draw calls
 * that Render leaves in a recording graphics device. The fixture writes a pack of plain pictures,
 * opens it, loads the HUD's static sprites from it and gives the HUD a level, settings and a ship.
 * Helper functions sort the recorded draws by texture, turn glyph draws back into text and work
 * out where a scaled and turned draw lands. One update stands for 10 ms, which is what the
 * expected times count on. The last test plays through the whole game fixture instead, to cover
 * the click that closes the info bar.
 */
#include "engine/app/ApplicationManager.h"
#include "engine/app/Vector2.h"
#include "engine/graphics/FontImpact.h"
#include "engine/graphics/FullInfoFont.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/MainFontWhite.h"
#include "engine/graphics/SmallBlueScreenFont.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/input/InputLayer.h"
#include "tests/support/lib/RecordingGraphicsDevice.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tests/support/lib/WorldFixture.h"
#include "tools/SpritePackWriter.h"
#include "tools/TestDataSprites.h"
#include "units/Weapon.h"
#include "units/WeaponFactory.h"
#include "world/Hud.h"
#include "world/Level.h"
#include "world/PlayerSettings.h"
#include "world/PlayerShip.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{
using DrawCall = RecordingGraphicsDevice::DrawCall;
constexpr float Pi = 3.14159265f;
constexpr uint32_t White = 0xFFFFFFFFu;

// An application manager that keeps the game events it is sent.
class EventRecordingManager : public CApplicationManager
{
public:
    EventRecordingManager() : CApplicationManager(true) {}
    // Keeps just the event's number. The base handler is not called, so an event sent here has no
    // effect beyond the list.
    void OnGameEvent(int event, int, int) override { events.push_back(event); }
    std::vector<int> events;
};

// A text as the draws of a font show it: one glyph draw after the other on
// one line, read back through the font's table.
struct Text
{
    std::string text;
    int32_t x = 0; // the first glyph's
    int32_t y = 0;
    uint32_t colour = 0;

    // Compares place and colour along with the characters, so one EXPECT_EQ on a list of texts
    // checks all of them.
    bool operator==(const Text&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Text.
// The stream is set back to decimal because the caller goes on using it.
void PrintTo(const Text& text, std::ostream* out)
{
    *out << '"' << text.text << "\" at " << text.x << "," << text.y << " colour " << std::hex << text.colour << std::dec;
}

// Gives null for a sprite without a frame; the callers treat a null texture as matching no draw.
const platform::Texture* TextureOf(const CKVSprite& sprite)
{
    return sprite.m_pFirstFrame ? sprite.m_pFirstFrame->m_pTexture : nullptr;
}

// Walks the draws in order and gathers consecutive glyphs of the given font into texts. A
// character is recognised by its source rectangle, so the result shows what was really drawn, not
// what the HUD was asked to print.
std::vector<Text> TextsOf(const std::vector<DrawCall>& draws, CBitmapFont& font)
{
    std::vector<Text> texts;
    const platform::Texture* texture = TextureOf(*font.GetSprite());
    bool inRun = false;
    int32_t lastX = 0;
    for (const DrawCall& draw : draws)
    {
        // A draw with another texture ends the run, so two texts with a panel or icon drawn
        // between them stay apart even on the same line.
        if (!texture || draw.texture != texture)
        {
            inRun = false;
            continue;
        }
        // Stays '?' when no glyph has this source rectangle, which makes a wrong rectangle show up
        // in the compared text. If two codes share a rectangle, the higher code wins.
        char character = '?';
        for (int code = 0; code < GlyphTableSize; ++code)
        {
            const platform::Rect& glyph = font.m_glyphs[code];
            if (font.HasGlyph(static_cast<unsigned char>(code)) && glyph.left == draw.source.left &&
                glyph.top == draw.source.top && glyph.right == draw.source.right && glyph.bottom == draw.source.bottom)
                character = static_cast<char>(code);
        }
        const auto x = static_cast<int32_t>(draw.translation.x);
        const auto y = static_cast<int32_t>(draw.translation.y);
        // A new text starts after a break, on another line, in another colour or when x jumps
        // back. The inRun test has to come first: it keeps texts.back() from being used on an
        // empty list.
        if (!inRun || y != texts.back().y || x < lastX || draw.colour != texts.back().colour)
            texts.push_back({"", x, y, draw.colour});
        texts.back().text += character;
        lastX = x;
        inRun = true;
    }
    return texts;
}

// Where the draw puts a point of its source rectangle (in the rectangle's
// own pixels): scaled, turned about the centre counter-clockwise on the
// y-down screen, moved to the translation.
CVector2 Place(const DrawCall& draw, float x, float y)
{
    const float sx = draw.hasScaling ? draw.scaling.x : 1.0f;
    const float sy = draw.hasScaling ? draw.scaling.y : 1.0f;
    const float cx = draw.hasCentre ? draw.centre.x : 0.0f;
    const float cy = draw.hasCentre ? draw.centre.y : 0.0f;
    // The scale is applied before the centre is taken off, so the centre counts in scaled pixels,
    // not in those of the source.
    const float px = x * sx - cx;
    const float py = y * sy - cy;
    const float c = std::cos(draw.angle);
    const float s = std::sin(draw.angle);
    // With y pointing down, a quarter turn takes the point (1, 0) to (0, -1), which is up on the
    // screen, hence counter-clockwise. The centre is added back before the translation.
    return CVector2(px * c + py * s + cx + draw.translation.x, -px * s + py * c + cy + draw.translation.y);
}

// A draw's place and source rectangle as text, "x,y left,top-right,bottom".
std::string At(const DrawCall& draw)
{
    // Room for the longest case: two floats in %g form and four ints of 11 characters come to less
    // than 80. %g prints whole numbers without a decimal point, as the expected strings have them.
    char text[96];
    std::snprintf(text, sizeof text, "%g,%g %d,%d-%d,%d", static_cast<double>(draw.translation.x),
                  static_cast<double>(draw.translation.y), draw.source.left, draw.source.top, draw.source.right,
                  draw.source.bottom);
    return text;
}

// Keeps the order of the draws, so comparing with a list checks the order and the number of draws
// too.
std::vector<std::string> AllAt(const std::vector<DrawCall>& draws)
{
    std::vector<std::string> places;
    for (const DrawCall& draw : draws)
        places.push_back(At(draw));
    return places;
}

// A weapon of any kind that counts the shots asked of it.
class CountingWeapon : public CWeapon
{
public:
    explicit CountingWeapon(int32_t kind) : m_weaponKind(kind) {}
    int32_t GetKind() override { return m_weaponKind; }
    // Only counts the request and answers false; no projectile comes into the level, so the count
    // is the one trace of a shot.
    bool Fire() override
    {
        ++m_fires;
        return false;
    }
    int32_t m_weaponKind;
    int m_fires = 0;
};

// The anchor is the offset from the drawn position to the picture's top left corner: -16, -16
// centres a 32 x 32 picture, which is why the tests expect translations such as 642 - 16.
struct HudSprite
{
    const char* name;
    int32_t width;
    int32_t height;
    int32_t anchorX;
    int32_t anchorY;
};

// The HUD's pictures at the sizes the rectangles need; anchored where the
// game's pictures are, so the anchored draws show.
std::vector<HudSprite> HudSprites()
{
    std::vector<HudSprite> sprites = {
        {"HUDMain", 256, 232, 0, 0},         {"HUDScore", 160, 40, 0, 0},     {"HUDWeapons", 184, 192, 0, 0},
        {"HUDInfo1", 128, 128, 0, 0},        {"HUDInfo2", 128, 128, 0, 0},    {"HUDInfo3", 128, 128, 0, 0},
        {"HUDInfoBarArrow", 32, 32, -16, 0}, {"CrossHair", 32, 32, -16, -16},
    };
    // One picture for each icon name, in the order of the names. The tests find a weapon's icon at
    // its kind less one: kind 8 at index 7, kind 16 at index 15.
    for (const char* icon : CHud::IconNames)
        sprites.push_back({icon, 32, 32, -16, -16});
    return sprites;
}

class Hud : public ::testing::Test
{
protected:
    // The order matters: the pack is written and opened before the HUD loads its sprites, and the
    // HUD gets its level before Reset. An ASSERT that fails here keeps the test body from running.
    void SetUp() override
    {
        CSpritePackWriter writer;
        AddStartUpSprites(writer);
        for (const HudSprite& sprite : HudSprites())
            writer.Add(OneFrameSprite(sprite.name, PackPicture(sprite.width, sprite.height, 0xFF808080u),
                                      sprite.anchorX, sprite.anchorY));
        const std::string path = folder.File("2DArt.kvt");
        ASSERT_TRUE(writer.Write(path));
        ASSERT_TRUE(manager.m_spritePack.Open(path.c_str(), "rb"));
        CHud::LoadSprites();
        CHud::LoadSounds();
        // Milliseconds per update. A step of 10 is exact in floating point, so sums such as 500 or
        // 10000 can be compared with EXPECT_EQ.
        manager.m_frameTime = 10.0;
        level.m_pSettings = &settings;
        ship = new CPlayerShip();
        ship->Reset();
        ship->m_x = 400.0f;
        ship->m_y = 300.0f;
        level.AddObject(ship, false);
        hud.m_pLevel = &level;
        hud.Reset();
    }
    // The sprites are static and outlive a single HUD object, so they are released here, while the
    // device and manager members still exist.
    void TearDown() override { CHud::ReleaseResources(); }

    void Update(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            hud.Update();
    }
    // Updates until the info bar leaves the state (1000 at most): how many.
    int UpdatesIn(int32_t state)
    {
        // The limit turns a bar that is stuck in its state into a failed check on the count or the
        // next state instead of an endless loop.
        int updates = 0;
        while (hud.m_infoBarState == state && updates < 1000)
        {
            Update();
            ++updates;
        }
        return updates;
    }
    // The panels fully in.
    void SlideIn()
    {
        // A slide is a panel's distance from its resting place. The tests of the contents start
        // from 0 because a panel that is still sliding shows nothing inside.
        hud.m_mainSlide = hud.m_scoreSlide = hud.m_weaponsSlide = 0.0f;
    }
    std::vector<DrawCall> Render()
    {
        // Clearing first means that the result holds one frame only, however often a test renders.
        device->m_draws.clear();
        hud.Render();
        return device->m_draws;
    }
    // A null texture finds nothing, so a sprite that failed to load gives an empty list rather
    // than matching draws made without a texture.
    static std::vector<DrawCall> Of(const std::vector<DrawCall>& draws, const platform::Texture* texture)
    {
        std::vector<DrawCall> found;
        for (const DrawCall& draw : draws)
            if (texture && draw.texture == texture)
                found.push_back(draw);
        return found;
    }
    static std::vector<DrawCall> Of(const std::vector<DrawCall>& draws, const CKVSprite& sprite)
    {
        return Of(draws, TextureOf(sprite));
    }
    // The time's box, the boss bar and the cross-hair's line share this one texture; the tests
    // tell them apart by showing one at a time or by the order.
    static std::vector<DrawCall> SolidDraws(const std::vector<DrawCall>& draws)
    {
        return Of(draws, CHud::s_pSolidFrame ? CHud::s_pSolidFrame->m_pTexture : nullptr);
    }
    // The weapon given to the ship's list, selected there.
    CWeapon* Give(std::vector<CWeapon*>& list, CWeapon*& selected, int32_t kind)
    {
        CWeapon* weapon = CreateWeapon(kind);
        weapon->Attach(ship, 0.0f, 42.0f);
        list.push_back(weapon);
        // The latest weapon given is the selected one, so giving a second primary also takes the
        // first one off the display.
        selected = weapon;
        return weapon;
    }
    // The x a text starts at when aligned to x (1 right, 2 centred).
    static int32_t AlignedStart(CBitmapFont& font, const char* text, int32_t x, int32_t alignment)
    {
        // The width comes from the font itself, so the expected x follows the glyph table.
        // Centring halves in whole numbers: a width of 25 at 400 starts at 388. Any alignment but
        // 1 is treated as centred.
        int32_t width = 0;
        int32_t height = 0;
        font.MeasureText(text, width, height);
        return alignment == 1 ? x - width : x - width / 2;
    }

    // Declared first and so destroyed last, after the manager that has the pack in this folder
    // open. The HUD at the end goes first, before the level it points to.
    TempFolder folder;
    DebugOutputCapture output;
    CGraphicsLayer layer{nullptr};
    ScopedRecordingDevice device;
    EventRecordingManager manager;
    CPlayerSettings settings;
    CLevel level;
    CPlayerShip* ship = nullptr; // the level's
    CHud hud;
};

TEST_F(Hud, OneUpdateAfterResetSlidesEveryPanelAndTheOpeningBar)
{
    // Values that Reset must not leave behind, so that the checks below fail if it skips one of
    // these fields.
    hud.m_mainSlide = hud.m_infoBarSlide = 0.0f;
    hud.m_clock = hud.m_crossHairSpin = 7.0f;
    hud.m_messageAge = 10.0f;
    hud.m_mouseTimer = 5.0f;
    hud.ShowBossBar(true);
    hud.Reset();
    EXPECT_EQ(g_pHud, &hud);
    EXPECT_EQ(hud.m_messageAge, 3000.0f);
    EXPECT_EQ(hud.m_bossBarShown, 0);
    hud.ShowInfoBar("Read this", nullptr);
    Update();
    EXPECT_FLOAT_EQ(hud.m_mainSlide, 253.39f);
    EXPECT_FLOAT_EQ(hud.m_scoreSlide, 32.635f);
    EXPECT_FLOAT_EQ(hud.m_weaponsSlide, 119.2f);
    EXPECT_EQ(hud.m_infoBarState, CHud::InfoBarOpening);
    EXPECT_FLOAT_EQ(hud.m_infoBarSlide, 121.4f);
    // The clock and the spin count in seconds: 10 ms add 0.01.
    EXPECT_FLOAT_EQ(hud.m_clock, 0.01f);
    EXPECT_FLOAT_EQ(hud.m_crossHairSpin, 0.01f);
    EXPECT_EQ(hud.m_mouseTimer, 0.0f);
    EXPECT_EQ(hud.m_messageAge, 3000.0f) << "a message over stays over";

    // They come to rest exactly in place, never past it.
    Update(400);
    // 400 updates are 4 s, far more than the slides need. Exact zeros show that the last step is
    // cut short at the resting place; an overshoot would leave a small negative value.
    EXPECT_EQ(hud.m_mainSlide, 0.0f);
    EXPECT_EQ(hud.m_scoreSlide, 0.0f);
    EXPECT_EQ(hud.m_weaponsSlide, 0.0f);
    // Sliding, the panels draw at their slides and show nothing inside.
    hud.Reset();
    Update();
    const std::vector<DrawCall> draws = Render();
    const std::vector<DrawCall> main = Of(draws, CHud::s_mainPanel);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0].translation.x, -255.0f); // trunc(-2 - 253.39)
    ASSERT_EQ(Of(draws, CHud::s_scorePanel).size(), 1u);
    // Positions are cut to whole pixels towards zero: -32.635 gives -32, and the weapons panel's
    // 480 + 119.2 gives 599.
    EXPECT_EQ(Of(draws, CHud::s_scorePanel)[0].translation.y, -32.0f);
    ASSERT_EQ(Of(draws, CHud::s_weaponsPanel).size(), 1u);
    EXPECT_EQ(Of(draws, CHud::s_weaponsPanel)[0].translation.y, 599.0f);
    EXPECT_TRUE(TextsOf(draws, g_fontImpact).empty());
    EXPECT_TRUE(TextsOf(draws, g_mainFontWhite).empty());
}

TEST_F(Hud, InfoBarOpensStaysOutTenSecondsAndCloses)
{
    hud.ShowInfoBar("Read this", nullptr);
    const int opening = UpdatesIn(CHud::InfoBarOpening);
    ASSERT_EQ(hud.m_infoBarState, CHud::InfoBarShown);
    EXPECT_EQ(hud.m_infoBarSlide, 0.0f);
    EXPECT_EQ(hud.m_infoBarShownTime, 0.0f);
    EXPECT_LT(opening, 100) << "it slides out in well under a second";

    // 1000 updates bring the time to exactly 10000 ms, which still counts as shown; one more
    // passes the limit and starts the closing.
    Update(1000);
    EXPECT_EQ(hud.m_infoBarState, CHud::InfoBarShown);
    EXPECT_EQ(hud.m_infoBarShownTime, 10000.0f);
    Update();
    EXPECT_EQ(hud.m_infoBarState, CHud::InfoBarClosing);
    const int closing = UpdatesIn(CHud::InfoBarClosing);
    EXPECT_EQ(hud.m_infoBarState, CHud::InfoBarHidden);
    // The slide ends at exactly 128, one bar height, so the next opening starts from a known
    // place.
    EXPECT_EQ(hud.m_infoBarSlide, 128.0f);
    EXPECT_LT(closing, 100);
}

TEST_F(Hud, ASecondInfoBarWhileOutStaysOutAndRestartsItsTime)
{
    hud.ShowInfoBar("First", nullptr);
    Update(100);
    ASSERT_EQ(hud.m_infoBarState, CHud::InfoBarShown);
    Update(600);
    const float shown = hud.m_infoBarShownTime;
    // Makes sure that much of the ten seconds has gone. Without that, a time that was not
    // restarted could still last through the loop below.
    ASSERT_GT(shown, 5000.0f);
    hud.ShowInfoBar("Second", nullptr);
    EXPECT_TRUE(hud.m_infoBarText.Equals("Second"));
    for (int i = 0; i < 1000; ++i)
    {
        Update();
        ASSERT_EQ(hud.m_infoBarSlide, 0.0f) << "update " << i;
        // Only closing is ruled out, so the state may pass through opening again with the slide
        // already at 0. The two updates after the loop leave room for the step this takes.
        ASSERT_NE(hud.m_infoBarState, CHud::InfoBarClosing) << "update " << i;
    }
    EXPECT_EQ(hud.m_infoBarState, CHud::InfoBarShown);
    Update(2);
    EXPECT_EQ(hud.m_infoBarState, CHud::InfoBarClosing);

    // Shown again while closing, it comes back out from where it was.
    Update(5);
    const float slide = hud.m_infoBarSlide;
    ASSERT_GT(slide, 0.0f);
    ASSERT_LT(slide, 128.0f);
    hud.ShowInfoBar("Third", nullptr);
    Update();
    EXPECT_EQ(hud.m_infoBarState, CHud::InfoBarOpening);
    // Less than before, so the bar turned round where it was; starting again from 128 would make
    // it jump out of sight.
    EXPECT_LT(hud.m_infoBarSlide, slide);
}

TEST_F(Hud, OnlyALeftClickOnABarOutOverHalfASecondClosesItAndLatchesTheInput)
{
    hud.OnMouseButtonDown(0); // hidden
    hud.ShowInfoBar("Read this", nullptr);
    hud.OnMouseButtonDown(0); // opening
    Update(100);
    ASSERT_EQ(hud.m_infoBarState, CHud::InfoBarShown);
    // Steps of 10 ms land on 500 exactly, which the next check relies on to test the limit itself:
    // the click has to come after more than 500 ms.
    while (hud.m_infoBarShownTime < 500.0f)
        Update();
    ASSERT_EQ(hud.m_infoBarShownTime, 500.0f);
    hud.OnMouseButtonDown(0);
    EXPECT_EQ(hud.m_infoBarState, CHud::InfoBarShown) << "at 500 ms it stays";
    EXPECT_TRUE(manager.events.empty());
    Update();
    hud.OnMouseButtonDown(1);
    hud.OnMouseButtonDown(2);
    EXPECT_EQ(hud.m_infoBarState, CHud::InfoBarShown);
    EXPECT_TRUE(manager.events.empty());
    hud.OnMouseButtonDown(0);
    EXPECT_EQ(hud.m_infoBarState, CHud::InfoBarClosing);
    // Event 1 goes out once, with the click that is accepted. The game test at the end shows the
    // outcome: the input latch is set.
    EXPECT_EQ(manager.events, std::vector<int>{1});
    hud.OnMouseButtonDown(0);
    EXPECT_EQ(manager.events, std::vector<int>{1}) << "closing, a click does nothing more";

    // A message pause's end closes it too, but not a hidden bar.
    hud.m_infoBarState = CHud::InfoBarHidden;
    hud.CloseInfoBar();
    EXPECT_EQ(hud.m_infoBarState, CHud::InfoBarHidden);
    // Unlike a click, CloseInfoBar does not wait for the bar to be out; it turns an opening one
    // round at once.
    hud.m_infoBarState = CHud::InfoBarOpening;
    hud.CloseInfoBar();
    EXPECT_EQ(hud.m_infoBarState, CHud::InfoBarClosing);
}

TEST_F(Hud, TheWheelSelectsTheNextAndThePreviousPrimary)
{
    CInputLayer input;
    Give(ship->m_primaries, ship->m_pSelectedPrimary, 1);
    CWeapon* plasma = Give(ship->m_primaries, ship->m_pSelectedPrimary, 2);
    CWeapon* laser = Give(ship->m_primaries, ship->m_pSelectedPrimary, 3);
    ship->m_pSelectedPrimary = plasma;
    struct Case
    {
        // Only the sign counts: from the plasma, -240 moves back one place to the first weapon,
        // not two. The cases build on each other, each starting from the selection the one before
        // it left.
        int32_t wheel;
        CWeapon* selected;
    } cases[] = {{120, laser}, {0, laser}, {-120, plasma}, {-240, ship->m_primaries[0]}};
    for (const Case& c : cases)
    {
        hud.m_mouseTimer = 0.0f;
        input.m_mouse.m_lastWheel = c.wheel;
        // A call with no movement is enough to restart the 3000 ms of mouse activity, so turning
        // the wheel brings the cross-hair back too.
        hud.OnMouseMove(0, 0);
        EXPECT_EQ(ship->m_pSelectedPrimary, c.selected) << "wheel " << c.wheel;
        EXPECT_EQ(hud.m_mouseTimer, 3000.0f);
    }
}

TEST_F(Hud, TheCursorGivesTheShipItsBearingAndDistanceWhileTheMouseIsActive)
{
    // The ship's place on the screen is its world place less the camera, cut to whole pixels:
    // 1400.5 - 1000 and 500.9 - 200 give (400, 300). With the fractions kept, the distances below
    // would not come to an even 100.
    level.m_tileMap.m_cameraX = 1000;
    level.m_tileMap.m_cameraY = 200;
    ship->m_x = 1400.5f;
    ship->m_y = 500.9f;
    ship->m_angle = 1.25f;
    struct Case
    {
        int32_t x, y; // the application's cursor
        float distance;
        float angle;
    } cases[] = {
        {500, 300, 100.0f, Pi / 2.0f}, // right of the ship
        {400, 400, 100.0f, 0.0f},      // below: the heading convention's 0
        {400, 200, 100.0f, Pi},
        {-50, 300, 400.0f, -Pi / 2.0f},      // held to the screen's left edge
        {900, 700, std::sqrt(400.0f * 400.0f + 300.0f * 300.0f), std::atan2(400.0f, 300.0f)}, // and to its corner
    };
    for (const Case& c : cases)
    {
        manager.m_cursorX = c.x;
        manager.m_cursorY = c.y;
        // Restarts the activity time, without which the update would give the ship's own angle
        // instead of the bearing. The bearing is atan2(dx, dy): 0 points down and a quarter of a
        // turn points right.
        hud.OnMouseMove(1, 0);
        Update();
        EXPECT_FLOAT_EQ(hud.m_cursorDistance, c.distance) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(hud.m_cursorAngle, c.angle) << c.x << ", " << c.y;
    }
    // The last case asked for (900, 700). The cursor is held to the 800 x 600 screen, giving
    // offsets of 400 and 300 and a distance of 500.
    EXPECT_EQ(hud.m_cursorX, 800);
    EXPECT_EQ(hud.m_cursorY, 600);

    // The mouse left alone for 3 s: the ship's own angle, so it stops
    // following the cursor; the cross-hair fades out over the last second.
    manager.m_cursorX = 500;
    manager.m_cursorY = 300;
    hud.OnMouseMove(1, 0);
    // 200 updates take 2000 of the 3000 ms; the bearing still follows the cursor while the last
    // second runs.
    Update(200);
    EXPECT_FLOAT_EQ(hud.m_mouseTimer, 1000.0f);
    EXPECT_FLOAT_EQ(hud.m_cursorAngle, Pi / 2.0f);
    Update(100);
    EXPECT_EQ(hud.m_mouseTimer, 0.0f);
    EXPECT_EQ(hud.m_cursorAngle, 1.25f);
    // Idle, only the angle falls back to the ship's; the distance keeps following the cursor.
    EXPECT_FLOAT_EQ(hud.m_cursorDistance, 100.0f);
}

TEST_F(Hud, HullAndShieldBarsAreAsWideAsTheirPoints)
{
    SlideIn();
    struct Case
    {
        // Full points are 250, drawn 126 px wide for the hull and 128 for the shield, cut to whole
        // pixels: hull 125 gives 63, shield 100 gives 51. A shield of 1 comes to half a pixel and,
        // like negative points, draws no bar.
        int32_t hull;
        int32_t shield;
        int32_t hullWidth; // 0: no bar
        int32_t shieldWidth;
    } cases[] = {{250, 250, 126, 128}, {125, 1, 63, 0}, {250, 0, 126, 0}, {-1, 100, 0, 51}};
    for (const Case& c : cases)
    {
        ship->m_hitPoints = c.hull;
        ship->m_shield = c.shield;
        // The panel is drawn first, the bars over it. Each bar is cut from the same picture,
        // starting at column 3, so its right edge is 3 plus the width.
        std::vector<std::string> expected = {"-2,0 0,0-256,193"};
        if (c.hullWidth > 0)
            expected.push_back("42,97 3,196-" + std::to_string(3 + c.hullWidth) + ",210");
        if (c.shieldWidth > 0)
            expected.push_back("34,62 3,216-" + std::to_string(3 + c.shieldWidth) + ",230");
        EXPECT_EQ(AllAt(Of(Render(), CHud::s_mainPanel)), expected) << "hull " << c.hull << ", shield " << c.shield;
    }
}

TEST_F(Hud, ThePrimaryShowsItsPipsItsIconAndItsTimeLeft)
{
    SlideIn();
    CWeapon* gun = Give(ship->m_primaries, ship->m_pSelectedPrimary, 1);
    std::vector<DrawCall> draws = Render();
    // Level 0: the panel alone, the icon, no time.
    EXPECT_EQ(Of(draws, CHud::s_weaponsPanel).size(), 1u);
    // The icon's centre is at (642, 557); the anchor takes 16 off each way.
    ASSERT_EQ(Of(draws, CHud::s_weaponIcons[0]).size(), 1u);
    EXPECT_EQ(Of(draws, CHud::s_weaponIcons[0])[0].translation.x, 642.0f - 16.0f);
    EXPECT_EQ(Of(draws, CHud::s_weaponIcons[0])[0].translation.y, 557.0f - 16.0f);
    EXPECT_TRUE(TextsOf(draws, g_smallBlueScreenFont).empty());
    EXPECT_TRUE(SolidDraws(draws).empty());

    CWeapon* plasma = Give(ship->m_primaries, ship->m_pSelectedPrimary, 2);
    plasma->m_level = 3;
    plasma->m_upgradeTimeLeft = 125000.0f;
    hud.m_clock = 1.0f;
    draws = Render();
    // Pips 1-3 after the panel, the top one at trunc(|sin 1| x 155 + 100).
    const std::vector<DrawCall> pips = Of(draws, CHud::s_weaponsPanel);
    EXPECT_EQ(AllAt(pips), (std::vector<std::string>{"620,480 0,1-180,120", "663,545 49,177-56,190",
                                                     "656,532 42,159-56,177", "640,532 23,154-42,163"}));
    ASSERT_EQ(pips.size(), 4u);
    EXPECT_EQ(pips[1].colour, White);
    EXPECT_EQ(pips[2].colour, White);
    // Traced: |sin 1| is 0.841, times 155 plus 100 makes 230, or E6 in the alpha byte. Only the
    // top pip blinks; those under it stay fully opaque.
    EXPECT_EQ(pips[3].colour, 0xE6FFFFFFu);
    EXPECT_EQ(Of(draws, CHud::s_weaponIcons[1]).size(), 1u);
    EXPECT_TRUE(Of(draws, CHud::s_weaponIcons[0]).empty());
    // The dark box behind the remaining time, 37 x 14 px. It appears only with the time: the level
    // 0 weapon above drew none.
    const std::vector<DrawCall> box = SolidDraws(draws);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].translation.x, 625.0f);
    EXPECT_EQ(box[0].translation.y, 519.0f);
    EXPECT_EQ(box[0].scaling.x, 37.0f);
    EXPECT_EQ(box[0].scaling.y, 14.0f);
    EXPECT_EQ(box[0].colour, 0x90000000u);

    struct Case
    {
        float ms;
        const char* shown;
    } times[] = {{125000.0f, "2:05"}, {59999.0f, "0:59"}, {60000.0f, "1:00"},
                 // A damaged save: held to the int range first.
                 {std::numeric_limits<float>::quiet_NaN(), "0:00"}, {1e30f, "35791:23"}};
    for (const Case& c : times)
    {
        // Whole seconds are cut, not rounded: 59999 ms shows 0:59. The largest int, 2147483647 ms,
        // is 2147483 s, or 35791 minutes and 23 seconds; not-a-number counts as 0.
        plasma->m_upgradeTimeLeft = c.ms;
        EXPECT_EQ(TextsOf(Render(), g_smallBlueScreenFont),
                  (std::vector<Text>{{c.shown, AlignedStart(g_smallBlueScreenFont, c.shown, 643, 2), 518, 0xFF43B5FDu}}));
    }

    // Four pips at most, the top one blinking.
    plasma->m_level = 4;
    EXPECT_EQ(Of(Render(), CHud::s_weaponsPanel).size(), 5u);
    // The sine is at its peak here, so the alpha is 155 + 100 = 255 and the blinking pip looks
    // like the others.
    hud.m_clock = Pi / 2.0f;
    EXPECT_EQ(Of(Render(), CHud::s_weaponsPanel).back().colour, White);
    EXPECT_NE(gun, nullptr);
}

TEST_F(Hud, TheSecondaryAndTheItemShowTheirIconsAndAmmunition)
{
    SlideIn();
    Give(ship->m_secondaries, ship->m_pSelectedSecondary, 8)->m_ammunition = 17;
    Give(ship->m_items, ship->m_pSelectedItem, 16)->m_ammunition = 3;
    const std::vector<DrawCall> draws = Render();
    const std::vector<DrawCall> rockets = Of(draws, CHud::s_weaponIcons[7]);
    ASSERT_EQ(rockets.size(), 1u);
    EXPECT_EQ(rockets[0].translation.x, 693.0f - 16.0f);
    EXPECT_EQ(rockets[0].translation.y, 552.0f - 16.0f);
    const std::vector<DrawCall> bomb = Of(draws, CHud::s_weaponIcons[15]);
    ASSERT_EQ(bomb.size(), 1u);
    EXPECT_EQ(bomb[0].translation.x, 745.0f - 16.0f);
    EXPECT_EQ(bomb[0].translation.y, 546.0f - 16.0f);
    // Both counts start 18 px left of their icon's centre and 3 px below it: 693 - 18 = 675 and
    // 552 + 3 = 555. They are not centred, so the number of digits does not move the start.
    EXPECT_EQ(TextsOf(draws, g_smallBlueScreenFont),
              (std::vector<Text>{{"17", 675, 555, 0xFF43B5FDu}, {"3", 727, 549, 0xFF43B5FDu}}));
}

TEST_F(Hud, MessagesFadeInAndOut)
{
    struct Case
    {
        // The alpha rises over 500 ms, holds until 2000 and falls over the last 1000, cut to whole
        // numbers: 250 / 500 x 255 gives 127, and 999 / 1000 x 255 gives 254. An alpha of 0 is
        // still drawn; only -1 skips the text.
        float age;
        int32_t alpha; // -1 not drawn
    } cases[] = {{0, 0},       {250, 127},    {499, 254},    {500, 255}, {2000, 255},
                 {2001, 254}, {2500, 127},   {2999, 0},     {3000, -1}};
    hud.m_message.Assign("Bottom");
    hud.m_centreMessage.Assign("Centre");
    for (const Case& c : cases)
    {
        EXPECT_EQ(CHud::MessageAlpha(c.age), c.alpha) << "age " << c.age;
        hud.m_messageAge = hud.m_centreMessageAge = c.age;
        const std::vector<Text> texts = TextsOf(Render(), g_fullInfoFont);
        if (c.alpha < 0)
        {
            EXPECT_TRUE(texts.empty()) << "age " << c.age;
            continue;
        }
        const uint32_t colour = static_cast<uint32_t>(c.alpha) << 24 | 0xFFFFFFu;
        EXPECT_EQ(texts, (std::vector<Text>{{"Bottom", AlignedStart(g_fullInfoFont, "Bottom", 400, 2), 560, colour},
                                            {"Centre", AlignedStart(g_fullInfoFont, "Centre", 400, 2), 210, colour}}))
            << "age " << c.age;
    }
    // A new text starts from age 0 and ages while it shows.
    hud.ShowMessage(" One Life Up ");
    hud.ShowCentreMessage(" LEVEL 1 ");
    Update(25);
    EXPECT_EQ(hud.m_messageAge, 250.0f);
    EXPECT_EQ(hud.m_centreMessageAge, 250.0f);
    // 3250 ms would have passed by now, but the age stops at 3000, the value that means over.
    Update(300);
    EXPECT_EQ(hud.m_messageAge, 3000.0f);
    EXPECT_TRUE(TextsOf(Render(), g_fullInfoFont).empty());
}

TEST_F(Hud, TheCrossHairFadesWithTheMouseAndItsLineEndsFortyPixelsFromTheShip)
{
    manager.m_cursorX = 500;
    manager.m_cursorY = 300;
    struct Case
    {
        float timer;
        uint32_t crossHair;
        uint32_t line;
    } cases[] = {{500.0f, 0x7FFFFFFFu, 0x3F00FF00u}, {1000.0f, White, 0x7F00FF00u}, {2990.0f, White, 0x7F00FF00u}};
    for (const Case& c : cases)
    {
        // The update takes 10 ms off, so the frame is drawn at the timer named in the case. It
        // also refreshes the cursor's place and distance, which Render uses.
        hud.m_mouseTimer = c.timer + 10.0f;
        Update();
        ASSERT_EQ(hud.m_mouseTimer, c.timer);
        const std::vector<DrawCall> draws = Render();
        const std::vector<DrawCall> crossHair = Of(draws, CHud::s_crossHair);
        ASSERT_EQ(crossHair.size(), 1u);
        // Over the last second the alpha is the timer's share of 255: 500 ms gives 127, or 7F. The
        // line has half of that, 63 or 3F.
        EXPECT_EQ(crossHair[0].colour, c.crossHair) << "timer " << c.timer;
        EXPECT_FLOAT_EQ(crossHair[0].angle, -hud.m_crossHairSpin);
        // Its reference point on the cursor.
        const CVector2 centre = Place(crossHair[0], 16.0f, 16.0f);
        EXPECT_NEAR(centre.x, 500.0f, 1e-3f);
        EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
        const std::vector<DrawCall> line = SolidDraws(draws);
        ASSERT_EQ(line.size(), 1u);
        EXPECT_EQ(line[0].colour, c.line) << "timer " << c.timer;
        EXPECT_EQ(line[0].scaling.x, 1.0f);
        // The cursor is 100 px from the ship and the line stops 40 short of it, leaving 60. The
        // negative scale stretches the one-pixel picture backwards from the cursor, towards the
        // ship.
        EXPECT_FLOAT_EQ(line[0].scaling.y, -60.0f);
        // From the cursor back towards the ship at (400, 300).
        const CVector2 start = Place(line[0], 0.0f, 0.0f);
        const CVector2 end = Place(line[0], 0.0f, 1.0f);
        EXPECT_NEAR(start.x, 500.0f, 1e-3f);
        EXPECT_NEAR(end.x, 440.0f, 1e-3f);
        EXPECT_NEAR(end.y, 300.0f, 1e-3f);
    }
    // Within 40 px no line to speak of.
    manager.m_cursorX = 430;
    Update();
    // Only 30 px away, the length is held at 0 instead of turning positive and pointing away from
    // the ship. The draw itself still takes place.
    EXPECT_EQ(SolidDraws(Render())[0].scaling.y, 0.0f);
    // Idle, none; paused, there even with the mouse idle.
    hud.m_mouseTimer = 0.0f;
    EXPECT_TRUE(Of(Render(), CHud::s_crossHair).empty());
    level.m_paused = 1;
    const std::vector<DrawCall> paused = Render();
    ASSERT_EQ(Of(paused, CHud::s_crossHair).size(), 1u);
    // The pause forces the draw, but the alpha still follows the timer, which is 0 here, so the
    // colour has no opacity.
    EXPECT_EQ(Of(paused, CHud::s_crossHair)[0].colour, 0x00FFFFFFu);
    EXPECT_EQ(TextsOf(paused, g_fullInfoFont),
              (std::vector<Text>{{"  PAUSE  ", AlignedStart(g_fullInfoFont, "  PAUSE  ", 400, 2), 210, White}}));
}

TEST_F(Hud, TheBossBarSplitsAtTheBossHitPoints)
{
    struct Case
    {
        int32_t current, maximum;
        // The red part is 400 x current / maximum in whole pixels, held between 0 and 400: 1 of
        // 1500 gives 0 and 2000 of 1500 gives 400. INT32_MAX checks that the product does not
        // overflow 32 bits.
        float red; // width; the dark rest fills up to 400
    } cases[] = {{750, 1500, 200.0f}, {1500, 1500, 400.0f}, {1, 1500, 0.0f}, {2000, 1500, 400.0f}, {-5, 1500, 0.0f},
                 {INT32_MAX, 3, 400.0f}};
    hud.ShowBossBar(true);
    for (const Case& c : cases)
    {
        hud.SetBossHitPoints(c.current, c.maximum);
        const std::vector<DrawCall> draws = Render();
        const std::vector<DrawCall> bar = SolidDraws(draws);
        // Both parts are drawn even when one has no width, so the checks can rely on red first and
        // dark second.
        ASSERT_EQ(bar.size(), 2u);
        EXPECT_EQ(bar[0].translation.x, 200.0f);
        EXPECT_EQ(bar[0].translation.y, 30.0f);
        EXPECT_EQ(bar[0].scaling.x, c.red) << c.current << " of " << c.maximum;
        EXPECT_EQ(bar[0].scaling.y, 20.0f);
        EXPECT_EQ(bar[0].colour, 0xE0FF0000u);
        EXPECT_EQ(bar[1].translation.x, 200.0f + c.red);
        EXPECT_EQ(bar[1].translation.y, 30.0f);
        EXPECT_EQ(bar[1].scaling.x, 400.0f - c.red);
        EXPECT_EQ(bar[1].colour, 0x50000000u);
        EXPECT_EQ(TextsOf(draws, g_smallBlueScreenFont),
                  (std::vector<Text>{{"Boss", AlignedStart(g_smallBlueScreenFont, "Boss", 400, 2), 31, White}}));
    }
    // A maximum of 0 would mean a division by zero; the bar is left out instead.
    hud.SetBossHitPoints(10, 0);
    EXPECT_TRUE(SolidDraws(Render()).empty());
    // Valid points again, so the flag alone is what hides the bar in the last check.
    hud.SetBossHitPoints(750, 1500);
    hud.ShowBossBar(false);
    EXPECT_TRUE(SolidDraws(Render()).empty());
}

TEST_F(Hud, TheInfoBarsArrowPointsAtTheWorldPointAndItsLineRunsTowardsTheBar)
{
    level.m_tileMap.m_cameraX = 100;
    level.m_tileMap.m_cameraY = 50;
    const CVector2 point(610.0f, 165.0f); // on the screen (510, 115)
    hud.ShowInfoBar("Over there", &point);
    std::vector<DrawCall> draws = Render();
    EXPECT_TRUE(Of(draws, CHud::s_infoBarArrow).empty()) << "no arrow before the bar is out";
    std::vector<DrawCall> pieces = Of(draws, CHud::s_infoBar[1]);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].translation.x, 128.0f);
    // The bar rests at y 472 and its slide of 128 is added to that, which puts it just below the
    // 600 px high screen.
    EXPECT_EQ(pieces[0].translation.y, 600.0f); // 128 + 472
    Update(100);
    ASSERT_EQ(hud.m_infoBarState, CHud::InfoBarShown);
    draws = Render();
    for (int piece = 0; piece < 3; ++piece)
    {
        pieces = Of(draws, CHud::s_infoBar[piece]);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].translation.x, 128.0f * static_cast<float>(piece));
        EXPECT_EQ(pieces[0].translation.y, 472.0f);
    }
    EXPECT_EQ(TextsOf(draws, g_smallBlueScreenFont), (std::vector<Text>{{"Over there", 40, 522, 0xFF0092EEu}}));

    const std::vector<DrawCall> arrow = Of(draws, CHud::s_infoBarArrow);
    ASSERT_EQ(arrow.size(), 2u);
    // The arrow's reference point on the point, turned away from the bar.
    const CVector2 tip = Place(arrow[0], 16.0f, 0.0f);
    EXPECT_NEAR(tip.x, 510.0f, 1e-3f);
    EXPECT_NEAR(tip.y, 115.0f, 1e-3f);
    // The line: 28 x 1 of the arrow's picture, from 18 px off the point
    // along the way to (310, 515), half that way long.
    const DrawCall& line = arrow[1];
    EXPECT_EQ(line.source.left, 2);
    EXPECT_EQ(line.source.top, 18);
    EXPECT_EQ(line.source.right, 30);
    EXPECT_EQ(line.source.bottom, 19);
    EXPECT_EQ(line.angle, arrow[0].angle);
    // The strip is 28 px wide, so x 14 is its middle; y 0 and 1 are its two ends along the
    // stretched side.
    const CVector2 start = Place(line, 14.0f, 0.0f);
    const CVector2 end = Place(line, 14.0f, 1.0f);
    // The way is (-200, 400), about 447 px long. The line thus starts near (502, 131) and runs by
    // (-100, 200), half the way.
    const float distance = std::sqrt(200.0f * 200.0f + 400.0f * 400.0f);
    const float wayX = (310.0f - 510.0f) / distance;
    const float wayY = (515.0f - 115.0f) / distance;
    EXPECT_NEAR(start.x, 510.0f + wayX * 18.0f, 1.0f);
    EXPECT_NEAR(start.y, 115.0f + wayY * 18.0f, 1.0f);
    EXPECT_NEAR(end.x - start.x, wayX * distance * 0.5f, 0.01f);
    EXPECT_NEAR(end.y - start.y, wayY * distance * 0.5f, 0.01f);

    // Without a point no arrow; hidden, no bar.
    hud.ShowInfoBar("Nowhere", nullptr);
    Update();
    EXPECT_TRUE(Of(Render(), CHud::s_infoBarArrow).empty());
    // Set directly, so the bar vanishes without its closing slide and Render's own check of the
    // state is what gets tested.
    hud.m_infoBarState = CHud::InfoBarHidden;
    EXPECT_TRUE(Of(Render(), CHud::s_infoBar[0]).empty());
}

TEST_F(Hud, AFrameDrawsEveryPartInOrderAtItsPlace)
{
    // Everything is switched on for this frame, so each part gets its turn. Both message ages are
    // set to 1000, where the texts are at full strength.
    SlideIn();
    settings.m_totalScore = 1000;
    settings.m_lives = 3;
    level.m_levelScore = 234;
    ship->m_hitPoints = 200;
    ship->m_shield = 100;
    Give(ship->m_primaries, ship->m_pSelectedPrimary, 1)->m_level = 1;
    ship->m_pSelectedPrimary->m_upgradeTimeLeft = 30000.0f;
    Give(ship->m_secondaries, ship->m_pSelectedSecondary, 9)->m_ammunition = 5;
    Give(ship->m_items, ship->m_pSelectedItem, 14)->m_ammunition = 2;
    hud.ShowMessage(" One Life Up ");
    hud.m_messageAge = 1000.0f;
    hud.ShowCentreMessage(" LEVEL 1 ");
    hud.m_centreMessageAge = 1000.0f;
    hud.ShowInfoBar("Hello", nullptr);
    hud.ShowBossBar(true);
    hud.SetBossHitPoints(1, 2);
    hud.m_mouseTimer = 2000.0f;
    level.m_paused = 1;
    const std::vector<DrawCall> draws = Render();

    // Each draw named by what it draws; runs of one name counted once.
    std::map<const platform::Texture*, std::string> names = {
        {TextureOf(CHud::s_mainPanel), "main"},
        {TextureOf(CHud::s_scorePanel), "score"},
        {TextureOf(CHud::s_weaponsPanel), "weapons"},
        {TextureOf(CHud::s_infoBar[0]), "info"},
        {TextureOf(CHud::s_infoBar[1]), "info"},
        {TextureOf(CHud::s_infoBar[2]), "info"},
        {TextureOf(CHud::s_crossHair), "cross-hair"},
        {TextureOf(CHud::s_weaponIcons[0]), "gun icon"},
        {TextureOf(CHud::s_weaponIcons[8]), "missiles icon"},
        {TextureOf(CHud::s_weaponIcons[13]), "pack icon"},
        {CHud::s_pSolidFrame->m_pTexture, "solid"},
        {TextureOf(*g_fontImpact.GetSprite()), "impact"},
        {TextureOf(*g_mainFontWhite.GetSprite()), "white font"},
        {TextureOf(*g_smallBlueScreenFont.GetSprite()), "blue font"},
        {TextureOf(*g_fullInfoFont.GetSprite()), "info font"},
    };
    std::vector<std::string> order;
    for (const DrawCall& draw : draws)
    {
        const auto found = names.find(draw.texture);
        // A draw with a texture not in the map becomes "?", which is not in the expected list, so
        // an unplanned draw fails the test.
        const std::string name = found == names.end() ? "?" : found->second;
        // The three info bar pieces share a name and a text is many draws of one font; counting
        // each run once keeps the list independent of the number of glyphs.
        if (order.empty() || order.back() != name)
            order.push_back(name);
    }
    // This is also the painting order: later parts cover earlier ones, so the cross-hair and its
    // line lie on top. The info font comes three times, for the message, the centre message and
    // the pause text.
    const std::vector<std::string> expected = {
        "main",       "white font", "score", "impact",     "weapons",   "gun icon",  "solid",
        "blue font",  "missiles icon", "blue font", "pack icon", "blue font", "info font", "info",
        "blue font",  "info font",  "solid", "blue font",  "info font", "cross-hair", "solid"};
    EXPECT_EQ(order, expected);

    EXPECT_EQ(TextsOf(draws, g_mainFontWhite), (std::vector<Text>{{"3", 215, 78, 0x8032F0F0u}}));
    // The shown score is the stored total plus the level's own, 1000 + 234, and ends at x 720, so
    // it grows to the left.
    EXPECT_EQ(TextsOf(draws, g_fontImpact),
              (std::vector<Text>{{"1234", AlignedStart(g_fontImpact, "1234", 720, 1), 13, White}}));
    EXPECT_EQ(AllAt(Of(draws, CHud::s_scorePanel)), std::vector<std::string>{"625,0 2,3-156,37"});
    EXPECT_EQ(At(Of(draws, CHud::s_weaponsPanel).at(0)), "620,480 0,1-180,120");

    // The score adds as the stored figures do, wrapping.
    settings.m_totalScore = INT32_MAX;
    level.m_levelScore = 1;
    // INT32_MAX + 1 comes out as the smallest int.
    EXPECT_EQ(TextsOf(Render(), g_fontImpact)[0].text, "-2147483648");
}

// Through the game manager: the click that closes the bar is latched, so
// the ship does not fire with it; the next click fires.
TEST(HudInPlay, TheClickThatClosesTheInfoBarFiresNoShot)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load("theme egyptian\n"
                           "tile B Eg_TileBlock\n"
                           "map\nBBBBBBBBBBBB\nB..........B\nB..........B\nB..........B\nB..........B\n"
                           "B..........B\nB..........B\nB..........B\nBBBBBBBBBBBB\nend\n"
                           "object PlayerShip x=368 y=356 angle=3.1415927 dropKind=-1\n"));
    world.Start();
    world.EndFade();
    auto* ship = dynamic_cast<CPlayerShip*>(world.Level().m_pPlayer);
    ASSERT_NE(ship, nullptr);
    // Takes the place of the ship's gun, so the count holds each request to fire. With no
    // secondary selected, nothing else answers a button.
    auto* primary = new CountingWeapon(1);
    primary->Attach(ship, 0.0f, 42.0f);
    ship->m_primaries.push_back(primary);
    ship->m_pSelectedPrimary = primary;
    ship->m_pSelectedSecondary = nullptr;

    CHud& hud = world.Game().m_hud;
    hud.ShowInfoBar("Click to go on", nullptr);
    world.Run(1500);
    ASSERT_EQ(hud.m_infoBarState, CHud::InfoBarShown);
    // A precondition: up to 500 ms the click would be ignored and the bar would stay.
    ASSERT_GT(hud.m_infoBarShownTime, 500.0f);
    world.PressButton(0);
    world.Step();
    EXPECT_EQ(hud.m_infoBarState, CHud::InfoBarClosing);
    EXPECT_EQ(world.Game().m_inputLatch, 1);
    // The button is still down through these steps, so a latch that let go too early would show up
    // as a shot.
    world.Step(3);
    EXPECT_EQ(primary->m_fires, 0) << "the held click that closed the bar fires nothing";
    world.ReleaseButton(0);
    // The release needs a step of its own; without it the game would not see the button up, and
    // the second press would look like the first one still held.
    world.Step();
    world.PressButton(0);
    world.Step();
    EXPECT_EQ(primary->m_fires, 1);
    world.ReleaseButton(0);
    world.Step();
}
} // namespace
