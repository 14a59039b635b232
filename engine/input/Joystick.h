#pragma once

#include "platform/InputDevices.h"

#include <cstdint>
#include <memory>

class CApplicationManager;

// The first attached game controller: two axes in -1000 .. 1000 and buttons
// 0-5, read once a poll.  None attached is not an error: present stays 0.
class CJoystick
{
public:
    CJoystick();
    ~CJoystick();
    CJoystick(const CJoystick&) = delete;
    CJoystick& operator=(const CJoystick&) = delete;

    // Set-up failures of an attached controller are fatal.
    void Init(platform::InputSystem& system, bool exclusive);
    void Update();
    void Acquire();
    void Unacquire();
    void Release();

    std::unique_ptr<platform::JoystickDevice> m_pDevice;
    platform::JoystickState m_state; // the last poll's axes and buttons
    CApplicationManager* m_pListener = nullptr;
    uint8_t m_present = 0;
};
