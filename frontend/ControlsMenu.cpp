/*
 * Lets the player rebind the action keys in place: the dialog writes straight into the
 * application's settings, and the snapshot taken in OnActivate is what Cancel copies back. A click
 * on an action button only arms the wait, through m_selectedAction and m_waitingForKey; the next
 * key reaching OnKeyDown is stored and the captions are written again. One index serves the
 * button, the key array, the name table and the snapshot, so their orders must agree.
 */
#include "frontend/ControlsMenu.h"

#include "engine/app/VexorApplicationManager.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/input/KeyNames.h"

#include <algorithm>

namespace
{
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr int32_t RightAligned = 1;

const char* const ActionNames[CGameSettings::KeyCount] = {
    "Left", "Right", "Forward", "Backward", "Fire", "Drop Item", "Drop Hatch", "Next Item",
};

// The row of action i, relative to the frame's top.
int32_t ActionRow(int i)
{
    // Used for the button and for its label, which keeps them in line: action 3 stands at 20 + 90
    // = 110.
    return 20 + 30 * i;
}

// Points into the live settings, so a write through it takes effect without a separate save step
// here. It is null while there is no application.
int32_t* Bindings()
{
    CVexorApplicationManager* app = GetGameApp();
    return app ? app->m_settings.m_keys : nullptr;
}
} // namespace

void CControlsMenu::Load()
{
    CMenuDialogGeneric::Load();
    SetRect(200, 141, 420, 362);
    m_title.Assign("Controls Configuration");
    if (m_buttonCount < ButtonTotal)
        return;
    for (int i = 0; i < CGameSettings::KeyCount; ++i)
    {
        m_buttons[i].m_x = m_left + 170;
        m_buttons[i].m_y = m_top + ActionRow(i);
    }
    const struct
    {
        int index;
        const char* caption;
        int32_t x, y;
    } others[] = {
        {ButtonDefaults, "Defaults", 20, 297},
        {ButtonOk, "OK", 214, 267},
        {ButtonCancel, "Cancel", 214, 297},
    };
    for (const auto& other : others)
    {
        CMenuButton& button = m_buttons[other.index];
        button.SetCaption(other.caption);
        button.m_x = m_left + other.x;
        button.m_y = m_top + other.y;
    }
    _RefreshCaptions();
}

void CControlsMenu::_RefreshCaptions()
{
    const int32_t* keys = Bindings();
    if (!keys)
        return;
    for (int i = 0; i < std::min<int>(m_buttonCount, CGameSettings::KeyCount); ++i)
        m_buttons[i].SetCaption(GetKeyName(keys[i]));
}

void CControlsMenu::Render()
{
    CMenuDialogGeneric::Render();
    CBitmapFont* font = g_pGraphicsLayer ? g_pGraphicsLayer->m_pCurrentFont : nullptr;
    if (!font)
        return;
    for (int i = 0; i < CGameSettings::KeyCount; ++i)
        font->DrawTextAligned(m_left + 149, m_top + ActionRow(i), ActionNames[i], White, RightAligned, 1.0f);
}

void CControlsMenu::OnActivate()
{
    m_selectedAction = 0;
    m_waitingForKey = 0;
    // Taken at each activation, so Cancel goes back to the bindings of this opening and not to
    // those of an earlier one.
    if (const int32_t* keys = Bindings())
        std::copy(keys, keys + CGameSettings::KeyCount, m_keySnapshot);
    _RefreshCaptions();
}

void CControlsMenu::OnButton(int index)
{
    int32_t* keys = Bindings();
    if (index >= 0 && index < CGameSettings::KeyCount)
    {
        // The action that waited before gets its own key's name back.
        if (m_waitingForKey)
            _RefreshCaptions();
        m_selectedAction = index;
        m_waitingForKey = 1;
        if (index < m_buttonCount)
            m_buttons[index].SetCaption("Press a Key...");
        return;
    }
    switch (index)
    {
    case ButtonDefaults:
        // The snapshot stays as it was, so Cancel still undoes a press of Defaults.
        if (CVexorApplicationManager* app = GetGameApp())
            app->m_settings.SetDefaultKeys();
        _RefreshCaptions();
        break;
    // The base version is named on purpose: this class's own Close is a press of Cancel, which
    // would drop the new keys here and call itself without end in the Cancel case.
    case ButtonOk: CMenuDialog::Close(); break;
    case ButtonCancel:
        if (keys)
            std::copy(m_keySnapshot, m_keySnapshot + CGameSettings::KeyCount, keys);
        CMenuDialog::Close();
        break;
    default: break;
    }
}

void CControlsMenu::OnKeyDown(int scanCode)
{
    if (scanCode == s_keyGuard)
        return;
    int32_t* keys = Bindings();
    if (m_waitingForKey && keys)
    {
        // Two actions never share a key: the one that had it takes the
        // selected action's old key.
        const int32_t old = keys[m_selectedAction];
        // With Left on 30 and Fire on 57, giving 57 to Left moves Fire to 30. The old key has to
        // be read before it is overwritten below.
        for (int i = 0; i < CGameSettings::KeyCount; ++i)
            if (i != m_selectedAction && keys[i] == scanCode)
                keys[i] = old;
        keys[m_selectedAction] = scanCode;
        _RefreshCaptions();
        // Cleared before the base class sees the key, because a button pressed there may arm the
        // wait again through OnButton.
        m_waitingForKey = 0;
    }
    CMenuDialog::OnKeyDown(scanCode);
}
