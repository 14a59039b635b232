#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/MainFontWhite.h"
#include "engine/io/GameString.h"
#include "frontend/MenuDialog.h"

#include <cstdint>

// The question band with a one-line text entry, for typing the player's
// name.  The opener sets the title, may preset the text, and reads result
// and text in its OnChildClosed.  Escape answers OK with what was typed.
class CInputPromptDialog : public CMenuDialog
{
public:
    void Load() override;
    void Unload() override;
    int GetButtonCount() override { return 2; }
    void OnKeyDown(int scanCode) override;
    void Render() override;
    void OnButton(int index) override;
    void OnActivate() override;

    CKVSprite m_background;
    int32_t m_titleX = 0;
    CMainFontWhite m_entryFont;
    float m_caretPhase = 0.0f; // radians
    CGameString m_title;
    int32_t m_result = 0; // 0 OK, 1 CANCEL
    int32_t m_context = 0;
    int32_t m_maximumLength = 0; // 0 = no limit
    CGameString m_text;
};
