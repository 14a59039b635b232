#pragma once

#include "engine/input/PolledDevice.h"
#include "platform/InputDevices.h"

#include <cstdint>

class CApplicationManager;

// The mouse as relative motion, wheel and buttons 0-2 (left, right,
// middle), read once a poll.  The splashes and the loading loop read the
// last state's buttons directly.
class CMouse : public CPolledDevice<platform::MouseDevice>
{
public:
    // Exclusive holds the pointer in the window (full screen).  Failures are
    // fatal.
    void Init(platform::InputSystem& system, bool exclusive);
    void SetExclusive(bool on);
    void Update();

    platform::MouseState m_state; // the last poll's motion, wheel and buttons
    CApplicationManager* m_pListener = nullptr;
    int32_t m_lastWheel = 0;
};
