#pragma once

#include <cstdint>
#include <memory>

namespace platform
{
// ---------------------------------------------------------------------------
// The immediate states the game reads from its devices once a poll.  A held
// key or button has bit 7 set (0x80), a released one is 0.

constexpr int KeyCount = 256;
constexpr uint8_t Held = 0x80;

// Indexed by DirectInput scan code (1 Escape, 28 Enter, 200 Up, ...): the
// codes the game's bindings and settings files store.
struct KeyboardState
{
    uint8_t keys[KeyCount] = {};
};

constexpr int MouseButtonCount = 4;

// x and y are the motion, wheel the wheel turn (120 a notch, positive away
// from the player) since the previous read; buttons 0 left, 1 right,
// 2 middle, 3 the first side button.
struct MouseState
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t wheel = 0;
    uint8_t buttons[MouseButtonCount] = {};
};

constexpr int JoystickButtonCount = 6;

// The first two axes in the range set on the device (the game sets
// -1000 .. 1000; 0 at rest, negative left and forward) and six buttons.
struct JoystickState
{
    int32_t x = 0;
    int32_t y = 0;
    uint8_t buttons[JoystickButtonCount] = {};
};

// ---------------------------------------------------------------------------
// One device, used while the game's window is in front.  Reading fails while
// the device is not acquired: before the first acquisition, after Unacquire,
// and for the mouse and the controller also once the window has lost the
// input focus (the keyboard then reads every key released).  Acquiring fails
// while the device cannot be had (the window is in the background, the
// controller was unplugged).

class InputDevice
{
public:
    virtual ~InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    // Chooses the state layout above; false when the device cannot give it.
    virtual bool SetStateFormat() = 0;
    // Exclusive use takes the device from the rest of the desktop while the
    // window is in front (for the mouse: the pointer is hidden and held, and
    // only relative motion is reported); false when refused.
    virtual bool SetCooperativeLevel(bool exclusive) = 0;
    virtual bool Acquire() = 0;
    virtual void Unacquire() = 0;

protected:
    InputDevice() = default;
};

class KeyboardDevice : public InputDevice
{
public:
    virtual bool Read(KeyboardState& state) = 0;
};

class MouseDevice : public InputDevice
{
public:
    // Hands out the motion and wheel gathered since the previous read.
    virtual bool Read(MouseState& state) = 0;
};

class JoystickDevice : public InputDevice
{
public:
    // The controller's axes; false when they cannot be listed.
    virtual bool CountAxes(int& count) = 0;
    // The range axis `axis` (0 .. count - 1) is reported in; false when the
    // axis refuses it (it keeps the range it had).
    virtual bool SetAxisRange(int axis, int32_t minimum, int32_t maximum) = 0;
    virtual bool Read(JoystickState& state) = 0;
};

// The input devices of the machine.  Devices made by it may outlive it.
class InputSystem
{
public:
    virtual ~InputSystem() = default;

    // Null when the device cannot be made.
    virtual std::unique_ptr<KeyboardDevice> CreateKeyboard() = 0;
    virtual std::unique_ptr<MouseDevice> CreateMouse() = 0;
    // The game controllers attached now; false when they cannot be listed.
    virtual bool CountJoysticks(int& count) = 0;
    // Controller `index` (0 .. count - 1); null when it cannot be opened.
    virtual std::unique_ptr<JoystickDevice> CreateJoystick(int index) = 0;
};

// The devices on SDL, for the game's window (platform::Window::NativeHandle;
// null: no window, the devices then count as always in front).  Keyboard and
// mouse follow the input events the window's pump hands over
// (SetRawInputHandler); the keys are the physical keys, so a binding
// survives a change of keyboard layout.  Null when the event system cannot
// be started.
std::unique_ptr<InputSystem> CreateInputSystem(void* nativeWindow);

// What the window's pump calls for every input event (an SDL_Event); the
// SDL devices above install it while they exist.
void HandleInputEvent(const void* event);

// The DirectInput scan code of SDL's physical key (an SDL_Scancode);
// 0 for keys without one.
int DirectInputKeyFromScancode(int scancode);
} // namespace platform
