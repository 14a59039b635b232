#include "frontend/InGameMenuHolder.h"

#include "engine/input/InputLayer.h"
#include "frontend/MenuDialog.h"

namespace
{
constexpr int EscapeKey = 1;

bool EscapeHeld()
{
    return g_pInputLayer && (g_pInputLayer->m_keyboard.m_keyState[EscapeKey] & platform::Held) != 0;
}
} // namespace

void CInGameMenuHolder::Open()
{
    m_result = ResultOpen;
    m_escapeReleased = 0;
    // The input the game manager passes on while the menu is open must not
    // reach the dialog of the screen left before play (the world map's).
    CMenuDialog::SwitchTo(nullptr, false);
}

void CInGameMenuHolder::Close() {}

void CInGameMenuHolder::Update()
{
    if (!EscapeHeld())
        m_escapeReleased = 1;
    else if (m_escapeReleased)
        m_result = ResultResume;
}

void CInGameMenuHolder::OpenPrompt(const char* text, int32_t context)
{
    Open();
    m_promptText.Assign(text);
    m_promptContext = context;
}
