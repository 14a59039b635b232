/*
 * Drives a game window by injecting platform messages into it and calling PumpMessages, which
 * handles at most one message per call. Focus changes end up in the application manager's
 * OnFocusChanged, which both helper classes override to record what arrives. The first test
 * follows the focus and quit messages alone. The second adds fake input devices and a sound layer,
 * and uses one shared journal to check the order of the side effects. Both drain the messages left
 * by Create before they record anything.
 */
#include "engine/app/ApplicationManager.h"
#include "engine/app/GameTrace.h"
#include "engine/app/GameWindow.h"
#include "engine/input/InputLayer.h"
#include "engine/sound/SoundLayer.h"
#include "tests/engine/input/FakeInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class FocusRecorder : public CApplicationManager
{
public:
    FocusRecorder() : CApplicationManager(false) {}
    void OnFocusChanged(bool lost) override { focus.push_back(lost); }
    std::vector<bool> focus;
};

TEST(GameWindow, MessagesOfTheWindowProcedure)
{
    FocusRecorder manager;
    CGameWindow window;
    ASSERT_TRUE(window.Create("Kestrova Studios: Crestwing", 800, 600));
    // Creating the window may queue messages of its own. They are pumped away here so that each
    // later call meets just the injected ones.
    while (window.Platform().HasMessage())
        window.PumpMessages();
    // Draining may already have reported a focus change, so the record starts empty again.
    manager.focus.clear();

    EXPECT_TRUE(window.PumpMessages()) << "an empty queue returns at once";

    window.Platform().InjectMessage(platform::WindowMessage::SetFocus);
    window.Platform().InjectMessage(platform::WindowMessage::FocusLost);
    EXPECT_TRUE(window.PumpMessages());
    EXPECT_EQ(manager.focus, (std::vector<bool>{false})) << "two messages take two calls";
    EXPECT_TRUE(window.PumpMessages());
    EXPECT_EQ(manager.focus, (std::vector<bool>{false, true}));

    window.Platform().InjectMessage(platform::WindowMessage::Destroy);
    // Handling the destroy still returns true and sets the quit flag. Only the next call, which
    // meets the quit message, returns false.
    EXPECT_TRUE(window.PumpMessages());
    EXPECT_EQ(manager.m_quitFlag, 1);
    EXPECT_FALSE(window.PumpMessages()) << "the quit message follows the destroy";
}
// The focus messages' actions, in their order: the devices are taken or
// given up, the sound fades over a second, then the manager hears of it.
class FocusActions : public CApplicationManager
{
public:
    explicit FocusActions(fake_input::Journal& journal) : CApplicationManager(false), m_journal(journal) {}
    void OnFocusChanged(bool lost) override
    {
        const CSoundLayer& sound = *g_pSoundLayer;
        m_journal.push_back(std::string(lost ? "focus lost" : "focus gained") + ", fade " +
                            (sound.m_fadeActive ? (sound.m_fadeDirection ? "in " : "out ") : "none ") +
                            std::to_string(static_cast<int>(sound.m_fadeDuration)));
    }
    fake_input::Journal& m_journal;
};

TEST(GameWindow, FocusTakesOrGivesUpTheDevicesAndFadesTheSound)
{
    SetDebugOutputHook([](const char*) {});
    fake_input::Journal journal;
    FocusActions manager(journal);
    CGameWindow window;
    ASSERT_TRUE(window.Create("Kestrova Studios: Crestwing", 800, 600));
    while (window.Platform().HasMessage())
        window.PumpMessages();
    auto system = std::make_unique<fake_input::FakeSystem>(journal);
    system->keyboard = std::make_unique<fake_input::FakeKeyboard>("keyboard", journal);
    system->mouse = std::make_unique<fake_input::FakeMouse>("mouse", journal);
    // One key is held in the fake state and read by input.Update() below. Without it the later
    // check that no key is down would pass trivially.
    system->keyboard->state.keys[30] = platform::Held;
    CInputLayer input;
    input.Init(std::move(system), &manager, &window, false, true, true, false);
    manager.m_pInput = &input;
    CSoundLayer sound;
    ASSERT_TRUE(sound.IsSoundAvailable());
    input.Update();
    journal.clear();

    window.Platform().InjectMessage(platform::WindowMessage::FocusLost);
    window.PumpMessages();
    // The journal is written by the fake mouse and by OnFocusChanged alike, so its order shows
    // that the mouse is released and the fade set up before the manager is told. The length is
    // 1000 in m_fadeDuration.
    EXPECT_EQ(journal, (fake_input::Journal{"unacquire mouse", "focus lost, fade out 1000"}));
    EXPECT_EQ(input.m_keyboard.IsAnyKeyDown(), false) << "no key held until the keyboard is read again";

    // Faded out meanwhile; coming back fades in.
    sound.m_masterVolume = 0.0f;
    // Ends the fade out by hand, so the fade in seen below must come from the SetFocus message.
    sound.m_fadeActive = 0;
    journal.clear();
    window.Platform().InjectMessage(platform::WindowMessage::SetFocus);
    window.PumpMessages();
    EXPECT_EQ(journal, (fake_input::Journal{"acquire mouse", "focus gained, fade in 1000"}));
    // The input layer is a local declared after the manager and is destroyed first, so the manager
    // must not keep a pointer to it.
    manager.m_pInput = nullptr;
    SetDebugOutputHook(nullptr);
}
} // namespace
