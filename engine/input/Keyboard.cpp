/*
 * Polls the keyboard, compares the new states with the stored ones and raises the listener's key
 * events. Init must have made the device, or Update does nothing. The stored states are also what
 * IsAnyKeyDown reads and what ClearKeyState wipes on a focus change.
 */
#include "engine/input/Keyboard.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameTrace.h"

#include <cstring>

void CKeyboard::Init(platform::InputSystem& system)
{
    m_pDevice = system.CreateKeyboard();
    if (!m_pDevice || !m_pDevice->SetStateFormat())
        GameFatal("Keyboard", __LINE__, "Keyboard could not be created");
    if (!m_pDevice->SetCooperativeLevel(false))
        GameFatal("Keyboard", __LINE__, "Keyboard coop level could not be changed");
    m_sendEvents = 1;
}

void CKeyboard::Update()
{
    if (!m_pDevice)
        return;
    platform::KeyboardState state;
    if (!m_pDevice->Read(state))
    {
        if (!m_pDevice->Acquire())
            GameTrace("Keyboard", __LINE__, "[CKeyboard] Failed to aquire keyboard!");
        if (!m_pDevice->Read(state))
        {
            GameTrace("Keyboard", __LINE__, "[CKeyboard] Failed to aquire keyboard twice!");
            // The old states are kept, so a key held before the failure still reads held until a
            // good poll or ClearKeyState.
            return;
        }
    }
    if (!m_pListener || !m_sendEvents)
    {
        // States stay current without events, so a key released during this time gets no OnKeyUp
        // later.
        std::memcpy(m_keyState, state.keys, sizeof m_keyState);
        return;
    }
    // In code order, each key's release before its own hold; a listener may
    // read the states of the keys already handled.
    for (int code = 0; code < platform::KeyCount; ++code)
    {
        uint8_t now = state.keys[code];
        // During OnKeyUp the key's own entry still holds the old state; during OnKeyDown it
        // already holds the new one.
        if (now != m_keyState[code] && !(now & platform::Held))
            m_pListener->OnKeyUp(code);
        m_keyState[code] = now;
        if (now & platform::Held)
            m_pListener->OnKeyDown(code);
    }
}

void CKeyboard::ClearKeyState()
{
    std::memset(m_keyState, 0, sizeof m_keyState);
}

bool CKeyboard::IsAnyKeyDown() const
{
    for (uint8_t key : m_keyState)
    {
        if (key & platform::Held)
            return true;
    }
    return false;
}
