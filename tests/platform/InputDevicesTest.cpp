/*
 * Checks input from the key table up to the game's input layer. Keyboard and mouse tests build SDL
 * events by hand and pass them through Feed to the platform's event handler; an acquired device
 * gathers them and hands out its state on Read. Controller tests go another way: they set a
 * virtual SDL joystick, which the joystick device reads. The order is the same for the devices
 * throughout: create the system, create the device, set it up, acquire it, then read.
 */
#include "engine/input/InputLayer.h"
#include "engine/input/KeyNames.h"
#include "platform/InputDevices.h"
#include "platform/Window.h"
#include "tests/engine/input/FakeInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

namespace
{
// ---------------------------------------------------------------------------
// The physical key behind every DirectInput code that has a name.

struct KeyPair
{
    // A DirectInput key code. Two scancodes may share one, but a scancode has one code at most.
    int code;
    SDL_Scancode scancode;
};

// Sorted by code. Many keys of the extended block sit 128 above the key with the same base scan
// code: Return is 28 and the keypad's Enter 28 + 128 = 156, left Ctrl 29 and right Ctrl 157. Codes
// 43, 160, 183 and 232 appear twice because SDL tells two keys apart where DirectInput has one
// code.
const KeyPair ExpectedKeys[] = {
    {1, SDL_SCANCODE_ESCAPE},        {2, SDL_SCANCODE_1},
    {3, SDL_SCANCODE_2},             {4, SDL_SCANCODE_3},
    {5, SDL_SCANCODE_4},             {6, SDL_SCANCODE_5},
    {7, SDL_SCANCODE_6},             {8, SDL_SCANCODE_7},
    {9, SDL_SCANCODE_8},             {10, SDL_SCANCODE_9},
    {11, SDL_SCANCODE_0},            {12, SDL_SCANCODE_MINUS},
    {13, SDL_SCANCODE_EQUALS},       {14, SDL_SCANCODE_BACKSPACE},
    {15, SDL_SCANCODE_TAB},          {16, SDL_SCANCODE_Q},
    {17, SDL_SCANCODE_W},            {18, SDL_SCANCODE_E},
    {19, SDL_SCANCODE_R},            {20, SDL_SCANCODE_T},
    {21, SDL_SCANCODE_Y},            {22, SDL_SCANCODE_U},
    {23, SDL_SCANCODE_I},            {24, SDL_SCANCODE_O},
    {25, SDL_SCANCODE_P},            {26, SDL_SCANCODE_LEFTBRACKET},
    {27, SDL_SCANCODE_RIGHTBRACKET}, {28, SDL_SCANCODE_RETURN},
    {29, SDL_SCANCODE_LCTRL},        {30, SDL_SCANCODE_A},
    {31, SDL_SCANCODE_S},            {32, SDL_SCANCODE_D},
    {33, SDL_SCANCODE_F},            {34, SDL_SCANCODE_G},
    {35, SDL_SCANCODE_H},            {36, SDL_SCANCODE_J},
    {37, SDL_SCANCODE_K},            {38, SDL_SCANCODE_L},
    {39, SDL_SCANCODE_SEMICOLON},    {40, SDL_SCANCODE_APOSTROPHE},
    {41, SDL_SCANCODE_GRAVE},        {42, SDL_SCANCODE_LSHIFT},
    {43, SDL_SCANCODE_BACKSLASH},    {43, SDL_SCANCODE_NONUSHASH},
    {44, SDL_SCANCODE_Z},            {45, SDL_SCANCODE_X},
    {46, SDL_SCANCODE_C},            {47, SDL_SCANCODE_V},
    {48, SDL_SCANCODE_B},            {49, SDL_SCANCODE_N},
    {50, SDL_SCANCODE_M},            {51, SDL_SCANCODE_COMMA},
    {52, SDL_SCANCODE_PERIOD},       {53, SDL_SCANCODE_SLASH},
    {54, SDL_SCANCODE_RSHIFT},       {55, SDL_SCANCODE_KP_MULTIPLY},
    {56, SDL_SCANCODE_LALT},         {57, SDL_SCANCODE_SPACE},
    {58, SDL_SCANCODE_CAPSLOCK},     {59, SDL_SCANCODE_F1},
    {60, SDL_SCANCODE_F2},           {61, SDL_SCANCODE_F3},
    {62, SDL_SCANCODE_F4},           {63, SDL_SCANCODE_F5},
    {64, SDL_SCANCODE_F6},           {65, SDL_SCANCODE_F7},
    {66, SDL_SCANCODE_F8},           {67, SDL_SCANCODE_F9},
    {68, SDL_SCANCODE_F10},          {69, SDL_SCANCODE_NUMLOCKCLEAR},
    {70, SDL_SCANCODE_SCROLLLOCK},   {71, SDL_SCANCODE_KP_7},
    {72, SDL_SCANCODE_KP_8},         {73, SDL_SCANCODE_KP_9},
    {74, SDL_SCANCODE_KP_MINUS},     {75, SDL_SCANCODE_KP_4},
    {76, SDL_SCANCODE_KP_5},         {77, SDL_SCANCODE_KP_6},
    {78, SDL_SCANCODE_KP_PLUS},      {79, SDL_SCANCODE_KP_1},
    {80, SDL_SCANCODE_KP_2},         {81, SDL_SCANCODE_KP_3},
    {82, SDL_SCANCODE_KP_0},         {83, SDL_SCANCODE_KP_PERIOD},
    {86, SDL_SCANCODE_NONUSBACKSLASH}, {87, SDL_SCANCODE_F11},
    {88, SDL_SCANCODE_F12},          {100, SDL_SCANCODE_F13},
    {101, SDL_SCANCODE_F14},         {102, SDL_SCANCODE_F15},
    {112, SDL_SCANCODE_INTERNATIONAL2}, {115, SDL_SCANCODE_INTERNATIONAL1},
    {121, SDL_SCANCODE_INTERNATIONAL4}, {123, SDL_SCANCODE_INTERNATIONAL5},
    {125, SDL_SCANCODE_INTERNATIONAL3}, {126, SDL_SCANCODE_KP_COMMA},
    {141, SDL_SCANCODE_KP_EQUALS},   {144, SDL_SCANCODE_AUDIOPREV},
    {153, SDL_SCANCODE_AUDIONEXT},   {156, SDL_SCANCODE_KP_ENTER},
    {157, SDL_SCANCODE_RCTRL},       {160, SDL_SCANCODE_AUDIOMUTE},
    {160, SDL_SCANCODE_MUTE},        {161, SDL_SCANCODE_CALCULATOR},
    {162, SDL_SCANCODE_AUDIOPLAY},   {164, SDL_SCANCODE_AUDIOSTOP},
    {174, SDL_SCANCODE_VOLUMEDOWN},  {176, SDL_SCANCODE_VOLUMEUP},
    {178, SDL_SCANCODE_AC_HOME},     {181, SDL_SCANCODE_KP_DIVIDE},
    {183, SDL_SCANCODE_PRINTSCREEN}, {183, SDL_SCANCODE_SYSREQ},
    {184, SDL_SCANCODE_RALT},        {197, SDL_SCANCODE_PAUSE},
    {199, SDL_SCANCODE_HOME},        {200, SDL_SCANCODE_UP},
    {201, SDL_SCANCODE_PAGEUP},      {203, SDL_SCANCODE_LEFT},
    {205, SDL_SCANCODE_RIGHT},       {207, SDL_SCANCODE_END},
    {208, SDL_SCANCODE_DOWN},        {209, SDL_SCANCODE_PAGEDOWN},
    {210, SDL_SCANCODE_INSERT},      {211, SDL_SCANCODE_DELETE},
    {219, SDL_SCANCODE_LGUI},        {220, SDL_SCANCODE_RGUI},
    {221, SDL_SCANCODE_APPLICATION}, {222, SDL_SCANCODE_POWER},
    {223, SDL_SCANCODE_SLEEP},       {229, SDL_SCANCODE_AC_SEARCH},
    {230, SDL_SCANCODE_AC_BOOKMARKS}, {231, SDL_SCANCODE_AC_REFRESH},
    {232, SDL_SCANCODE_AC_STOP},     {232, SDL_SCANCODE_STOP},
    {233, SDL_SCANCODE_AC_FORWARD},  {234, SDL_SCANCODE_AC_BACK},
    {235, SDL_SCANCODE_COMPUTER},    {236, SDL_SCANCODE_MAIL},
    {237, SDL_SCANCODE_MEDIASELECT},
};

// Keys of the NEC PC-98, J-3100 and AX keyboards, and System Wake, which
// no keyboard SDL knows has.
const std::set<int> KeysWithoutAKey = {145, 146, 147, 148, 149, 150, 151, 179, 227};

// Checks the table in both directions: the listed keys give their codes, the named codes are
// reached by some key, and the scancodes left over give zero. A new mapping therefore has to be
// added to ExpectedKeys as well, or the last loop fails.
TEST(InputKeyTable, EveryNamedCodeComesFromItsPhysicalKey)
{
    std::set<int> covered;
    for (const KeyPair& pair : ExpectedKeys)
    {
        EXPECT_EQ(platform::DirectInputKeyFromScancode(pair.scancode), pair.code)
            << SDL_GetScancodeName(pair.scancode) << " should be " << GetKeyName(pair.code);
        covered.insert(pair.code);
    }
    for (int code = 0; code < 256; ++code)
    {
        // A code without a name gives an empty string, not a null pointer, so its first character
        // can be read for all 256 codes.
        bool named = GetKeyName(code)[0] != 0;
        if (named && !KeysWithoutAKey.count(code))
        {
            EXPECT_TRUE(covered.count(code)) << "no key gives " << code << " " << GetKeyName(code);
        }
    }
    // Nothing else maps: every code a key gives has a name, and every SDL
    // key not listed gives none.
    std::set<int> listed;
    for (const KeyPair& pair : ExpectedKeys)
        listed.insert(pair.scancode);
    // Starts one below the first scancode and ends at SDL_NUM_SCANCODES, one past the last, so
    // values outside the range must also give 0 and not index beyond a table.
    for (int scancode = -1; scancode <= SDL_NUM_SCANCODES; ++scancode)
    {
        if (!listed.count(scancode))
        {
            EXPECT_EQ(platform::DirectInputKeyFromScancode(scancode), 0) << scancode;
        }
    }
}

// ---------------------------------------------------------------------------
// The SDL devices, fed the events the window's pump hands over.

SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode)
{
    // The state has to agree with the event type, as it does in events SDL itself sends; a handler
    // may look at either.
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    return event;
}

// Sets the relative movement alone. The absolute position stays zero, as the tests below look at
// sums of movement.
SDL_Event Motion(int dx, int dy)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    return event;
}

// A flipped event carries the same count with a direction flag, which in SDL means the value has
// to be negated by the receiver.
SDL_Event Wheel(int notches, bool flipped = false)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return event;
}

SDL_Event Button(Uint32 type, Uint8 button)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// Hands the event straight to the handler, past SDL's queue, so its effect is there when the call
// returns and no event pump is needed.
void Feed(const SDL_Event& event)
{
    platform::HandleInputEvent(&event);
}

// Follows keys through press, release and loss of the device. No window is needed, since the
// events are fed by hand.
TEST(InputSdlDevices, KeyboardHoldsThePhysicalKeysByScanCode)
{
    std::unique_ptr<platform::InputSystem> system = platform::CreateInputSystem(nullptr);
    ASSERT_TRUE(system);
    std::unique_ptr<platform::KeyboardDevice> keyboard = system->CreateKeyboard();
    ASSERT_TRUE(keyboard);
    platform::KeyboardState state;
    EXPECT_FALSE(keyboard->Read(state)) << "not acquired yet";
    ASSERT_TRUE(keyboard->Acquire());

    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F24)); // no code of its own
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_MUTE));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AUDIOMUTE));
    ASSERT_TRUE(keyboard->Read(state));
    int held = 0;
    for (uint8_t key : state.keys)
        held += key ? 1 : 0;
    // Five keys went down but three codes are held: F24 has none, and the two mute keys share 160.
    // That leaves 30, 156 and 160.
    EXPECT_EQ(held, 3);
    EXPECT_EQ(state.keys[30], platform::Held);
    EXPECT_EQ(state.keys[156], platform::Held);
    EXPECT_EQ(state.keys[28], 0) << "the keypad's Enter is not the main one";
    EXPECT_EQ(state.keys[160], platform::Held);

    // A key still held reads held on every read; one of two keys behind
    // one code let go leaves the code held.
    Feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_A));
    // The other mute key is still down. The device must therefore remember physical keys and not
    // just codes, or this release would clear 160 for both.
    Feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_MUTE));
    ASSERT_TRUE(keyboard->Read(state));
    EXPECT_EQ(state.keys[30], 0);
    EXPECT_EQ(state.keys[156], platform::Held);
    EXPECT_EQ(state.keys[160], platform::Held);

    // A device given up refuses to be read again, just as before its first Acquire.
    keyboard->Unacquire();
    EXPECT_FALSE(keyboard->Read(state));
}

// Movement and wheel are totals since the last read, while buttons are a standing state. The two
// reads below tell these apart.
TEST(InputSdlDevices, MouseSumsMotionAndWheelBetweenReads)
{
    std::unique_ptr<platform::InputSystem> system = platform::CreateInputSystem(nullptr);
    ASSERT_TRUE(system);
    std::unique_ptr<platform::MouseDevice> mouse = system->CreateMouse();
    ASSERT_TRUE(mouse);
    // Shared, not exclusive, so the test needs no window and leaves the pointer alone.
    ASSERT_TRUE(mouse->SetCooperativeLevel(false));
    Feed(Motion(50, 50)); // before the acquisition: not the game's
    platform::MouseState state;
    EXPECT_FALSE(mouse->Read(state));
    ASSERT_TRUE(mouse->Acquire());

    Feed(Motion(3, -2));
    Feed(Motion(4, -1));
    Feed(Wheel(1));
    Feed(Wheel(2));
    Feed(Wheel(1, true));
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE));
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1));
    ASSERT_TRUE(mouse->Read(state));
    // 3 + 4 = 7 across and -2 - 1 = -3 down; the 50 from before the acquisition is not in the sum.
    EXPECT_EQ(state.x, 7);
    EXPECT_EQ(state.y, -3);
    // One and two notches forward and one flipped make 1 + 2 - 1 = 2 notches, 2 * 120 = 240.
    EXPECT_EQ(state.wheel, 240) << "120 a notch, a flipped wheel turns the other way";
    // The slots run left, right, middle, then the first extra button. SDL numbers the middle
    // button before the right one, so the device has to swap those two.
    EXPECT_EQ(state.buttons[0], platform::Held);
    EXPECT_EQ(state.buttons[1], 0);
    EXPECT_EQ(state.buttons[2], platform::Held);
    EXPECT_EQ(state.buttons[3], platform::Held);

    Feed(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    ASSERT_TRUE(mouse->Read(state));
    EXPECT_EQ(state.x, 0) << "motion is handed out once";
    EXPECT_EQ(state.y, 0);
    EXPECT_EQ(state.wheel, 0);
    EXPECT_EQ(state.buttons[0], 0);
    EXPECT_EQ(state.buttons[1], platform::Held);
    // No event for the middle button came since the last read, yet it still reads held: reading
    // empties the sums but not the buttons.
    EXPECT_EQ(state.buttons[2], platform::Held);
}

// Exclusive use is expected to switch SDL's relative mouse mode, which is global, so the test can
// ask SDL for it directly. What counts as right depends on the video driver and on whether the
// window has the focus.
TEST(InputSdlDevices, ExclusiveMouseIsRelativeModeOnTheWindowWhereTheDriverHasIt)
{
    platform::Window window;
    ASSERT_TRUE(platform::Window::Initialize());
    ASSERT_TRUE(window.Create("input", 800, 600));
    std::unique_ptr<platform::InputSystem> system = platform::CreateInputSystem(window.NativeHandle());
    ASSERT_TRUE(system);
    // Whether this driver can hold the pointer at all.
    bool relative = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    // The probe is undone at once, so any relative mode seen later was switched on by the mouse
    // device.
    SDL_SetRelativeMouseMode(SDL_FALSE);
    {
        // The inner scope destroys the mouse while it is still exclusive, which lets the check
        // after it look at what the destructor leaves behind.
        std::unique_ptr<platform::MouseDevice> mouse = system->CreateMouse();
        ASSERT_TRUE(mouse->SetCooperativeLevel(true)) << "never refused: without relative mode the mouse stays shared";
        // Where the probe failed, the request still succeeds but the mode stays off.
        EXPECT_EQ(SDL_GetRelativeMouseMode(), relative ? SDL_TRUE : SDL_FALSE);
        ASSERT_TRUE(mouse->SetCooperativeLevel(false));
        EXPECT_FALSE(SDL_GetRelativeMouseMode());
        // Exclusive once more, so that the end of the scope has something to give back.
        ASSERT_TRUE(mouse->SetCooperativeLevel(true));
        // A window in the background does not get the mouse.
        if (!window.HasInputFocus())
        {
            // Holding the exclusive level is not enough: without the focus the device cannot be
            // acquired, and so it cannot be read.
            EXPECT_FALSE(mouse->Acquire());
            platform::MouseState state;
            EXPECT_FALSE(mouse->Read(state));
        }
    }
    EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "a released mouse gives the pointer back";
}

// ---------------------------------------------------------------------------
// A controller, as SDL's virtual joystick.

class VirtualJoystick : public ::testing::Test
{
protected:
    // Attaches a virtual controller with 2 axes, 8 buttons and no hats. The test opens it for
    // itself, because setting axes and buttons needs an open handle. Real controllers may be
    // attached too, so the index need not be 0.
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        m_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 0);
        ASSERT_GE(m_index, 0) << SDL_GetError();
        m_handle = SDL_JoystickOpen(m_index);
        ASSERT_NE(m_handle, nullptr) << SDL_GetError();
    }
    // Has to cope with a SetUp that stopped halfway and with a test that already unplugged the
    // stick. The index is checked to be virtual first, since after a detach it may be out of range
    // or stand for another controller. The subsystem is left last, as the other calls need it.
    void TearDown() override
    {
        if (m_handle)
            SDL_JoystickClose(m_handle);
        if (m_index >= 0 && SDL_JoystickIsVirtual(m_index))
            SDL_JoystickDetachVirtual(m_index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // Puts the whole stick into a known state: both axes are set and the buttons are released
    // before the listed ones are pressed, so nothing carries over from an earlier call.
    void Set(int16_t x, int16_t y, std::initializer_list<int> pressed)
    {
        SDL_JoystickSetVirtualAxis(m_handle, 0, x);
        SDL_JoystickSetVirtualAxis(m_handle, 1, y);
        for (int i = 0; i < 8; ++i)
            SDL_JoystickSetVirtualButton(m_handle, i, SDL_RELEASED);
        for (int button : pressed)
            SDL_JoystickSetVirtualButton(m_handle, button, SDL_PRESSED);
        // Virtual values take effect at an update; without it a read could still see the previous
        // ones.
        SDL_JoystickUpdate();
    }

    // Stays -1 until the attach succeeds, which tells TearDown there is nothing to detach.
    int m_index = -1;
    SDL_Joystick* m_handle = nullptr;
};

TEST_F(VirtualJoystick, AxesScaleToTheRangeAndSixButtonsAreRead)
{
    std::unique_ptr<platform::InputSystem> system = platform::CreateInputSystem(nullptr);
    int count = 0;
    ASSERT_TRUE(system->CountJoysticks(count));
    // The count takes in real controllers as well, so the check is that the index lies within it
    // and not that the count is one.
    ASSERT_GT(count, m_index);
    std::unique_ptr<platform::JoystickDevice> joystick = system->CreateJoystick(m_index);
    ASSERT_TRUE(joystick);
    int axes = 0;
    ASSERT_TRUE(joystick->CountAxes(axes));
    ASSERT_GE(axes, 2);
    ASSERT_TRUE(joystick->SetAxisRange(0, -1000, 1000));
    ASSERT_TRUE(joystick->SetAxisRange(1, -1000, 1000));
    // Axes are numbered from 0, so the count itself is the first number that does not exist.
    EXPECT_FALSE(joystick->SetAxisRange(axes, -1000, 1000)) << "no such axis";
    ASSERT_TRUE(joystick->Acquire());

    struct AxisCase
    {
        int16_t raw;
        int32_t scaled;
    };
    // Both ends must reach the full range although the raw one is uneven, 32767 up and 32768 down.
    // Half way, 16384 * 1000 / 32767 is 500.02 and gives 500. The -1 guards the centre: scaling
    // the whole span at once with truncation, 32767 * 2000 / 65535, gives 999 and so -1 where 0 is
    // wanted.
    const AxisCase cases[] = {{32767, 1000}, {-32768, -1000}, {0, 0}, {-1, 0}, {16384, 500}, {-16384, -500}, {1, 0}};
    platform::JoystickState state;
    for (const AxisCase& c : cases)
    {
        Set(c.raw, 0, {});
        ASSERT_TRUE(joystick->Read(state));
        EXPECT_EQ(state.x, c.scaled) << c.raw;
        EXPECT_EQ(state.y, 0);
    }

    // Button 6 is pressed but lies beyond the six that are read, so it must not show up anywhere
    // in the state.
    Set(0, -32768, {0, 5, 6});
    ASSERT_TRUE(joystick->Read(state));
    EXPECT_EQ(state.y, -1000);
    // Slots 0 and 5 are held; the entries not pressed are zero.
    const uint8_t expected[platform::JoystickButtonCount] = {platform::Held, 0, 0, 0, 0, platform::Held};
    for (int i = 0; i < platform::JoystickButtonCount; ++i)
        EXPECT_EQ(state.buttons[i], expected[i]) << i;

    // Unplugged: the reads fail and it cannot be acquired again.
    SDL_JoystickClose(m_handle);
    // Cleared so that TearDown does not close the same handle a second time.
    m_handle = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(m_index), 0);
    EXPECT_FALSE(joystick->Read(state));
    EXPECT_FALSE(joystick->Acquire());
}

TEST_F(VirtualJoystick, TheLayerRaisesItsEventsThroughTheRealSystem)
{
    // The layer is not told which controller to use, so the virtual one has to be the first for
    // its events to arrive.
    if (m_index != 0)
        GTEST_SKIP() << "a real controller is attached and comes first";
    fake_input::Recorder listener;
    CInputLayer layer;
    layer.Init(&listener, nullptr, false, true, true, true);
    ASSERT_EQ(layer.m_joystickOn, 1);

    Set(32767, 0, {1});
    layer.Update();
    // Full right arrives as 1000, so the layer has set the axis range itself. Take gives the
    // events as text in the order they were raised.
    EXPECT_EQ(listener.Take(), "stick 1000 0, fire 1");
    Set(0, 0, {});
    layer.Update();
    // Letting the stick back to the centre adds no event of its own here; the released button is
    // the one thing recorded.
    EXPECT_EQ(listener.Take(), "unfire 1");
}

// The counterpart of the test above: Init gets the same arguments, but with no controller to find,
// the layer must turn its joystick off by itself.
TEST(InputSdlDevices, WithoutAControllerTheJoystickIsSwitchedOff)
{
    // The subsystem is started just to count the controllers and is stopped again, so the layer
    // meets it in the state it would find in the game.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    int attached = SDL_NumJoysticks();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    if (attached > 0)
        GTEST_SKIP() << "a controller is attached";
    fake_input::Recorder listener;
    CInputLayer layer;
    layer.Init(&listener, nullptr, false, true, true, true);
    EXPECT_EQ(layer.m_joystick.m_present, 0);
    EXPECT_EQ(layer.m_joystickOn, 0);
}
} // namespace
