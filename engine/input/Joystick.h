#pragma once

#include "engine/input/PolledDevice.h"
#include "platform/InputDevices.h"

#include <cstdint>

class CApplicationManager;

// The first attached game controller: two axes in -1000 .. 1000 and buttons
// 0-5, read once a poll.  None attached is not an error: present stays 0.
class CJoystick : public CPolledDevice<platform::JoystickDevice>
{
public:
    // Set-up failures of an attached controller are fatal.
    void Init(platform::InputSystem& system, bool exclusive);
    void Update();

    platform::JoystickState m_state; // the last poll's axes and buttons
    CApplicationManager* m_pListener = nullptr;
    uint8_t m_present = 0;
};
