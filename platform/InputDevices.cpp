/*
 * Gives the game DirectInput-style keyboard, mouse and joystick devices on top of SDL. Keyboard
 * and mouse are fed by events: each registers itself in a shared list of sinks, the window's raw
 * input handler passes every event to HandleInputEvent, and the sinks note held keys, buttons and
 * motion until Read hands them over. The joystick is not a sink; it asks SDL for its current state
 * at each Read. A device must be acquired before Read succeeds, and the mouse and joystick drop
 * their acquisition by themselves when the window loses the focus, so the caller has to call
 * Acquire again after a failed Read.
 */
#include "platform/InputDevices.h"

#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <vector>

namespace platform
{
namespace
{
// ---------------------------------------------------------------------------
// SDL's physical keys (USB usage codes) to the DirectInput scan codes the game
// stores.  Each pair is the key a Windows machine reports under that code;
// where two SDL codes come from one physical key on some keyboards, both are
// listed.  The NEC PC-98, J-3100 and AX keys (AT, COLON, UNDERLINE, KANJI,
// STOP, AX, UNLABELED, NUMPADCOMMA) and System Wake have no key here.
struct KeyPair
{
    SDL_Scancode scancode;
    // Never 0 in the table: 0 is what KeyTable gives for a scancode without a pair.
    uint8_t key;
};

// Several scancodes may share one key, but a scancode listed twice would silently take the later
// key, because KeyTable fills its array in this order.
constexpr KeyPair KeyPairs[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_NONUSHASH, 43}, // the ISO keyboard's key in the same place
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_F13, 100},
    {SDL_SCANCODE_F14, 101},
    {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_INTERNATIONAL2, 112}, // Kana
    {SDL_SCANCODE_INTERNATIONAL1, 115}, // the Brazilian "/?" key, the Japanese Ro
    {SDL_SCANCODE_INTERNATIONAL4, 121}, // Henkan
    {SDL_SCANCODE_INTERNATIONAL5, 123}, // Muhenkan
    {SDL_SCANCODE_INTERNATIONAL3, 125}, // Yen
    {SDL_SCANCODE_KP_COMMA, 126},       // the Brazilian keypad's "."
    {SDL_SCANCODE_KP_EQUALS, 141},
    {SDL_SCANCODE_AUDIOPREV, 144},
    {SDL_SCANCODE_AUDIONEXT, 153},
    {SDL_SCANCODE_KP_ENTER, 156},
    {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_AUDIOMUTE, 160},
    {SDL_SCANCODE_MUTE, 160},
    {SDL_SCANCODE_CALCULATOR, 161},
    {SDL_SCANCODE_AUDIOPLAY, 162},
    {SDL_SCANCODE_AUDIOSTOP, 164},
    {SDL_SCANCODE_VOLUMEDOWN, 174},
    {SDL_SCANCODE_VOLUMEUP, 176},
    {SDL_SCANCODE_AC_HOME, 178},
    {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_PRINTSCREEN, 183},
    {SDL_SCANCODE_SYSREQ, 183},
    {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197},
    {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203},
    {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207},
    {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211},
    {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},
    {SDL_SCANCODE_APPLICATION, 221},
    {SDL_SCANCODE_POWER, 222},
    {SDL_SCANCODE_SLEEP, 223},
    {SDL_SCANCODE_AC_SEARCH, 229},
    {SDL_SCANCODE_AC_BOOKMARKS, 230},
    {SDL_SCANCODE_AC_REFRESH, 231},
    {SDL_SCANCODE_AC_STOP, 232},
    {SDL_SCANCODE_STOP, 232}, // Linux reports the browser's Stop key as this one
    {SDL_SCANCODE_AC_FORWARD, 233},
    {SDL_SCANCODE_AC_BACK, 234},
    {SDL_SCANCODE_COMPUTER, 235},
    {SDL_SCANCODE_MAIL, 236},
    {SDL_SCANCODE_MEDIASELECT, 237},
};

// Turns the pair list into an array indexed by SDL scancode, so that a lookup is one array access
// instead of a search. It is built on the first call and only read afterwards.
const std::array<uint8_t, SDL_NUM_SCANCODES>& KeyTable()
{
    static const std::array<uint8_t, SDL_NUM_SCANCODES> table = [] {
        // The braces zero the array, which is what marks every scancode without a pair as having
        // no key.
        std::array<uint8_t, SDL_NUM_SCANCODES> keys{};
        for (const KeyPair& pair : KeyPairs)
            keys[pair.scancode] = pair.key;
        return keys;
    }();
    return table;
}

// Without a window there is no focus to test, so a null window counts as being in front and the
// devices stay usable.
bool InFront(SDL_Window* window)
{
    return !window || (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// ---------------------------------------------------------------------------
// The devices that follow the pumped events.

class EventSink
{
public:
    virtual void OnEvent(const SDL_Event& event) = 0;

protected:
    // Protected and not virtual: the list does not own its sinks, and nobody can delete a device
    // through this interface. Devices are destroyed through their public base class.
    ~EventSink() = default;
};

// The list is created at its first use, so it exists whenever the first device registers. It has
// no lock: devices have to be made and destroyed on the thread that delivers the events.
std::vector<EventSink*>& Sinks()
{
    static std::vector<EventSink*> sinks;
    return sinks;
}

// Adapts HandleInputEvent to the handler's signature; the second argument is the null given at
// registration.
void RawInput(const void* event, void*)
{
    HandleInputEvent(event);
}

// The first sink installs the raw input handler and RemoveSink takes it away with the last one, so
// the handler is set exactly while some device listens.
void AddSink(EventSink* sink)
{
    if (Sinks().empty())
        SetRawInputHandler(RawInput, nullptr);
    Sinks().push_back(sink);
}

// Called from the devices' destructors, so that no event is sent to a destroyed device.
void RemoveSink(EventSink* sink)
{
    std::erase(Sinks(), sink);
    if (Sinks().empty())
        SetRawInputHandler(nullptr, nullptr);
}

class SdlKeyboard final : public KeyboardDevice, private EventSink
{
public:
    SdlKeyboard() { AddSink(this); }
    ~SdlKeyboard() override { RemoveSink(this); }

    bool SetStateFormat() override { return true; }
    bool SetCooperativeLevel(bool) override { return true; }
    // SDL hands key events to the focused window only and releases every
    // held key when the focus goes, so the keyboard never has to be given
    // up to read right: a window in the background reads all released.
    bool Acquire() override
    {
        m_acquired = true;
        return true;
    }
    void Unacquire() override { m_acquired = false; }

    // Rebuilds the whole state from the held scancodes at each call. Keys are only ever set in the
    // loop, never cleared, so where two scancodes share a key it reads as held while either is
    // down: SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH both set key 43.
    bool Read(KeyboardState& state) override
    {
        if (!m_acquired)
            return false;
        state = KeyboardState{};
        const std::array<uint8_t, SDL_NUM_SCANCODES>& table = KeyTable();
        for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
        {
            if (m_held[scancode] && table[scancode] != 0)
                state.keys[table[scancode]] = Held;
        }
        return true;
    }

private:
    // Runs whether or not the keyboard is acquired, so a key pressed before Acquire and still down
    // reads as held afterwards. Auto-repeat sends further key-down events, which change nothing
    // here.
    void OnEvent(const SDL_Event& event) override
    {
        if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
            return;
        int scancode = event.key.keysym.scancode;
        // The scancode indexes m_held directly, so a value outside the array has to be dropped.
        if (scancode >= 0 && scancode < SDL_NUM_SCANCODES)
            m_held[scancode] = event.type == SDL_KEYDOWN;
    }

    bool m_acquired = false;
    // Indexed by SDL scancode and not by the game's key, so that releasing one of two scancodes
    // that share a key does not release the other.
    std::array<bool, SDL_NUM_SCANCODES> m_held{};
};

class SdlMouse final : public MouseDevice, private EventSink
{
public:
    explicit SdlMouse(SDL_Window* window) : m_window(window) { AddSink(this); }
    ~SdlMouse() override
    {
        RemoveSink(this);
        // Relative mode is a setting of SDL as a whole and would outlast this object, so it is
        // switched off here if this mouse had switched it on.
        if (m_window && m_exclusive)
            SDL_SetRelativeMouseMode(SDL_FALSE);
    }

    bool SetStateFormat() override { return true; }
    // Exclusive is SDL's relative mode: the pointer hidden and held in the
    // window, raw motion without acceleration.  A video driver without it
    // (offscreen, some Wayland compositors) keeps the shared mouse, whose
    // motion the game reads just the same: full screen must not end the
    // game there.
    bool SetCooperativeLevel(bool exclusive) override
    {
        m_exclusive = false;
        if (!m_window)
            return true;
        // SDL returns 0 on success. m_exclusive is set only when relative mode really came on,
        // since the destructor relies on it; the caller is told true either way.
        if (SDL_SetRelativeMouseMode(exclusive ? SDL_TRUE : SDL_FALSE) == 0)
            m_exclusive = exclusive;
        return true;
    }
    bool Acquire() override
    {
        // Motion from before the acquisition is not the game's.
        m_x = m_y = m_wheel = 0;
        // Fails while the window is in the background. The button states are kept, because a
        // button that is still down sends no new event.
        m_acquired = InFront(m_window);
        return m_acquired;
    }
    void Unacquire() override { m_acquired = false; }

    // Motion and wheel are what has gathered since the previous Read or Acquire, while buttons are
    // the state at this moment. Once the focus is lost, Read keeps failing even after it returns,
    // until Acquire succeeds.
    bool Read(MouseState& state) override
    {
        if (m_acquired && !InFront(m_window))
            m_acquired = false; // the window went to the background
        if (!m_acquired)
            return false;
        state.x = m_x;
        state.y = m_y;
        state.wheel = m_wheel;
        for (int i = 0; i < MouseButtonCount; ++i)
            state.buttons[i] = m_buttons[i];
        // Reading uses up the motion; without this the next Read would report the same movement
        // again.
        m_x = m_y = m_wheel = 0;
        return true;
    }

private:
    // SDL numbers the middle button before the right one, while the state array has left, right,
    // middle, so the numbers can't be used directly. Other buttons give -1 and are ignored.
    // MouseButtonCount has to be at least 4 for index 3.
    static int ButtonIndex(uint8_t button)
    {
        switch (button)
        {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        default: return -1;
        }
    }

    void OnEvent(const SDL_Event& event) override
    {
        switch (event.type)
        {
        case SDL_MOUSEMOTION:
            // Summed, as several motion events may arrive between two reads: steps of 3 and -1
            // read as 2.
            m_x += event.motion.xrel;
            m_y += event.motion.yrel;
            break;
        case SDL_MOUSEWHEEL:
        {
            int32_t notches = event.wheel.y;
            // With a flipped ("natural") scrolling direction SDL reports the opposite sign;
            // negating it gives the same sign for the same direction on every system.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                notches = -notches;
            // One notch is 120 units, as in Windows' wheel messages: two notches up give 240.
            m_wheel += notches * 120;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            int index = ButtonIndex(event.button.button);
            if (index >= 0)
                m_buttons[index] = event.type == SDL_MOUSEBUTTONDOWN ? Held : 0;
            break;
        }
        default: break;
        }
    }

    SDL_Window* m_window;
    bool m_exclusive = false;
    bool m_acquired = false;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_wheel = 0;
    uint8_t m_buttons[MouseButtonCount] = {};
};

class SdlJoystick final : public JoystickDevice
{
public:
    // Takes over the opened joystick and one count of SDL's joystick subsystem, both acquired by
    // CreateJoystick; the destructor gives them back. The window is only borrowed.
    SdlJoystick(SDL_Joystick* joystick, SDL_Window* window) : m_joystick(joystick), m_window(window) {}
    ~SdlJoystick() override
    {
        // The joystick must be closed first, as the next call may shut the subsystem down.
        SDL_JoystickClose(m_joystick);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    bool SetStateFormat() override { return true; }
    bool SetCooperativeLevel(bool) override { return true; }
    bool CountAxes(int& count) override
    {
        // SDL returns a negative number on failure, which is turned into false.
        count = SDL_JoystickNumAxes(m_joystick);
        return count >= 0;
    }
    bool SetAxisRange(int axis, int32_t minimum, int32_t maximum) override
    {
        // An empty or inverted range is refused, so Scale can count on a positive span. An axis
        // past the second is accepted without effect as long as the joystick has it.
        if (minimum >= maximum || axis < 0 || axis >= SDL_JoystickNumAxes(m_joystick))
            return false;
        // Only the first two axes are read.
        if (axis < 2)
            m_ranges[axis] = {minimum, maximum};
        return true;
    }
    bool Acquire() override
    {
        m_acquired = SDL_JoystickGetAttached(m_joystick) && InFront(m_window);
        return m_acquired;
    }
    void Unacquire() override { m_acquired = false; }

    bool Read(JoystickState& state) override
    {
        // A joystick that was unplugged has to be acquired again too, which fails while SDL
        // reports it as detached.
        if (m_acquired && (!SDL_JoystickGetAttached(m_joystick) || !InFront(m_window)))
            m_acquired = false; // unplugged, or the window went to the background
        if (!m_acquired)
            return false;
        // SDL gives 0 for an axis the joystick does not have, so a missing axis reads as the
        // middle of its range.
        state.x = Scale(SDL_JoystickGetAxis(m_joystick, 0), m_ranges[0]);
        state.y = Scale(SDL_JoystickGetAxis(m_joystick, 1), m_ranges[1]);
        int buttons = SDL_JoystickNumButtons(m_joystick);
        // Buttons past those the joystick has read as released, so the whole array is filled at
        // every Read.
        for (int i = 0; i < JoystickButtonCount; ++i)
            state.buttons[i] = i < buttons && SDL_JoystickGetButton(m_joystick, i) ? Held : 0;
        return true;
    }

private:
    struct Range
    {
        int32_t minimum;
        int32_t maximum;
    };

    // SDL's -32768 .. 32767 onto the range, linearly and rounded, so both
    // ends and the middle come out exact.
    static int32_t Scale(int16_t raw, const Range& range)
    {
        // Worked out in 64 bits, because the span of two 32-bit limits, and its product with up to
        // 65535, can exceed 32 bits.
        int64_t span = int64_t(range.maximum) - range.minimum;
        int64_t scaled = (int64_t(raw) + 32768) * span;
        // Adding 32767, half the divisor, rounds to the nearest step. For the range -1000 .. 1000,
        // raw 0 gives 32768 * 2000 = 65536000, plus 32767 and divided by 65535 is 1000, so the
        // result is 0; raw -32768 gives -1000 and raw 32767 gives 1000.
        return static_cast<int32_t>(range.minimum + (scaled + 32767) / 65535);
    }

    SDL_Joystick* m_joystick;
    SDL_Window* m_window;
    bool m_acquired = false;
    // Until a range is set, the raw 0 .. 65535.
    Range m_ranges[2] = {{0, 65535}, {0, 65535}};
};

class SdlInputSystem final : public InputSystem
{
public:
    explicit SdlInputSystem(SDL_Window* window) : m_window(window) {}
    ~SdlInputSystem() override
    {
        // SDL counts the starts of each subsystem, so only the count taken by CountJoysticks is
        // returned here; joysticks that are still open hold their own.
        if (m_joysticksStarted)
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    std::unique_ptr<KeyboardDevice> CreateKeyboard() override { return std::make_unique<SdlKeyboard>(); }
    std::unique_ptr<MouseDevice> CreateMouse() override { return std::make_unique<SdlMouse>(m_window); }

    // Starts the joystick subsystem at the first call and tries again at later calls if that
    // failed. It always returns true; a failure shows only as a count of 0.
    bool CountJoysticks(int& count) override
    {
        count = 0;
        // A machine where SDL's controller support cannot start simply has
        // no controller for the game.
        if (!m_joysticksStarted)
            m_joysticksStarted = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        if (m_joysticksStarted)
            count = std::max(0, SDL_NumJoysticks());
        return true;
    }

    std::unique_ptr<JoystickDevice> CreateJoystick(int index) override
    {
        // The device keeps the controller support running after the system
        // is gone.
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
            return nullptr;
        // The index is SDL's device index, from 0 to one less than the number CountJoysticks
        // gives.
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        if (!joystick)
        {
            // No device will exist to return the count taken above, so it is returned here.
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
            return nullptr;
        }
        return std::make_unique<SdlJoystick>(joystick, m_window);
    }

private:
    SDL_Window* m_window;
    bool m_joysticksStarted = false;
};
} // namespace

// The pointer must be an SDL_Window or null. It is not owned, and must outlive the system and the
// mouse and joystick devices made from it. The events subsystem started here is released by the
// system's destructor.
std::unique_ptr<InputSystem> CreateInputSystem(void* nativeWindow)
{
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return nullptr;
    return std::make_unique<SdlInputSystem>(static_cast<SDL_Window*>(nativeWindow));
}

// The pointer must be to an SDL_Event. Each sink picks out the event types it wants.
void HandleInputEvent(const void* event)
{
    if (!event)
        return;
    const SDL_Event& sdlEvent = *static_cast<const SDL_Event*>(event);
    // A sink must not create or destroy a keyboard or mouse in OnEvent, as that would change the
    // list during this loop.
    for (EventSink* sink : Sinks())
        sink->OnEvent(sdlEvent);
}

// Gives 0 both for a scancode out of range and for one without a key, so callers can test for 0
// alone.
int DirectInputKeyFromScancode(int scancode)
{
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return 0;
    return KeyTable()[scancode];
}
} // namespace platform
