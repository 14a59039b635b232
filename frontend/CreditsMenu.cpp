/*
 * Draws a fixed table of credits inside a generic dialog, one role per group with its names in a
 * second column. Load places the frame and the single button and prepares the dialog's own font,
 * Render walks the table each frame, and Unload gives the font's sprite back.
 */
#include "frontend/CreditsMenu.h"

#include <initializer_list>

namespace
{
constexpr uint32_t Orange = 0xFFFF942Bu;
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr int32_t RightAligned = 1;
constexpr int32_t EntrySpacing = 15;

struct Credit
{
    const char* role;
    int32_t y; // relative to the frame's top; the first entry stands on the same line
    std::initializer_list<const char*> entries;
};
// Each y is worked out by hand as the previous y plus 15 for each name and 15 for a gap: 83 + 30 +
// 15 = 128. A name added to one group moves the groups below it.
const Credit Credits[] = {
    {"Project Leader:", 23, {"Marek Valdren"}},
    {"Lead Artist:", 53, {"Ilsa Korvane"}},
    {"Programming:", 83, {"Tomas Brevik", "Anja Selmer"}},
    {"3D Modeling & Graphics:", 128, {"Ilsa Korvane", "Dario Fenwick", "Yuki Tanabe"}},
    {"Level Design:", 188, {"Marek Valdren", "Oskar Lind", "Petra Halloway", "Ruben Ostrander"}},
    {"Music & SFX:", 263, {"Kestrova Studios Sound Department"}},
};
} // namespace

void CCreditsMenu::Load()
{
    CMenuDialogGeneric::Load();
    SetRect(200, 160, 460, 388);
    m_title.Assign("Credits");
    if (m_buttonCount > 0)
    {
        m_buttons[0].SetCaption("Ok");
        m_buttons[0].m_x = m_left + 265;
        m_buttons[0].m_y = m_top + 323;
    }
    m_font.Init();
}

void CCreditsMenu::Unload()
{
    CMenuDialogGeneric::Unload();
    m_font.m_sprite.Release();
}

void CCreditsMenu::Render()
{
    CMenuDialogGeneric::Render();
    for (const Credit& credit : Credits)
    {
        m_font.DrawTextAligned(m_left + 180, m_top + credit.y, credit.role, Orange, RightAligned, 1.0f);
        int32_t y = m_top + credit.y;
        for (const char* entry : credit.entries)
        {
            m_font.DrawTextColored(m_left + 203, y, entry, White, 1.0f);
            y += EntrySpacing;
        }
    }
}

void CCreditsMenu::OnButton(int index)
{
    // The base version, since this class's own Close presses the button again.
    if (index == 0)
        CMenuDialog::Close();
}
