/*
 * Offers three difficulty levels and passes the result to the parent dialog. m_selection decides
 * which description is shown, while m_choice changes only when a button is pressed; OnButton
 * stores it before calling OnChildClosed, so the parent can read it there.
 */
#include "frontend/DifficultyMenu.h"

namespace
{
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr int32_t Centred = 2;

const char* const Captions[CDifficultyMenu::ChoiceTotal] = {"Newbie", "Normal", "Brutal"};
const char* const Descriptions[CDifficultyMenu::ChoiceTotal] = {
    "A walk in the park. Easy enemy units. No save game Limits",
    "This is where you should start. Powerful enemy units. No save game Limits",
    "Do you think you can handle it? Lethal enemy units. You are allowed to save the game twice during each level.",
};
} // namespace

void CDifficultyMenu::Load()
{
    CMenuDialogGeneric::Load();
    SetRect(245, 160, 310, 75);
    m_title.Assign("Difficulty Level");
    // The buttons stand below the frame.
    for (int i = 0; i < m_buttonCount && i < ChoiceTotal; ++i)
    {
        m_buttons[i].SetCaption(Captions[i]);
        m_buttons[i].m_x = m_left + 60;
        // Offsets of 75, 115 and 155 from the frame's top.
        m_buttons[i].m_y = m_top + 75 + 40 * i;
    }
    // Normal's description is therefore the first one shown.
    m_selection = Normal;
    m_font.Init();
}

void CDifficultyMenu::Unload()
{
    CMenuDialogGeneric::Unload();
    m_font.m_sprite.Release();
}

void CDifficultyMenu::Render()
{
    CMenuDialogGeneric::Render();
    m_font.DrawTextColored(m_left + 26, m_top + 16, "Please select the level of difficulty", White, 1.0f);
    // The selected button's description, not the choice's.
    if (m_selection >= 0 && m_selection < ChoiceTotal)
        m_font.DrawTextAligned(400, 570, Descriptions[m_selection], White, Centred, 1.0f);
}

void CDifficultyMenu::OnButton(int index)
{
    // An index outside the range keeps the earlier choice, yet the dialog still closes below.
    if (index >= 0 && index < ChoiceTotal)
        m_choice = index;
    // The parent may unload this dialog (the main menu does): nothing here
    // is touched after it has heard.
    CMenuDialog* parent = m_pParent;
    // Without a parent there is nothing to return to, and the dialog stays open.
    if (!parent)
        return;
    parent->OnChildClosed(this);
    SwitchTo(parent, false);
}
