#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/io/GameString.h"
#include "frontend/InGameMenu.h"

#include <cstdint>

// The in-game menu as the game manager holds it: opened and closed with
// it, updated and drawn while it is open, with the cursor it needs.  The
// game manager reads the menu's result each frame: 6 while open, 0 resume,
// 1 leave the game.
class CInGameMenuHolder
{
public:
    static constexpr int32_t ResultOpen = CInGameMenu::ResultOpen;
    static constexpr int32_t ResultResume = CInGameMenu::ResultResume;
    static constexpr int32_t ResultLeave = CInGameMenu::ResultLeave;

    virtual ~CInGameMenuHolder() = default;

    // The Escape that opened the menu must be released before Escape acts
    // in it.
    virtual void Open();
    virtual void Close();
    virtual void Update();
    virtual void Render();
    // Opened on a question of the menu's prompt (the game over's) instead
    // of on the menu.
    void OpenPrompt(const char* text, int32_t context);

    CKVSprite m_cursor;
    CInGameMenu m_menu;
    // The menu's result and the prompt's question, as the game manager
    // reads them.
    int32_t& m_result = m_menu.m_result;
    CGameString& m_promptText = m_menu.m_prompt.m_title;
    int32_t& m_promptContext = m_menu.m_prompt.m_context;
};
