#pragma once

#include "engine/input/PolledDevice.h"
#include "platform/InputDevices.h"

#include <cstdint>

class CApplicationManager;

// The keyboard as 256 key states by DirectInput scan code, read once a
// poll.  A held key raises the listener's key down on every poll, a
// released one key up once.  The splashes and the loading loop read the key
// states and switch the events off directly.
class CKeyboard : public CPolledDevice<platform::KeyboardDevice>
{
public:
    // Makes the device; failures are fatal.  The device is acquired by the
    // first poll.
    void Init(platform::InputSystem& system);
    void Update();
    // Focus changes: every key reads released until the next poll, and no
    // event is raised for it.
    void ClearKeyState();
    bool IsAnyKeyDown() const;

    uint8_t m_keyState[platform::KeyCount] = {}; // bit 7 = held
    CApplicationManager* m_pListener = nullptr;
    uint8_t m_sendEvents = 0;
};
