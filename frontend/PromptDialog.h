#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/io/GameString.h"
#include "frontend/MenuDialog.h"

#include <cstdint>

// A yes/no question on a band across the middle of the screen with "OK"
// and "CANCEL".  The opener sets the title, the message and its context,
// switches to the prompt and reads the result in its OnChildClosed; the
// prompt's parent is its opener.
class CPromptDialog : public CMenuDialog
{
public:
    enum Result
    {
        Ok = 0,
        Cancel = 1,
    };

    void SetText(const char* title, const char* message);

    void Load() override;
    void Unload() override;
    int GetButtonCount() override { return 2; }
    void OnKeyDown(int scanCode) override;
    void Render() override;
    void OnButton(int index) override;
    void OnActivate() override;

    // What the two question bands share: "OK" and "CANCEL" in their places,
    // the band's picture, and the title centred with the current font.
    static void PlaceAnswerButtons(CMenuDialog& dialog);
    static void DrawBand(CKVSprite& background, int32_t titleX, const CGameString& title);
    static int32_t CentredTitleX(const CGameString& title);

    CKVSprite m_background;
    int32_t m_titleX = 0;
    CGameString m_title;
    CGameString m_message; // a second, smaller line; empty = none
    int32_t m_result = Cancel;
    int32_t m_context = 0; // the opener's own code
};
