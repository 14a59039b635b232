/*
 * Owns the input system and its three devices, and passes polling and focus changes on to them.
 * Init stores the switches, takes over the system and sets up the devices switched on, giving them
 * the listener. Update then polls by those switches, which start at 0, so a call before Init does
 * nothing. The latest layer built is reachable through g_pInputLayer.
 */
#include "engine/input/InputLayer.h"

#include "engine/app/GameTrace.h"
#include "engine/app/GameWindow.h"

CInputLayer* g_pInputLayer = nullptr;

CInputLayer::CInputLayer()
{
    g_pInputLayer = this;
}

CInputLayer::~CInputLayer()
{
    // The system goes first; the devices it made outlive it.
    m_pSystem.reset();
    m_joystick.Release();
    m_mouse.Release();
    m_keyboard.Release();
    // A newer layer may have taken the global over; it must not be cleared then.
    if (g_pInputLayer == this)
        g_pInputLayer = nullptr;
}

void CInputLayer::Init(CApplicationManager* listener, CGameWindow* window, bool exclusive, bool keyboard, bool mouse,
                       bool joystick)
{
    void* nativeWindow = window ? window->Platform().NativeHandle() : nullptr;
    Init(platform::CreateInputSystem(nativeWindow), listener, window, exclusive, keyboard, mouse, joystick);
}

void CInputLayer::Init(std::unique_ptr<platform::InputSystem> system, CApplicationManager* listener,
                       CGameWindow* window, bool exclusive, bool keyboard, bool mouse, bool joystick)
{
    m_keyboardOn = keyboard ? 1 : 0;
    m_mouseOn = mouse ? 1 : 0;
    m_joystickOn = joystick ? 1 : 0;
    m_pWindow = window;
    m_pSystem = std::move(system);
    if (!m_pSystem)
        GameFatal("InputLayer", __LINE__, "Could not create IID_IDirectInput8");
    if (m_keyboardOn)
    {
        m_keyboard.Init(*m_pSystem);
        m_keyboard.m_pListener = listener;
    }
    if (m_mouseOn)
    {
        m_mouse.Init(*m_pSystem, exclusive);
        m_mouse.m_pListener = listener;
    }
    if (m_joystickOn)
    {
        m_joystick.Init(*m_pSystem, exclusive);
        // The switch now tells whether a controller was found, so Update skips an absent one.
        m_joystickOn = m_joystick.m_present;
        if (m_joystickOn)
            m_joystick.m_pListener = listener;
    }
}

void CInputLayer::Update()
{
    if (m_keyboardOn)
        m_keyboard.Update();
    if (m_mouseOn)
        m_mouse.Update();
    if (m_joystickOn)
        m_joystick.Update();
}

void CInputLayer::AcquireAll()
{
    // No switches are tested here, because Acquire and Unacquire pass over a device that was never
    // made.
    m_keyboard.ClearKeyState();
    m_mouse.Acquire();
    m_joystick.Acquire();
}

void CInputLayer::UnacquireAll()
{
    // Keys held at this moment get no OnKeyUp. The mouse and joystick keep their last state, so a
    // button let go meanwhile is still reported up at the next good poll.
    m_keyboard.ClearKeyState();
    m_mouse.Unacquire();
    m_joystick.Unacquire();
}

void CInputLayer::SetMouseExclusive(bool on)
{
    if (m_mouseOn)
        m_mouse.SetExclusive(on);
}
