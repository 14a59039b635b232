// The application manager as a whole: the main loop's passes on a real
// (offscreen) window with injected window messages, a controllable clock
// and input devices the test holds; switching full screen; applying the
// settings record to the layers.

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/app/GameWindow.h"
#include "engine/app/VexorApplicationManager.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/input/InputLayer.h"
#include "engine/sound/SoundLayer.h"
#include "platform/Clock.h"
#include "tests/engine/input/FakeInput.h"
#include "tests/support/lib/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Journal = std::vector<std::string>;
using platform::WindowMessage;

// A counter of one tick a millisecond; sleeping moves it on.
uint64_t g_now = 0;
Journal* g_journal = nullptr;
uint64_t Counter() { return g_now; }
uint64_t Frequency() { return 1000; }
void Sleep(uint32_t ms)
{
    g_journal->push_back("sleep " + std::to_string(ms));
    g_now += ms;
}
void Silent(const char*) {}

// The layers a manager's operations reach: a real (offscreen) window, a
// graphics layer (on a real device, or none), input devices the test holds
// (the keyboard and the mouse) and a sound layer on the null output.
void GiveLayers(CApplicationManager& manager, fake_input::Journal& devices, bool device, bool sound)
{
    manager.m_pWindow = new CGameWindow();
    ASSERT_TRUE(manager.m_pWindow->Create("ApplicationManagerTest", 800, 600));
    while (manager.m_pWindow->Platform().HasMessage())
        manager.m_pWindow->PumpMessages();
    manager.m_pGraphics = new CGraphicsLayer(device ? manager.m_pWindow : nullptr);
    if (device)
        manager.m_pGraphics->InitWindowed(800, 600);
    auto system = std::make_unique<fake_input::FakeSystem>(devices);
    system->keyboard = std::make_unique<fake_input::FakeKeyboard>("keyboard", devices);
    system->mouse = std::make_unique<fake_input::FakeMouse>("mouse", devices);
    system->keyboard->state.keys[30] = platform::Held;
    manager.m_pInput = new CInputLayer();
    manager.m_pInput->Init(std::move(system), &manager, manager.m_pWindow, false, true, true, false);
    if (sound)
        manager.m_pSound = new CSoundLayer();
    devices.clear();
}

// Writes what the loop does into the journal; each frame takes 100 ms and
// then runs the test's step for that pass.
class LoopRecorder : public CApplicationManager
{
public:
    explicit LoopRecorder(Journal& journal) : CApplicationManager(false), m_journal(journal) {}

    void OnFocusChanged(bool lost) override { m_journal.push_back(lost ? "focus lost" : "focus gained"); }
    void OnKeyDown(int code) override { m_journal.push_back("key " + std::to_string(code)); }
    void Frame() override
    {
        m_journal.push_back("frame " + std::to_string(static_cast<int>(m_frameTime)));
        g_now += 100;
        ++m_passes;
        if (m_step)
            m_step(m_passes);
    }

    Journal& m_journal;
    int m_passes = 0;
    std::function<void(int pass)> m_step;
};

class MainLoop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_now = 1000000;
        g_journal = &journal;
        platform::SetClockFunctions({Counter, Frequency, nullptr, Sleep});
        SetDebugOutputHook(Silent);
        QRNGameException::SetMessageBoxHook([](const char*, const char*, int) {});
        ClearPendingFatal();

        GiveLayers(manager, deviceJournal, false, true);
        journal.clear();
    }
    void TearDown() override
    {
        manager.Shutdown();
        ClearPendingFatal();
        QRNGameException::SetMessageBoxHook(nullptr);
        SetDebugOutputHook(nullptr);
        platform::SetClockFunctions({});
    }
    void Inject(WindowMessage message) { manager.m_pWindow->Platform().InjectMessage(message); }

    Journal journal;
    fake_input::Journal deviceJournal;
    LoopRecorder manager{journal};
};

// One message a pass, then the quit flag, the lost device's sleep, the
// input only while the window has the focus, the sound and the frame; the
// frame time each pass measured (a pass of 200 ms counts as 10).
TEST_F(MainLoop, PassesInTheirOrder)
{
    Inject(WindowMessage::SetFocus);
    manager.m_step = [this](int pass) {
        switch (pass)
        {
        case 1: manager.m_pGraphics->m_lost = 1; break;
        case 2:
            manager.m_pGraphics->m_lost = 0;
            Inject(WindowMessage::FocusLost);
            break;
        case 3:
            // Two messages waiting: two passes, with a frame between.
            Inject(WindowMessage::SetFocus);
            Inject(WindowMessage::Destroy);
            break;
        default: break;
        }
    };
    manager.Run();
    EXPECT_EQ(journal, (Journal{"focus gained", "key 30", "frame 0",   // the first pass sees no frame time
                                "sleep 100", "key 30", "frame 100",    // the device is lost
                                "focus lost", "frame 10",              // no input without the focus
                                "focus gained", "key 30", "frame 100"})); // then the close ends it
    EXPECT_EQ(manager.m_quitFlag, 1);
}

TEST_F(MainLoop, AQuitMessageEndsItWithTheQuitFlagClear)
{
    manager.m_step = [this](int) { Inject(WindowMessage::Quit); };
    manager.Run();
    EXPECT_EQ(journal, (Journal{"frame 0"}));
    EXPECT_EQ(manager.m_quitFlag, 0);
}

TEST_F(MainLoop, TheQuitFlagEndsItAfterTheMessageOfItsPass)
{
    manager.m_step = [this](int) {
        manager.m_quitFlag = 1;
        Inject(WindowMessage::SetFocus);
    };
    manager.Run();
    EXPECT_EQ(journal, (Journal{"frame 0", "focus gained"}));
}

// A fatal error a worker recorded is raised by the sound layer's update:
// after the input, before the frame of the pass.
TEST_F(MainLoop, AWorkersFatalErrorIsRaisedBeforeTheFrame)
{
    Inject(WindowMessage::SetFocus);
    manager.m_step = [](int) { RecordFatal("LoadingThread", 7, "Game was unable to load level!"); };
    try
    {
        manager.Run();
        ADD_FAILURE() << "no fatal error";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.Description(), "Game was unable to load level!");
    }
    EXPECT_EQ(journal, (Journal{"focus gained", "key 30", "frame 0", "key 30"}));
    EXPECT_EQ(manager.m_pSound, nullptr) << "shut down before the throw";
}

// Switching full screen through every layer, and only when it changes.
TEST(FullScreen, SwitchesTheGraphicsTheWindowAndTheMouse)
{
    SetDebugOutputHook(Silent);
    fake_input::Journal devices;
    CApplicationManager manager(false);
    GiveLayers(manager, devices, true, false);

    manager.SetFullScreen(true);
    EXPECT_EQ(manager.m_fullScreen, 1);
    EXPECT_EQ(manager.m_pGraphics->m_windowed, 0);
    EXPECT_EQ(devices, (fake_input::Journal{"unacquire mouse", "exclusive mouse", "acquire mouse"}));

    devices.clear();
    manager.SetFullScreen(true);
    EXPECT_TRUE(devices.empty()) << "nothing when it is full screen already";

    // Whatever size full screen gave it, the window comes back at its own.
    manager.m_pWindow->Platform().RestoreClientSize(1000, 700);
    manager.SetFullScreen(false);
    EXPECT_EQ(manager.m_fullScreen, 0);
    EXPECT_EQ(manager.m_pGraphics->m_windowed, 1);
    EXPECT_EQ(devices, (fake_input::Journal{"unacquire mouse", "shared mouse", "acquire mouse"}));
    int width = 0;
    int height = 0;
    manager.m_pWindow->GetClientSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    manager.Shutdown();
    SetDebugOutputHook(nullptr);
}

// The settings record applied to the layers, as the start-up does it.
TEST(SettingsApplied, ReachEveryLayer)
{
    SetDebugOutputHook(Silent);
    TempFolder folder;
    ::setenv("XDG_DATA_HOME", folder.Path().c_str(), 1); // where the shutdown saves them
    {
        fake_input::Journal devices;
        CVexorApplicationManager app(false);
        GiveLayers(app, devices, true, true);

        app.m_settings.m_gamma = 200;
        app.m_settings.m_vSync = 1;
        app.m_settings.m_colorDepth = 1;
        app.m_settings.m_fullScreen = 1;
        app.m_settings.m_effectsVolume = 30;
        app.m_settings.m_musicVolume = 70;
        app.ApplySettings();
        uint16_t ramp[256];
        CGraphicsLayer::ComputeGammaRamp(200, ramp);
        EXPECT_EQ(app.m_pGraphics->m_gamma, 200);
        EXPECT_EQ(app.m_pGraphics->m_gammaRamp[1], ramp[1]);
        EXPECT_EQ(app.m_pGraphics->m_vSync, 1);
        EXPECT_EQ(app.m_pGraphics->m_textureBitDepth, 16);
        // Full screen presents with the v-sync choice.
        EXPECT_EQ(app.m_pGraphics->m_windowed, 0);
        EXPECT_EQ(app.m_pGraphics->m_presentationInterval, platform::SwapInterval::One);
        EXPECT_EQ(app.m_fullScreen, 1);
        EXPECT_EQ(devices, (fake_input::Journal{"unacquire mouse", "exclusive mouse", "acquire mouse"}));
        // The percents times 0.01 rounded once to single precision.
        EXPECT_EQ(app.m_pSound->m_effectsVolume, 0.3f);
        EXPECT_EQ(app.m_pSound->m_musicVolume, 0.7f);
        EXPECT_EQ(app.m_pSound->m_defaultReferenceDistance, 0.0f);
        EXPECT_EQ(app.m_pSound->m_defaultMaxDistance, 500.0f);

        app.m_settings.m_colorDepth = 0;
        app.m_settings.m_fullScreen = 0;
        app.m_settings.m_effectsVolume = 100;
        app.ApplySettings();
        EXPECT_EQ(app.m_pGraphics->m_textureBitDepth, 32);
        EXPECT_EQ(app.m_pGraphics->m_windowed, 1);
        EXPECT_EQ(app.m_fullScreen, 0);
        EXPECT_EQ(app.m_pSound->m_effectsVolume, 1.0f);
    }
    ::unsetenv("XDG_DATA_HOME");
    SetDebugOutputHook(nullptr);
}
} // namespace
