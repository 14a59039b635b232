/*
 * Polls the mouse and reports motion and the first three buttons to the listener. Update compares
 * each reading with the stored one to find releases, then stores it. Init comes first; without a
 * device, Update and SetExclusive do nothing.
 */
#include "engine/input/Mouse.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameTrace.h"

namespace
{
constexpr int GameButtons = 3;
}

void CMouse::Init(platform::InputSystem& system, bool exclusive)
{
    m_pDevice = system.CreateMouse();
    if (!m_pDevice)
        GameFatal("Mouse", __LINE__, "[CMouse::Init]: Couldn't create the device!\n");
    if (!m_pDevice->SetStateFormat())
        GameFatal("Mouse", __LINE__, "[CMouse::Init]: SetDataFormat failed\n");
    if (!m_pDevice->SetCooperativeLevel(exclusive))
        GameFatal("Mouse", __LINE__, "[CMouse::Init]: SetCooperativeLevel failed\n");
}

void CMouse::SetExclusive(bool on)
{
    if (!m_pDevice)
        return;
    // DirectInput refuses a new cooperative level while the device is acquired, so it is given up
    // first.
    m_pDevice->Unacquire();
    if (!m_pDevice->SetCooperativeLevel(on))
        GameFatal("Mouse", __LINE__, "[CMouse::SetExclusive]: SetCooperativeLevel failed\n");
    m_pDevice->Acquire();
}

void CMouse::Update()
{
    if (!m_pDevice)
        return;
    platform::MouseState state;
    // A failed poll keeps the last state, so a release in the meantime is still noticed later.
    if (!_ReadOrAcquire(state))
        return;
    if (m_pListener)
    {
        // OnMouseMove carries no wheel value, so this is stored before the call. Turning the wheel
        // alone raises a move of (0, 0).
        m_lastWheel = state.wheel;
        if (state.x != 0 || state.y != 0 || state.wheel != 0)
            m_pListener->OnMouseMove(state.x, state.y);
        for (int i = 0; i < GameButtons; ++i)
        {
            if (state.buttons[i] & platform::Held)
                m_pListener->OnMouseButtonDown(i);
        }
        // A held button is reported down every poll, but up only once, after all the downs.
        for (int i = 0; i < GameButtons; ++i)
        {
            if (!(state.buttons[i] & platform::Held) && (m_state.buttons[i] & platform::Held))
                m_pListener->OnMouseButtonUp(i);
        }
    }
    m_state = state;
}
