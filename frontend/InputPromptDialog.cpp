/*
 * Collects one line of text from key presses. OnKeyDown edits m_text and treats Enter as the OK
 * button; OnButton records the answer in m_result before it closes, so the opener can read it. The
 * title has to be set before activation, when OnActivate works out its centred place, and a preset
 * text after Load, which clears the field.
 */
#include "frontend/InputPromptDialog.h"

#include "engine/app/ApplicationManager.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/input/KeyNames.h"
#include "frontend/PromptDialog.h"

#include <cmath>

namespace
{
enum Key
{
    KeyEscape = 1,
    KeyBackspace = 14,
    KeyEnter = 28,
    KeyLeftShift = 42,
    KeyRightShift = 54,
};
} // namespace

void CInputPromptDialog::Load()
{
    CMenuDialog::Load();
    m_background.Load("PromptBackground");
    m_entryFont.Init();
    CPromptDialog::PlaceAnswerButtons(*this);
    m_text.Clear();
}

void CInputPromptDialog::Unload()
{
    CMenuDialog::Unload();
    m_background.Release();
    m_entryFont.m_sprite.Release();
}

void CInputPromptDialog::OnActivate()
{
    // OK is the answer if the prompt closes without a button, so an opener has to test for empty
    // text too, as CHighScoresMenu does.
    m_result = CPromptDialog::Ok;
    m_titleX = CPromptDialog::CentredTitleX(m_title);
}

void CInputPromptDialog::Render()
{
    CPromptDialog::DrawBand(m_background, m_titleX, m_title);
    int32_t caretX = 20;
    if (g_pGraphicsLayer)
    {
        CBitmapFont* screenFont = g_pGraphicsLayer->m_pCurrentFont;
        // The entry font has to be current for both the drawing and the measuring, or the caret
        // would not meet the end of the text.
        g_pGraphicsLayer->m_pCurrentFont = &m_entryFont;
        if (m_text.GetLength() != 0)
        {
            g_pGraphicsLayer->DrawText(20, 220, m_text.CStr(), 255);
            int width = 0;
            int height = 0;
            g_pGraphicsLayer->GetTextExtents(m_text.CStr(), width, height);
            caretX = 20 + width;
        }
        g_pGraphicsLayer->m_pCurrentFont = screenFont;
        const double frameTime = g_pApplicationManager ? g_pApplicationManager->m_frameTime : 0.0;
        m_caretPhase = m_caretPhase + static_cast<float>(frameTime * 0.01);
        // The caret pulses between 255, at phase 0, and 55, at a quarter turn; at 0.01 a
        // millisecond one pulse takes about 314 ms.
        const int alpha = static_cast<int>(std::fabs(std::cos(m_caretPhase)) * 200.0f + 55.0f);
        g_pGraphicsLayer->DrawText(caretX, 220, "|", alpha);
    }
    CMenuDialog::Render();
}

void CInputPromptDialog::OnKeyDown(int scanCode)
{
    // Typing acts only on a key pressed while no other is held; Shift never
    // sets the guard, so it can be held while letters are typed.
    if (s_keyGuard == 0 && scanCode != KeyEscape)
    {
        if (scanCode != KeyLeftShift && scanCode != KeyRightShift)
            s_keyGuard = scanCode;
        if (scanCode == KeyEnter)
            OnButton(CPromptDialog::Ok);
        else if (scanCode == KeyBackspace)
        {
            if (m_text.GetLength() != 0)
                m_text.Substring(0, m_text.GetLength() - 1);
        }
        else if (m_maximumLength == 0 || m_text.GetLength() < m_maximumLength)
        {
            // With a maximum of 19, the nineteenth character is accepted at length 18 and the next
            // is refused.
            const bool unshifted = !IsKeyHeld(KeyLeftShift) && !IsKeyHeld(KeyRightShift);
            if (const char c = KeyToChar(scanCode, unshifted ? 1 : 0))
                m_text = m_text.Concat(c);
        }
    }
    // A key that set the guard above is passed over here, so Up, Down and
    // keypad Enter pressed alone do nothing; Escape closes the prompt.
    CMenuDialog::OnKeyDown(scanCode);
}

void CInputPromptDialog::OnButton(int index)
{
    if (index == CPromptDialog::Ok)
    {
        // OK on empty text leaves the prompt open.
        if (m_text.GetLength() == 0)
            return;
        m_result = CPromptDialog::Ok;
        Close();
    }
    else if (index == CPromptDialog::Cancel)
    {
        m_result = CPromptDialog::Cancel;
        Close();
    }
}
