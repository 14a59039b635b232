/*
 * Holds the constructor's title, rectangle and button offset until Load applies them; only the
 * title's pointer is kept, so its text must outlive the dialog.
 */
#include "frontend/StandInDialog.h"

CStandInDialog::CStandInDialog(const char* title, int x, int y, int width, int height, int okX, int okY)
    : m_standInTitle(title), m_rect{x, y, width, height}, m_okX(okX), m_okY(okY)
{
}

void CStandInDialog::Load()
{
    CMenuDialogGeneric::Load();
    SetRect(m_rect[0], m_rect[1], m_rect[2], m_rect[3]);
    m_title.Assign(m_standInTitle);
    if (m_buttonCount < 1)
        return;
    m_buttons[0].SetCaption("Ok");
    // The offset counts from the frame's corner.
    m_buttons[0].m_x = m_left + m_okX;
    m_buttons[0].m_y = m_top + m_okY;
}

void CStandInDialog::OnButton(int index)
{
    // The base's return to the parent: this dialog's Close presses the
    // button.
    if (index == 0)
        CMenuDialog::Close();
}
