#pragma once

#include "engine/io/GameString.h"

#include <cstdint>

// Stand-in until the in-game menu is built: the result the game manager
// reads while the menu is open (6 open, 0 resume, 1 leave the game) and the
// question a prompt would ask.  Escape resumes, but not with the press that
// opened the menu: it must be released first.  Nothing is drawn.
class CInGameMenuHolder
{
public:
    static constexpr int32_t ResultOpen = 6;
    static constexpr int32_t ResultResume = 0;
    static constexpr int32_t ResultLeave = 1;

    void Open();
    void Close();
    // Reads the Escape key's state.
    void Update();
    void Render() {}
    // Opened on a question (text and the opener's context code) instead of
    // on the menu.
    void OpenPrompt(const char* text, int32_t context);

    int32_t m_result = ResultResume;
    CGameString m_promptText;
    int32_t m_promptContext = 0;
    uint8_t m_escapeReleased = 0;
};
