/*
 * Asks a two-answer question on a band across the screen and keeps the answer in m_result for
 * whoever opened it. Load fetches the picture and places the buttons; activation resets the answer
 * and centres the title, so SetText has to come before the prompt is shown. OnButton records the
 * choice and closes.
 */
#include "frontend/PromptDialog.h"

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"

namespace
{
constexpr int KeyLeft = 203;
constexpr int KeyRight = 205;
} // namespace

void CPromptDialog::SetText(const char* title, const char* message)
{
    m_title.Assign(title);
    m_message.Assign(message);
}

void CPromptDialog::PlaceAnswerButtons(CMenuDialog& dialog)
{
    // Both buttons below must exist, so a dialog with fewer than two is left as it is.
    if (dialog.m_buttonCount < 2)
        return;
    CMenuButton& ok = dialog.m_buttons[0];
    CMenuButton& cancel = dialog.m_buttons[1];
    ok.SetCaption("OK");
    ok.m_x = 460;
    ok.m_y = 384;
    cancel.SetCaption("CANCEL");
    cancel.m_x = 630;
    cancel.m_y = 384;
}

void CPromptDialog::DrawBand(CKVSprite& background, int32_t titleX, const CGameString& title)
{
    if (background.m_pFirstFrame)
        background.m_pFirstFrame->Draw(0, 184);
    if (title.GetLength() != 0 && g_pGraphicsLayer)
        g_pGraphicsLayer->DrawText(titleX, 194, title.CStr(), 255);
}

int32_t CPromptDialog::CentredTitleX(const CGameString& title)
{
    int width = 0;
    int height = 0;
    if (g_pGraphicsLayer && title.GetLength() != 0)
        g_pGraphicsLayer->GetTextExtents(title.CStr(), width, height);
    // With no title or no graphics layer the width stays 0 and this gives 400; a title 120 wide
    // gives 400 - 60 = 340.
    return 800 / 2 - width / 2;
}

void CPromptDialog::Load()
{
    CMenuDialog::Load();
    m_background.Load("PromptBackground");
    PlaceAnswerButtons(*this);
}

void CPromptDialog::Unload()
{
    CMenuDialog::Unload();
    m_background.Release();
}

void CPromptDialog::OnActivate()
{
    // A prompt closed without an answer thus reads as Cancel, not as the answer of an earlier
    // showing.
    m_result = Cancel;
    m_titleX = CentredTitleX(m_title);
}

void CPromptDialog::Render()
{
    DrawBand(m_background, m_titleX, m_title);
    if (m_message.GetLength() != 0 && g_pGraphicsLayer && g_pGraphicsLayer->m_pCurrentFont)
        g_pGraphicsLayer->m_pCurrentFont->DrawTextAlpha(22, 329, m_message.CStr(), 255, 0.8f);
    CMenuDialog::Render();
}

void CPromptDialog::OnKeyDown(int scanCode)
{
    CMenuDialog::OnKeyDown(scanCode);
    // Only Left and Right go on from here: any other key may have closed
    // the prompt and unloaded it.
    if ((scanCode != KeyLeft && scanCode != KeyRight) || scanCode == s_keyGuard)
        return;
    if (scanCode == KeyLeft && m_selection > 0)
    {
        --m_selection;
        s_keyGuard = KeyLeft;
    }
    else if (scanCode == KeyRight && m_selection < m_buttonCount - 1)
    {
        ++m_selection;
        s_keyGuard = KeyRight;
    }
}

void CPromptDialog::OnButton(int index)
{
    if (index != Ok && index != Cancel)
        return;
    // Ok and Cancel equal the button positions, so the index is the result. It is stored before
    // Close because the opener reads it on hearing of the closing.
    m_result = index;
    Close();
}
