#include "frontend/DifficultyMenu.h"

void CDifficultyMenu::OnButton(int index)
{
    if (index != 0)
        return;
    m_choice = 1;
    CMenuDialog* parent = m_pParent;
    if (!parent)
        return;
    parent->OnChildClosed(this);
    SwitchTo(parent, false);
}
