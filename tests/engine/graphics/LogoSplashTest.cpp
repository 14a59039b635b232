/*
 * Checks the start-up splashes on two levels. The timeline tests fill a logo track and a
 * background track through MakeSplashTracks and compare what Evaluate yields at chosen times. The
 * loop tests run MakerLogoSplash and PublisherLogoSplash whole, on a scripted clock: each reading
 * of FakeTick moves time on, so a seven-second splash needs no real waiting and its frames can be
 * counted. The hooks are plain functions, so the clock, the recorded sleeps and the captured
 * output are globals, which SetUp resets before each test.
 */
#include "engine/graphics/KeyframeTrack.h"
#include "engine/graphics/LogoSplash.h"

#include <gtest/gtest.h>

namespace
{
TEST(LogoSplashTimeline, WorkedValues)
{
    CKeyframeTrack logo, background;
    MakeSplashTracks(0xff000000, 0xff000000, logo, background);
    // Both given colours are black, yet the background passes through white between them: from 500
    // to 2000 ms it rises, so 1250 ms is halfway and 127.5 truncates to 127. The logo's alpha
    // rises the same way from 2000 to 3500 ms, and on the way out it reaches 0 at 6500 ms while
    // the background still stands at 127.
    struct Case
    {
        int time;
        int logoAlpha;
        int backgroundGrey;
    } cases[] = {
        {0, 0, 0},       {500, 0, 0},       {1250, 0, 127},    {2000, 0, 255}, {2750, 127, 255},
        {3500, 255, 255}, {5500, 255, 255}, {6000, 127, 255}, {6500, 0, 127}, {7000, 0, 0},
    };
    for (const Case& c : cases)
    {
        KeyframeKey l = logo.m_keys.front(), b = background.m_keys.front();
        logo.Evaluate(c.time, l);
        background.Evaluate(c.time, b);
        EXPECT_EQ(l.alpha, c.logoAlpha) << c.time << " ms";
        EXPECT_EQ(l.red, 255);
        EXPECT_FLOAT_EQ(l.scaleX, 1.0f);
        EXPECT_EQ(b.red, c.backgroundGrey) << c.time << " ms";
        EXPECT_EQ(b.green, c.backgroundGrey);
        EXPECT_EQ(b.blue, c.backgroundGrey);
        EXPECT_EQ(b.alpha, 255);
    }
}

TEST(LogoSplashTimeline, BackgroundEndsAtTheGivenColours)
{
    CKeyframeTrack logo, background;
    MakeSplashTracks(0xff102030, 0xff405060, logo, background);
    KeyframeKey b = background.m_keys.front();
    // Colours are packed as alpha, red, green, blue from the top byte: 0xff102030 gives red 0x10
    // and blue 0x30 at the start, and 0xff405060 has taken over by 7000 ms.
    background.Evaluate(500, b);
    EXPECT_EQ(b.red, 0x10);
    EXPECT_EQ(b.blue, 0x30);
    background.Evaluate(7000, b);
    EXPECT_EQ(b.red, 0x40);
    EXPECT_EQ(b.green, 0x50);
}
} // namespace

#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/InputLayer.h"
#include "platform/Clock.h"
#include "tests/engine/input/FakeInput.h"
#include "tests/support/lib/RecordingGraphicsDevice.h"
#include "tests/support/lib/TempFolder.h"
#include "tools/SpritePackWriter.h"
#include "tools/TestDataSprites.h"

#include <memory>
#include <vector>

namespace
{
uint32_t g_tick = 0;
std::vector<uint32_t> g_sleeps;
// The tick at which the device is reset, letting the sprite batch go as a
// reset does (0: never).
uint32_t g_resetAt = 0;
uint32_t FakeTick()
{
    // The reading is taken before the step, so the first call after SetUp returns 100000 and the
    // second 100500.
    uint32_t now = g_tick;
    g_tick += 500;
    // Fires once: clearing g_resetAt stops the later readings, which are also past the mark, from
    // releasing the batch again.
    if (g_resetAt != 0 && now >= g_resetAt)
    {
        CSprite::Release();
        g_resetAt = 0;
    }
    return now;
}
std::string g_output;
void Capture(const char* text) { g_output += text; }
// Notes the wait without moving g_tick, so a sleep takes no time on the fake clock.
void FakeSleep(uint32_t ms) { g_sleeps.push_back(ms); }

// The splash loop with a clock that moves 500 ms a reading and input
// devices whose state the test sets; no graphics device, so nothing is
// drawn, and the maker's logo comes from a pack read without textures.
class SplashLoop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_tick = 100000;
        g_resetAt = 0;
        g_sleeps.clear();
        g_output.clear();
        SetDebugOutputHook(Capture);
        platform::SetClockFunctions({nullptr, nullptr, FakeTick, FakeSleep});
        auto system = std::make_unique<fake_input::FakeSystem>(journal);
        system->keyboard = std::make_unique<fake_input::FakeKeyboard>("keyboard", journal);
        system->mouse = std::make_unique<fake_input::FakeMouse>("mouse", journal);
        // The raw pointers are taken before Init receives the system, because the moved-from
        // unique_ptr is then empty.
        keyboard = system->keyboard.get();
        mouse = system->mouse.get();
        input.Init(std::move(system), &manager, nullptr, false, true, true, false);
        manager.m_pInput = &input;
        ASSERT_TRUE(WriteStartUpSpritePack(folder.File("2DArt.kvt")));
        ASSERT_TRUE(manager.m_spritePack.Open(folder.File("2DArt.kvt").c_str(), "rb"));
    }
    void TearDown() override
    {
        // input is declared after manager and so destroyed first; clearing the pointer keeps
        // manager from holding a dangling one.
        manager.m_pInput = nullptr;
        platform::SetClockFunctions({});
        SetDebugOutputHook(nullptr);
    }

    fake_input::Journal journal;
    fake_input::Recorder manager;
    CInputLayer input;
    fake_input::FakeKeyboard* keyboard = nullptr;
    fake_input::FakeMouse* mouse = nullptr;
    TempFolder folder;
};

TEST_F(SplashLoop, RunsSevenSecondsAfterItsWait)
{
    MakerLogoSplash();
    EXPECT_EQ(g_sleeps, (std::vector<uint32_t>{2000}));
    // Frames at 0, 500, ... 6500 ms: the loop stops before 7000.
    EXPECT_EQ(keyboard->reads, 14);
    EXPECT_EQ(input.m_keyboard.m_sendEvents, 1) << "key events are on again afterwards";
}

TEST_F(SplashLoop, AHeldKeyOrLeftButtonEndsItAtTheFirstFrame)
{
    // A value of -1 leaves that device untouched. Holding button 1 or 2 does not end the splash,
    // so those cases run the full 14 frames.
    struct Case
    {
        int key;
        int button;
        int frames;
    } cases[] = {{57, -1, 1}, {-1, 0, 1}, {-1, 1, 14}, {-1, 2, 14}};
    for (const Case& c : cases)
    {
        keyboard->state = platform::KeyboardState();
        mouse->state = platform::MouseState();
        if (c.key >= 0)
            keyboard->state.keys[c.key] = platform::Held;
        if (c.button >= 0)
            mouse->state.buttons[c.button] = platform::Held;
        keyboard->reads = 0;
        MakerLogoSplash();
        EXPECT_EQ(keyboard->reads, c.frames) << "key " << c.key << " button " << c.button;
        EXPECT_EQ(manager.Take().find("down"), std::string::npos) << "key events are off during a splash";
    }
}
// A reset during the publisher's splash lets the sprite batch go: the next
// frame makes it again, and the picture stays on the screen.
TEST_F(SplashLoop, ThePublisherPictureComesBackAfterADeviceReset)
{
    ScopedRecordingDevice device;
    std::string picture = folder.File("Ferrul.jpg");
    ASSERT_TRUE(WriteWholeFile(picture, EncodeJpeg(4, 2, std::vector<uint8_t>(4 * 2 * 3, 200), 90)));
    // With 500 ms a reading, the batch goes at the reading that returns 103000, part way through
    // the splash; one batch before it and one after make the two counted below.
    g_resetAt = 100000 + 3000;
    PublisherLogoSplash(picture.c_str(), 16, 0xff000000, 0xff000000);
    EXPECT_EQ(device->m_batchesCreated, 2);
    ASSERT_EQ(device->m_draws.size(), 14u) << "one draw a frame, after the reset too";
    for (const RecordingGraphicsDevice::DrawCall& draw : device->m_draws)
    {
        EXPECT_EQ(draw.translation.x, 16.0f);
        EXPECT_EQ(draw.translation.y, 16.0f);
    }
    EXPECT_EQ(g_output.find("Failed To Blit surface!"), std::string::npos) << g_output;
}

TEST_F(SplashLoop, APublisherPictureThatCannotBeReadIsFatal)
{
    ScopedRecordingDevice device;
    // The fixture's layers are its own: the fatal path must not delete them.
    SetFatalShutdownHook(nullptr);
    // This file exists but does not hold a JPEG, while Missing.jpg is never written; both must end
    // in the same message.
    ASSERT_TRUE(WriteWholeFile(folder.File("NoPicture.jpg"), {'n', 'o', ' ', 'J', 'P', 'E', 'G'}));
    for (std::string path : {folder.File("Missing.jpg"), folder.File("NoPicture.jpg")})
    {
        try
        {
            PublisherLogoSplash(path.c_str(), 0, 0xff000000, 0xff000000);
            ADD_FAILURE() << "no fatal error for " << path;
        }
        catch (const QRNGameException& error)
        {
            EXPECT_EQ(error.SourceFile(), "LogoSplash");
            EXPECT_EQ(error.Description(), "CGraphicsLayer:: Unable to find Texture File : '" + path + "'");
        }
    }
    // The picture is loaded before the opening wait, so a failure leaves no recorded sleep.
    EXPECT_TRUE(g_sleeps.empty()) << "no splash was played";
    EXPECT_TRUE(device->m_draws.empty());
}
} // namespace
