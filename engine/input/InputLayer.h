#pragma once

#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/KeyNames.h"
#include "engine/input/Mouse.h"
#include "platform/InputDevices.h"

#include <cstdint>
#include <memory>

class CApplicationManager;
class CGameWindow;

// The keyboard, the mouse and the first game controller, polled once a
// main-loop pass; changes of state become the listener's input events.
class CInputLayer
{
public:
    CInputLayer();
    virtual ~CInputLayer();
    CInputLayer(const CInputLayer&) = delete;
    CInputLayer& operator=(const CInputLayer&) = delete;

    // Makes the devices whose switch is on, on the window's input system;
    // the joystick switch goes off when no controller is attached.
    // Failures are fatal.
    void Init(CApplicationManager* listener, CGameWindow* window, bool exclusive, bool keyboard, bool mouse,
              bool joystick);
    // The same on the given devices; null is an input system that could not
    // be started.
    void Init(std::unique_ptr<platform::InputSystem> system, CApplicationManager* listener, CGameWindow* window,
              bool exclusive, bool keyboard, bool mouse, bool joystick);

    // Keyboard, then mouse, then joystick, each when its switch is on.
    void Update();
    // The window gained or lost the focus: no key reads held until the
    // keyboard is polled again; the mouse and the controller are taken or
    // given up.
    void AcquireAll();
    void UnacquireAll();
    void SetMouseExclusive(bool on);

    std::unique_ptr<platform::InputSystem> m_pSystem;
    CKeyboard m_keyboard;
    CMouse m_mouse;
    CJoystick m_joystick;
    uint8_t m_keyboardOn = 0;
    uint8_t m_mouseOn = 0;
    uint8_t m_joystickOn = 0;
    CGameWindow* m_pWindow = nullptr;
};

extern CInputLayer* g_pInputLayer;
