/*
 * Loads the menu with its cursor and routes updates and drawing to whichever dialog is current, so
 * the menu's child dialogs are drawn through the same Render.
 */
#include "frontend/InGameMenuHolder.h"

#include "frontend/ScreenParts.h"

namespace
{
constexpr int32_t EscapeKey = 1;
} // namespace

void CInGameMenuHolder::Open()
{
    m_menu.Load();
    m_cursor.Load("MousePointer");
    CMenuDialog::PutCursorAtStart();
    CMenuDialog::s_mouseLatches[0] = 0;
    CMenuDialog::s_keyGuard = EscapeKey;
    CMenuDialog::SwitchTo(&m_menu, false);
}

void CInGameMenuHolder::Close()
{
    m_cursor.Release();
    m_menu.Unload();
}

void CInGameMenuHolder::Update()
{
    CMenuDialog::UpdateSwitch();
}

void CInGameMenuHolder::Render()
{
    if (CMenuDialog::s_pCurrentDialog)
        CMenuDialog::s_pCurrentDialog->Render();
    DrawMenuCursor(m_cursor);
}

void CInGameMenuHolder::OpenPrompt(const char* text, int32_t context)
{
    // Open comes first: it loads the prompt and switches to the menu, and the switch to the prompt
    // has to follow that one.
    Open();
    m_menu.m_prompt.SetText(text, "");
    m_menu.m_prompt.m_context = context;
    CMenuDialog::SwitchTo(&m_menu.m_prompt, false);
}
