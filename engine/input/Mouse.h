#pragma once

#include "platform/InputDevices.h"

#include <cstdint>
#include <memory>

class CApplicationManager;

// The mouse as relative motion, wheel and buttons 0-2 (left, right,
// middle), read once a poll.  The splashes and the loading loop read the
// last state's buttons directly.
class CMouse
{
public:
    CMouse();
    ~CMouse();
    CMouse(const CMouse&) = delete;
    CMouse& operator=(const CMouse&) = delete;

    // Exclusive holds the pointer in the window (full screen).  Failures are
    // fatal.
    void Init(platform::InputSystem& system, bool exclusive);
    void SetExclusive(bool on);
    void Update();
    void Acquire();
    void Unacquire();
    void Release();

    std::unique_ptr<platform::MouseDevice> m_pDevice;
    platform::MouseState m_state; // the last poll's motion, wheel and buttons
    CApplicationManager* m_pListener = nullptr;
    int32_t m_lastWheel = 0;
};
