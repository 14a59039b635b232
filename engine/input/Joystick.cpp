#include "engine/input/Joystick.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameTrace.h"

namespace
{
constexpr int32_t AxisMinimum = -1000;
constexpr int32_t AxisMaximum = 1000;
} // namespace

void CJoystick::Init(platform::InputSystem& system, bool exclusive)
{
    int count = 0;
    if (!system.CountJoysticks(count))
        GameFatal("Joystick", __LINE__, "[CJoystick::Init]: Couldn't enumarate Joystick device!\n");
    // The first controller that opens; the others are never looked at.
    for (int i = 0; i < count && !m_pDevice; ++i)
        m_pDevice = system.CreateJoystick(i);
    if (!m_pDevice)
    {
        m_present = 0;
        return;
    }
    m_present = 1;
    if (!m_pDevice->SetStateFormat())
        GameFatal("Joystick", __LINE__, "[CJoystick::Init]: SetDataFormat failed\n");
    if (!m_pDevice->SetCooperativeLevel(exclusive))
        GameFatal("Joystick", __LINE__, "[CJoystick::Init]: SetCooperativeLevel failed\n");
    // Axis by axis, stopping at the first that refuses its range (it and
    // the axes after it keep their own); only axes that cannot be listed
    // at all are fatal.
    int axes = 0;
    if (!m_pDevice->CountAxes(axes))
        GameFatal("Joystick", __LINE__, "[CJoystick::Init]: failed to set the Joystick axis range!\n");
    for (int axis = 0; axis < axes; ++axis)
        if (!m_pDevice->SetAxisRange(axis, AxisMinimum, AxisMaximum))
            break;
}

void CJoystick::Update()
{
    if (!m_pDevice)
        return;
    platform::JoystickState state;
    if (!_ReadOrAcquire(state))
        return;
    if (m_pListener)
    {
        if (state.x != 0 || state.y != 0)
            m_pListener->OnJoystickMove(state.x, state.y);
        for (int i = 0; i < platform::JoystickButtonCount; ++i)
        {
            if (state.buttons[i] & platform::Held)
                m_pListener->OnJoystickButtonDown(i);
            else if (m_state.buttons[i] & platform::Held)
                m_pListener->OnJoystickButtonUp(i);
        }
    }
    m_state = state;
}
