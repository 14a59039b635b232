/*
 * Checks how the input layer turns polled device states into listener events, and how it sets up,
 * switches and releases its devices. A test sets the state that a fake device will hand out, runs
 * a poll and compares the recorded events as one string, so their order counts as much as their
 * content. Calls made on the devices land in a shared journal, which is compared as a whole list.
 * Init takes the fake system over, so a test can set a layer up with it once; after that the fakes
 * are reached through raw pointers taken beforehand. Trace text and message boxes go through
 * global hooks that are set before a test and taken back after it.
 */
#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/input/InputLayer.h"
#include "tests/engine/input/FakeInput.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace fake_input;

namespace
{
// Grows over all polls of a test, so a check for an empty string covers everything traced since
// SetUp.
std::string g_debugOutput;
void CaptureDebugOutput(const char* text) { g_debugOutput += text; }

// A layer on fake devices with the recorder as the listener, as the
// application manager sets it up: shared mouse, all three devices on.
class InputLayerFixture : public ::testing::Test
{
protected:
    // The raw pointers are taken while the fake system still owns the devices. Creating a device
    // later moves its unique_ptr out but leaves the object where it is, so the pointers stay good
    // as long as the layer holds the device or the system.
    void SetUp() override
    {
        g_debugOutput.clear();
        SetDebugOutputHook(CaptureDebugOutput);
        // The empty hook takes the message box call, so the tests that provoke a fatal error need
        // nobody to close a dialog.
        QRNGameException::SetMessageBoxHook([](const char*, const char*, int) {});
        m_system = std::make_unique<FakeSystem>(journal);
        m_system->keyboard = std::make_unique<FakeKeyboard>("keyboard", journal);
        m_system->mouse = std::make_unique<FakeMouse>("mouse", journal);
        m_system->joysticks.push_back(std::make_unique<FakeJoystick>("joystick", journal));
        keyboard = m_system->keyboard.get();
        mouse = m_system->mouse.get();
        joystick = m_system->joysticks[0].get();
    }
    // GoogleTest calls this before it destroys the fixture's members, so the layer is released
    // with the hooks already taken back.
    void TearDown() override
    {
        SetDebugOutputHook(nullptr);
        QRNGameException::SetMessageBoxHook(nullptr);
    }

    // Clears the journal after set-up, so a test sees just the device calls that follow. Tests
    // that check the set-up calls themselves, or need other switches, call Init directly.
    void Start(bool exclusive = false)
    {
        layer.Init(std::move(m_system), &listener, nullptr, exclusive, true, true, true);
        journal.clear();
    }

    void Hold(std::initializer_list<int> codes)
    {
        // Starts from an empty state, so a key missing from the list counts as released:
        // Hold({57}) followed by Hold({28}) lets 57 go, and Hold({}) lets go of everything.
        keyboard->state = platform::KeyboardState{};
        for (int code : codes)
            keyboard->state.keys[code] = platform::Held;
    }

    // One main-loop pass's poll; the events it raised.
    std::string Poll()
    {
        layer.Update();
        return listener.Take();
    }

    // Must be declared before the system and the layer. Members are destroyed in reverse order,
    // and the fakes still write their "release" entries to the journal from their destructors.
    Journal journal;
    Recorder listener;
    FakeKeyboard* keyboard = nullptr;
    FakeMouse* mouse = nullptr;
    FakeJoystick* joystick = nullptr;
    std::unique_ptr<FakeSystem> m_system;
    CInputLayer layer;
};

// ---------------------------------------------------------------------------
// Keyboard: the keys held in each poll and the events each poll raises.

struct KeyCase
{
    // Becomes part of the test's name, so it must be unique within the suite and free of spaces
    // and punctuation.
    const char* name;
    // One list of held key codes for each poll; events has the expected text at the same index,
    // with "" for a poll that raises nothing.
    std::vector<std::vector<int>> polls;
    std::vector<std::string> events;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyboardEvents : public InputLayerFixture, public ::testing::WithParamInterface<KeyCase>
{
};

// A held key raises a down in each poll, not just when it is first pressed, while the up comes
// once, in the first poll that finds it released. In the case with {31, 255} followed by {30, 0},
// the second poll reports the changes by code: 0 and 30 go down, then 31 and 255 come up.
TEST_P(KeyboardEvents, EachPollRaisesTheChangesInCodeOrder)
{
    Start();
    const KeyCase& c = GetParam();
    // Guards the loop, which indexes both lists with the same i.
    ASSERT_EQ(c.polls.size(), c.events.size());
    for (size_t i = 0; i < c.polls.size(); ++i)
    {
        keyboard->state = platform::KeyboardState{};
        for (int code : c.polls[i])
            keyboard->state.keys[code] = platform::Held;
        EXPECT_EQ(Poll(), c.events[i]) << "poll " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    InputLayer, KeyboardEvents,
    ::testing::Values(
        KeyCase{"HeldThreePollsIsDownThriceAndUpOnce", {{30}, {30}, {30}, {}, {}},
                {"down 30", "down 30", "down 30", "up 30", ""}},
        KeyCase{"TwoReleasesInOnePollAscend", {{54, 29}, {}}, {"down 29, down 54", "up 29, up 54"}},
        KeyCase{"ReleaseAndHoldInOnePollFollowCodeOrder", {{31, 255}, {30, 0}},
                {"down 31, down 255", "down 0, down 30, up 31, up 255"}},
        KeyCase{"NothingHeldNothingRaised", {{}, {}}, {"", ""}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(InputLayerFixture, KeyEventsSwitchedOffOnlyStoreTheState)
{
    Start();
    ASSERT_EQ(layer.m_keyboard.m_sendEvents, 1) << "on after set-up";
    Hold({57});
    EXPECT_EQ(Poll(), "down 57");

    layer.m_keyboard.m_sendEvents = 0;
    Hold({28});
    EXPECT_EQ(Poll(), "");
    EXPECT_EQ(layer.m_keyboard.m_keyState[28], platform::Held) << "the splash still sees the key";
    EXPECT_EQ(layer.m_keyboard.m_keyState[57], 0);
    EXPECT_TRUE(layer.m_keyboard.IsAnyKeyDown());

    // The space bar was released while the events were off: no late key up.
    layer.m_keyboard.m_sendEvents = 1;
    Hold({});
    // Releases are judged against the state stored by the last poll, even if that poll was silent.
    // Key 28 was stored as held then, so its up arrives although no "down 28" was ever raised.
    EXPECT_EQ(Poll(), "up 28");
    EXPECT_FALSE(layer.m_keyboard.IsAnyKeyDown());
}

TEST_F(InputLayerFixture, FocusLossAndGainForgetTheHeldKeysWithoutEvents)
{
    Start();
    Hold({203, 57});
    EXPECT_EQ(Poll(), "down 57, down 203");

    layer.UnacquireAll();
    EXPECT_FALSE(layer.m_keyboard.IsAnyKeyDown());
    EXPECT_EQ(listener.Take(), "");
    layer.AcquireAll();
    EXPECT_FALSE(layer.m_keyboard.IsAnyKeyDown()) << "no key is held until the keyboard is read again";
    EXPECT_EQ(listener.Take(), "");
    // The keyboard has no entry here: losing focus clears its stored keys, but the device itself
    // is neither unacquired nor acquired.
    EXPECT_EQ(journal, (Journal{"unacquire mouse", "unacquire joystick", "acquire mouse", "acquire joystick"}));

    // Left still held, the space bar let go while away: no key up for it.
    Hold({203});
    // Key 203 raises a down because it is held now. Key 57 raises no up, since the stored state it
    // would be compared with was cleared.
    EXPECT_EQ(Poll(), "down 203");
}

TEST_F(InputLayerFixture, AKeyboardThatCannotBeReadIsAcquiredOnceAndTraced)
{
    Start();
    Hold({30});
    ASSERT_EQ(Poll(), "down 30");

    // Lost, acquired again, read: as if nothing happened.
    keyboard->failingReads = 1;
    // The first read of this poll fails, the keyboard is acquired, and the second read delivers
    // key 30 still held.
    EXPECT_EQ(Poll(), "down 30");
    EXPECT_EQ(g_debugOutput, "");

    keyboard->failingReads = 2;
    keyboard->acquireOk = false;
    Hold({});
    EXPECT_EQ(Poll(), "") << "no events, and the state is kept";
    EXPECT_EQ(layer.m_keyboard.m_keyState[30], platform::Held);
    EXPECT_NE(g_debugOutput.find("GAME_TRACE -- FILE:'Keyboard' LINE:"), std::string::npos);
    size_t once = g_debugOutput.find("-- [CKeyboard] Failed to aquire keyboard!\n");
    size_t twice = g_debugOutput.find("-- [CKeyboard] Failed to aquire keyboard twice!\n");
    EXPECT_NE(once, std::string::npos) << g_debugOutput;
    EXPECT_NE(twice, std::string::npos) << g_debugOutput;
    // Both texts must come from this one poll, the first failure before the second; the check
    // above showed that nothing had been traced until then.
    EXPECT_LT(once, twice);

    // Even if a failing read were left over, this poll would acquire the keyboard and read again.
    // The stored state still has 30 held, so the release that went unseen is raised now.
    keyboard->acquireOk = true;
    EXPECT_EQ(Poll(), "up 30");
}

// ---------------------------------------------------------------------------
// Mouse.

struct MouseStep
{
    int32_t x, y, wheel;
    std::vector<int> held;
    const char* events;
    // The wheel value of this poll alone, not a running sum: 240 followed by a poll with 0 leaves
    // 0.
    int32_t lastWheel;
};

struct MouseCase
{
    const char* name;
    std::vector<MouseStep> steps;
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class MouseEvents : public InputLayerFixture, public ::testing::WithParamInterface<MouseCase>
{
};

// A move is raised when x, y or the wheel is not zero, so a wheel turn of 240 alone gives "move 0
// 0". Held buttons then raise a press in each poll, and releases come last. Unlike the keyboard,
// this is not one pass in number order: going from {0, 2} to {1} gives "press 1, release 0,
// release 2", not "release 0" first.
TEST_P(MouseEvents, MoveThenHeldButtonsThenReleases)
{
    Start();
    const std::vector<MouseStep>& steps = GetParam().steps;
    for (size_t i = 0; i < steps.size(); ++i)
    {
        const MouseStep& step = steps[i];
        // Built anew for each step, so motion and buttons from the step before do not carry over.
        mouse->state = platform::MouseState{};
        mouse->state.x = step.x;
        mouse->state.y = step.y;
        mouse->state.wheel = step.wheel;
        for (int button : step.held)
            mouse->state.buttons[button] = platform::Held;
        EXPECT_EQ(Poll(), step.events) << "poll " << i;
        EXPECT_EQ(layer.m_mouse.m_lastWheel, step.lastWheel) << "poll " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    InputLayer, MouseEvents,
    ::testing::Values(
        MouseCase{"WheelOnlyIsAMoveOfNothing", {{0, 0, 240, {}, "move 0 0", 240}, {0, 0, 0, {}, "", 0}}},
        MouseCase{"MotionWithAButtonHeld",
                  {{5, -3, 0, {0}, "move 5 -3, press 0", 0},
                   {0, 0, 0, {0}, "press 0", 0},
                   {0, 1, -120, {}, "move 0 1, release 0", -120},
                   {0, 0, 0, {}, "", 0}}},
        MouseCase{"AllPressesComeBeforeAnyRelease",
                  {{0, 0, 0, {0, 2}, "press 0, press 2", 0}, {0, 0, 0, {1}, "press 1, release 0, release 2", 0}}},
        MouseCase{"TheSideButtonRaisesNothing", {{0, 0, 0, {3}, "", 0}, {0, 0, 0, {}, "", 0}}}),
    [](const ::testing::TestParamInfo<MouseCase>& info) { return info.param.name; });

TEST_F(InputLayerFixture, AMouseThatCannotBeHadIsSkippedSilently)
{
    Start();
    mouse->state.buttons[0] = platform::Held;
    ASSERT_EQ(Poll(), "press 0");

    mouse->failingReads = 1;
    mouse->acquireOk = false;
    mouse->state = platform::MouseState{};
    EXPECT_EQ(Poll(), "");
    EXPECT_EQ(layer.m_mouse.m_state.buttons[0], platform::Held) << "the state is kept";
    EXPECT_EQ(g_debugOutput, "");
    // One entry: the refused acquire ends the poll without another attempt, and the earlier poll,
    // whose read worked, did not acquire at all.
    EXPECT_EQ(journal, (Journal{"acquire mouse"}));

    mouse->acquireOk = true;
    // Both failing reads are used up within the next poll, one before and one after the acquire.
    // The poll after that reads at once and finds button 0 released against the state that was
    // kept.
    mouse->failingReads = 2;
    EXPECT_EQ(Poll(), "") << "a second failed read ends the poll";
    EXPECT_EQ(Poll(), "release 0");
}

TEST_F(InputLayerFixture, WithoutAListenerTheStatesAreStillStored)
{
    // Called directly because Start passes the recorder. With no listener the empty event text
    // below is certain, and the stored states are what this test is about.
    layer.Init(std::move(m_system), nullptr, nullptr, false, true, true, true);
    Hold({42});
    mouse->state.x = 7;
    mouse->state.wheel = 120;
    mouse->state.buttons[0] = platform::Held;
    joystick->state.buttons[1] = platform::Held;
    EXPECT_EQ(Poll(), "");
    EXPECT_EQ(layer.m_keyboard.m_keyState[42], platform::Held);
    EXPECT_EQ(layer.m_mouse.m_state.x, 7);
    EXPECT_EQ(layer.m_mouse.m_state.buttons[0], platform::Held);
    EXPECT_EQ(layer.m_mouse.m_lastWheel, 0) << "the last wheel value is the listener's";
    EXPECT_EQ(layer.m_joystick.m_state.buttons[1], platform::Held);
}

// ---------------------------------------------------------------------------
// Joystick.

TEST_F(InputLayerFixture, JoystickMovesWhenAnAxisIsOffCentreAndButtonsFollowTheirState)
{
    Start();
    EXPECT_EQ(Poll(), "") << "at rest";

    joystick->state.x = 1;
    EXPECT_EQ(Poll(), "stick 1 0");
    joystick->state.x = 0;
    joystick->state.y = -1000;
    joystick->state.buttons[0] = platform::Held;
    joystick->state.buttons[5] = platform::Held;
    EXPECT_EQ(Poll(), "stick 0 -1000, fire 0, fire 5");
    joystick->state.y = 0;
    joystick->state.buttons[5] = 0;
    // The stick's return to the centre raises no event of its own; there is no "stick 0 0". Button
    // 0 is still held and fires again.
    EXPECT_EQ(Poll(), "fire 0, unfire 5");
    joystick->state.buttons[0] = 0;
    EXPECT_EQ(Poll(), "unfire 0");
    EXPECT_EQ(Poll(), "");
}

// One recorder serves all three devices, so a single string shows the order between them.
TEST_F(InputLayerFixture, UpdatePollsKeyboardMouseJoystickInThatOrder)
{
    Start();
    Hold({1});
    mouse->state.y = 2;
    joystick->state.buttons[2] = platform::Held;
    EXPECT_EQ(Poll(), "down 1, move 0 2, fire 2");
}

// ---------------------------------------------------------------------------
// Set-up and release.

TEST_F(InputLayerFixture, SetUpTakesTheFirstControllerThatOpensInItsRange)
{
    m_system->joysticks.insert(m_system->joysticks.begin(), nullptr); // listed, but does not open
    m_system->joysticks.push_back(std::make_unique<FakeJoystick>("second", journal));
    // The exclusive switch reaches the mouse and the joystick, while the keyboard stays shared.
    // The null entry moved the fixture's joystick to index 1, so index 0 fails to open, index 1 is
    // taken and index 2 is left alone.
    layer.Init(std::move(m_system), &listener, nullptr, true, true, true, true);
    // The second controller is never opened, and no device is acquired.
    EXPECT_EQ(journal, (Journal{"shared keyboard", "exclusive mouse", "open joystick 0", "open joystick 1",
                                "exclusive joystick", "range 0 -1000 1000", "range 1 -1000 1000"}));
    EXPECT_EQ(layer.m_joystick.m_present, 1);
    EXPECT_EQ(layer.m_joystickOn, 1);
    EXPECT_EQ(layer.m_keyboard.m_pListener, &listener);
    EXPECT_EQ(layer.m_mouse.m_pListener, &listener);
    EXPECT_EQ(layer.m_joystick.m_pListener, &listener);
}

TEST_F(InputLayerFixture, AnAxisThatRefusesItsRangeEndsTheRangesWithoutFailing)
{
    joystick->axes = 4;
    // Axis 1 is asked and refuses, which ends the loop over the four axes. The joystick still
    // counts as present.
    joystick->refusingAxis = 1;
    layer.Init(std::move(m_system), &listener, nullptr, false, true, true, true);
    EXPECT_EQ(journal, (Journal{"shared keyboard", "shared mouse", "open joystick 0", "shared joystick",
                                "range 0 -1000 1000", "range 1 -1000 1000"}))
        << "axes 2 and 3 are not asked";
    EXPECT_EQ(layer.m_joystick.m_present, 1);
    EXPECT_EQ(layer.m_joystickOn, 1);
    EXPECT_EQ(g_debugOutput, "");
}

TEST_F(InputLayerFixture, NoControllerAttachedSwitchesTheJoystickOffQuietly)
{
    // Destroys the fixture's fake joystick, so the joystick pointer must not be used in this test.
    // The "release joystick" entry this writes is cleared by Start.
    m_system->joysticks.clear();
    Start();
    EXPECT_EQ(layer.m_joystick.m_present, 0);
    EXPECT_EQ(layer.m_joystickOn, 0);
    EXPECT_EQ(g_debugOutput, "");
    Hold({2});
    EXPECT_EQ(Poll(), "down 2");
    // Nothing is compared after these calls; they must simply get by without a joystick device.
    layer.AcquireAll();
    layer.UnacquireAll();
}

TEST_F(InputLayerFixture, DevicesSwitchedOffAreNeitherMadeNorPolled)
{
    layer.Init(std::move(m_system), &listener, nullptr, false, false, true, false);
    EXPECT_EQ(journal, (Journal{"shared mouse"}));
    // The keyboard was never handed out and still belongs to the fake system, which the layer
    // keeps, so the pointer is good. The key is held to show that nobody reads it.
    Hold({30});
    mouse->state.x = 1;
    EXPECT_EQ(Poll(), "move 1 0");
    EXPECT_EQ(layer.m_keyboard.m_pDevice, nullptr);
    EXPECT_EQ(keyboard->reads, 0);
}

// The level changes between an unacquire and an acquire, in both directions, because DirectInput
// does not let the level of an acquired device change.
TEST_F(InputLayerFixture, ExclusiveMouseIsGivenUpSwitchedAndTakenAgain)
{
    Start();
    layer.SetMouseExclusive(true);
    layer.SetMouseExclusive(false);
    EXPECT_EQ(journal, (Journal{"unacquire mouse", "exclusive mouse", "acquire mouse", "unacquire mouse",
                                "shared mouse", "acquire mouse"}));
}

TEST_F(InputLayerFixture, ReleaseGoesSystemThenJoystickMouseKeyboard)
{
    {
        // Takes g_pInputLayer over from the fixture's own layer, which was constructed earlier.
        // The inner block makes its destructor run before the journal is compared.
        CInputLayer local;
        EXPECT_EQ(g_pInputLayer, &local);
        local.Init(std::move(m_system), &listener, nullptr, false, true, true, true);
        journal.clear();
    }
    EXPECT_EQ(journal, (Journal{"release system", "unacquire joystick", "release joystick", "unacquire mouse",
                                "release mouse", "unacquire keyboard", "release keyboard"}));
    EXPECT_EQ(g_pInputLayer, nullptr);
}

struct FatalCase
{
    const char* name;
    // Gets the system, to break one of its devices or answers, and its owner, to remove the system
    // altogether. A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*breakIt)(FakeSystem& system, std::unique_ptr<FakeSystem>& owner);
    const char* source;
    const char* text;
};

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

class InputLayerFatal : public InputLayerFixture, public ::testing::WithParamInterface<FatalCase>
{
};

TEST_P(InputLayerFatal, SetUpFailuresAreFatalWithTheirTexts)
{
    const FatalCase& c = GetParam();
    // Taken before breakIt runs. In the case without a system the object is destroyed there and
    // Init receives null, so this reference must not be used afterwards.
    FakeSystem& system = *m_system;
    c.breakIt(system, m_system);
    // The layer is still destroyed with the fixture after a set-up that broke off, so its release
    // has to cope with devices that were not made.
    try
    {
        layer.Init(std::move(m_system), &listener, nullptr, false, true, true, true);
        FAIL() << "no fatal error";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.SourceFile(), c.source);
        EXPECT_EQ(error.Description(), c.text);
    }
}

// Each case breaks one step and leaves the others working, so set-up gets as far as that step. A
// failed joystick count is fatal where an empty list is not, and failing to list the axes is fatal
// where one refused range is not.
INSTANTIATE_TEST_SUITE_P(
    InputLayer, InputLayerFatal,
    ::testing::Values(
        FatalCase{"NoInputSystem", [](FakeSystem&, std::unique_ptr<FakeSystem>& owner) { owner.reset(); },
                  "InputLayer", "Could not create IID_IDirectInput8"},
        FatalCase{"NoKeyboard", [](FakeSystem& s, std::unique_ptr<FakeSystem>&) { s.keyboard.reset(); }, "Keyboard",
                  "Keyboard could not be created"},
        FatalCase{"KeyboardFormat", [](FakeSystem& s, std::unique_ptr<FakeSystem>&) { s.keyboard->formatOk = false; },
                  "Keyboard", "Keyboard could not be created"},
        FatalCase{"KeyboardCooperation",
                  [](FakeSystem& s, std::unique_ptr<FakeSystem>&) { s.keyboard->cooperativeOk = false; }, "Keyboard",
                  "Keyboard coop level could not be changed"},
        FatalCase{"NoMouse", [](FakeSystem& s, std::unique_ptr<FakeSystem>&) { s.mouse.reset(); }, "Mouse",
                  "[CMouse::Init]: Couldn't create the device!\n"},
        FatalCase{"MouseFormat", [](FakeSystem& s, std::unique_ptr<FakeSystem>&) { s.mouse->formatOk = false; },
                  "Mouse", "[CMouse::Init]: SetDataFormat failed\n"},
        FatalCase{"MouseCooperation",
                  [](FakeSystem& s, std::unique_ptr<FakeSystem>&) { s.mouse->cooperativeOk = false; }, "Mouse",
                  "[CMouse::Init]: SetCooperativeLevel failed\n"},
        FatalCase{"ControllerList", [](FakeSystem& s, std::unique_ptr<FakeSystem>&) { s.listOk = false; }, "Joystick",
                  "[CJoystick::Init]: Couldn't enumarate Joystick device!\n"},
        FatalCase{"JoystickFormat",
                  [](FakeSystem& s, std::unique_ptr<FakeSystem>&) { s.joysticks[0]->formatOk = false; }, "Joystick",
                  "[CJoystick::Init]: SetDataFormat failed\n"},
        FatalCase{"JoystickCooperation",
                  [](FakeSystem& s, std::unique_ptr<FakeSystem>&) { s.joysticks[0]->cooperativeOk = false; },
                  "Joystick", "[CJoystick::Init]: SetCooperativeLevel failed\n"},
        FatalCase{"JoystickAxes",
                  [](FakeSystem& s, std::unique_ptr<FakeSystem>&) { s.joysticks[0]->axesListed = false; },
                  "Joystick", "[CJoystick::Init]: failed to set the Joystick axis range!\n"}),
    [](const ::testing::TestParamInfo<FatalCase>& info) { return info.param.name; });

TEST_F(InputLayerFixture, ExclusiveMouseRefusedIsFatal)
{
    Start();
    // Set after Start, because set-up asks for the cooperative level too and would already fail
    // there, with the text of Init.
    mouse->cooperativeOk = false;
    try
    {
        layer.SetMouseExclusive(true);
        FAIL() << "no fatal error";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.SourceFile(), "Mouse");
        EXPECT_EQ(error.Description(), "[CMouse::SetExclusive]: SetCooperativeLevel failed\n");
    }
}
} // namespace
