/*
 * Runs a tree of dialogs of which one at a time is current and receives the input. The Forward
 * functions hand it each event, and it turns the event into a selection, an OnButton call or a
 * Close. SwitchTo changes the current dialog at once or starts a fade-out, after which
 * UpdateSwitch, called repeatedly, completes the change and fades back in. The cursor, latches and
 * key guard are shared by all dialogs, so a press that opens a dialog does not act again in it.
 */
#include "frontend/MenuDialog.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameWindow.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/input/InputLayer.h"

#include <algorithm>

namespace
{
constexpr float SwitchFadeMs = 150.0f;
constexpr uint32_t Black = 0xFF000000u;
constexpr float ClickVolume = 0.5f;
constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;

enum Key
{
    KeyEscape = 1,
    KeyEnter = 28,
    KeyPadEnter = 156,
    KeyUp = 200,
    KeyDown = 208,
};

CMenuDialog::SoundHook g_soundHook = nullptr;
} // namespace

// Load reads one entry per button, so a dialog using these tables can have at most
// GenericTableSize buttons.
const char* const CMenuDialog::GenericButtonSprites[GenericTableSize] = {
    "GenericButton", "GenericButton", "GenericButton", "GenericButton", "GenericButton", "GenericButton",
    "GenericButton", "GenericButton", "GenericButton", "GenericButton", "GenericButton", "GenericButton",
    "GenericButton", "GenericButton", "GenericButton", "GenericButton",
};
const char* const CMenuDialog::GenericButtonHighlightSprites[GenericTableSize] = {
    "GenericButton_h", "GenericButton_h", "GenericButton_h", "GenericButton_h", "GenericButton_h", "GenericButton_h",
    "GenericButton_h", "GenericButton_h", "GenericButton_h", "GenericButton_h", "GenericButton_h", "GenericButton_h",
    "GenericButton_h", "GenericButton_h", "GenericButton_h", "GenericButton_h",
};

CMenuDialog* CMenuDialog::s_pCurrentDialog = nullptr;
// Where a fading switch will lead; it counts only while s_switchPending is set.
CMenuDialog* CMenuDialog::s_pNextDialog = nullptr;
uint8_t CMenuDialog::s_switchPending = 0;
uint8_t CMenuDialog::s_mouseLatches[3] = {0, 0, 0};
int32_t CMenuDialog::s_cursorX = 0;
int32_t CMenuDialog::s_cursorY = 0;
// Scan code of the key last acted on, 0 when there is none.
int32_t CMenuDialog::s_keyGuard = 0;
// Set by a parent inside OnChildClosed when Close must not switch back to it.
uint8_t CMenuDialog::s_closeHandled = 0;
double CMenuDialog::s_pulsePhase = 0.0;

CMenuDialog::CMenuDialog()
{
    // The key guard stays: a key held while the dialogs are made still
    // counts as acted on.
    std::fill(std::begin(s_mouseLatches), std::end(s_mouseLatches), uint8_t{0});
}

CMenuDialog::~CMenuDialog()
{
    // The framework never points at a dialog that has gone.
    if (s_pCurrentDialog == this)
        s_pCurrentDialog = nullptr;
    if (s_pNextDialog == this)
    {
        s_pNextDialog = nullptr;
        // Without this, UpdateSwitch would go on to make null the current dialog.
        s_switchPending = 0;
    }
}

void CMenuDialog::GetGenericButtonSize(int& width, int& height)
{
    width = GenericButtonWidth;
    height = GenericButtonHeight;
}

void CMenuDialog::CreateButtons(int n)
{
    m_buttons.reset();
    m_buttonCount = 0;
    if (n <= 0)
        return;
    m_buttons = std::make_unique<CMenuButton[]>(static_cast<size_t>(n));
    m_buttonCount = n;
}

// Edges are outside: a button at x 300 and 185 wide takes 301 to 484. Disabled buttons are passed
// over, and where two overlap the lower index wins.
int CMenuDialog::HitTest(int x, int y) const
{
    for (int i = 0; i < m_buttonCount; ++i)
    {
        const CMenuButton& b = m_buttons[static_cast<size_t>(i)];
        if (b.m_enabled && x > b.m_x && y > b.m_y && x < b.m_x + b.m_width && y < b.m_y + b.m_height)
            return i;
    }
    return -1;
}

void CMenuDialog::Load()
{
    const int n = GetButtonCount();
    CreateButtons(n);
    int width = 0;
    int height = 0;
    GetButtonSize(width, height);
    const char* const* normal = GetButtonSprites();
    const char* const* highlighted = GetButtonHighlightSprites();
    for (int i = 0; i < m_buttonCount; ++i)
    {
        CMenuButton& b = m_buttons[static_cast<size_t>(i)];
        b.m_highlightSprite.Load(highlighted[i]);
        b.m_normalSprite.Load(normal[i]);
        b.m_x = 0;
        // A plain column from the top left corner; a derived dialog moves the buttons after
        // calling this.
        b.m_y = i * height;
        b.m_width = width;
        b.m_height = height;
    }
    // A second Load without an Unload makes new buttons but keeps the sounds.
    if (!m_soundsLoaded)
    {
        m_pressSound.Load("click_x.wav");
        m_hoverSound.Load("CLICK18C.wav");
        m_soundsLoaded = true;
    }
}

void CMenuDialog::Unload()
{
    // The sprites go with their buttons.
    m_buttons.reset();
    m_buttonCount = 0;
    m_pressSound.Release();
    m_hoverSound.Release();
    m_soundsLoaded = false;
}

void CMenuDialog::Render()
{
    // A selection of -1 matches no button, so none glows.
    for (int i = 0; i < m_buttonCount; ++i)
        m_buttons[static_cast<size_t>(i)].Draw(i == m_selection);
}

void CMenuDialog::SetSoundHook(SoundHook hook)
{
    g_soundHook = hook;
}

void CMenuDialog::_PlaySound(CKSVAudioBuffer& sound)
{
    // The hook is told of the sound in addition to its being played here, not instead.
    if (g_soundHook)
        g_soundHook(this, &sound, ClickVolume);
    sound.Play(ClickVolume);
}

void CMenuDialog::PlayPressSound()
{
    _PlaySound(m_pressSound);
}

void CMenuDialog::PlayHoverSound()
{
    _PlaySound(m_hoverSound);
}

void CMenuDialog::OnMouseButtonDown(int button)
{
    if (button != 0 || s_mouseLatches[0])
        return;
    // Latched even when the press misses, and before OnButton, which may make another dialog
    // current.
    s_mouseLatches[0] = 1;
    const int i = HitTest(s_cursorX, s_cursorY);
    if (i == -1)
        return;
    // Played first, because OnButton may unload this dialog and release the sound with it. For the
    // same reason nothing touches the buttons after that call.
    PlayPressSound();
    OnButton(i);
}

void CMenuDialog::OnMouseButtonUp(int button)
{
    if (button >= 0 && button < 3)
        s_mouseLatches[button] = 0;
}

void CMenuDialog::OnMouseMove(int dx, int dy)
{
    CApplicationManager* app = g_pApplicationManager;
    // Full screen adds up the relative movement; in a window the position is read afresh and the
    // deltas are ignored.
    if (app && app->m_fullScreen)
    {
        s_cursorX += dx;
        s_cursorY += dy;
    }
    else if (app && app->m_pWindow)
    {
        // The system cursor, mapped as the application maps its own.
        int clientX = 0;
        int clientY = 0;
        int clientWidth = 0;
        int clientHeight = 0;
        app->m_pWindow->GetCursorPosition(clientX, clientY);
        app->m_pWindow->GetClientSize(clientWidth, clientHeight);
        MapCursorToBackBuffer(clientX, clientY, clientWidth, clientHeight, ScreenWidth, ScreenHeight, s_cursorX,
                              s_cursorY);
    }
    s_cursorX = std::clamp(s_cursorX, 0, CursorMaxX);
    s_cursorY = std::clamp(s_cursorY, 0, CursorMaxY);
    const int i = HitTest(s_cursorX, s_cursorY);
    // Off the buttons the last selection stays, so Enter still has a target.
    if (i == -1)
        return;
    // Moving about within the selected button makes no sound.
    if (i != m_selection)
        PlayHoverSound();
    m_selection = i;
}

void CMenuDialog::OnKeyUp(int scanCode)
{
    if (scanCode == s_keyGuard)
        s_keyGuard = 0;
}

void CMenuDialog::OnKeyDown(int scanCode)
{
    // A held key repeats its key-down every poll: the guard lets each press
    // act once.
    if (scanCode == s_keyGuard)
        return;
    switch (scanCode)
    {
    case KeyUp:
        // The selection stops at the ends without wrapping. With none selected, -1, Up does
        // nothing and Down goes to button 0. Disabled buttons can be selected this way; Enter then
        // does nothing on them.
        if (m_selection > 0)
        {
            s_keyGuard = KeyUp;
            --m_selection;
            PlayHoverSound();
        }
        break;
    case KeyDown:
        if (m_selection < m_buttonCount - 1)
        {
            s_keyGuard = KeyDown;
            ++m_selection;
            PlayHoverSound();
        }
        break;
    case KeyEnter:
    case KeyPadEnter:
        // Set before OnButton, which may switch dialogs at once: the repeats of a held Enter then
        // reach the new dialog and are ignored there.
        s_keyGuard = scanCode;
        if (m_selection >= 0 && m_selection < m_buttonCount && m_buttons[static_cast<size_t>(m_selection)].m_enabled)
        {
            PlayPressSound();
            OnButton(m_selection);
        }
        break;
    case KeyEscape:
        s_keyGuard = KeyEscape;
        Close();
        break;
    default: break;
    }
}

void CMenuDialog::Close()
{
    // A root dialog has nowhere to return to.
    if (!m_pParent)
        return;
    // Cleared for each closing, so that a mark left by an earlier one does not suppress this
    // return.
    s_closeHandled = 0;
    m_pParent->OnChildClosed(this);
    // Read again: the parent may have pointed this dialog elsewhere.
    if (!s_closeHandled)
        SwitchTo(m_pParent, true);
}

void CMenuDialog::SwitchTo(CMenuDialog* dialog, bool fade)
{
    // Asking for the dialog already current changes nothing, not even a switch still pending.
    if (dialog == s_pCurrentDialog)
        return;
    if (fade && g_pGraphicsLayer)
    {
        g_pGraphicsLayer->StartFade(0, SwitchFadeMs, Black);
        // The old dialog stays current until the fade ends. Another fading call before then
        // replaces the target.
        s_pNextDialog = dialog;
        s_switchPending = 1;
        return;
    }
    s_pCurrentDialog = dialog;
    s_pNextDialog = dialog;
    if (dialog)
        dialog->OnActivate();
    // Also drops a fading switch still waiting, whose target would otherwise replace this dialog
    // later.
    s_switchPending = 0;
}

void CMenuDialog::UpdateSwitch()
{
    // Waits for the fade-out to finish; without a graphics layer there is nothing to wait for.
    if (!s_switchPending || (g_pGraphicsLayer && g_pGraphicsLayer->m_fadeActive))
        return;
    // The old dialog is told while it is still current, the new one only once it has become
    // current.
    if (s_pCurrentDialog)
        s_pCurrentDialog->OnDeactivate();
    s_pCurrentDialog = s_pNextDialog;
    if (s_pCurrentDialog)
        s_pCurrentDialog->OnActivate();
    s_switchPending = 0;
    if (g_pGraphicsLayer)
        g_pGraphicsLayer->StartFade(1, SwitchFadeMs, Black);
}

void CMenuDialog::ResetInputLatches()
{
    std::fill(std::begin(s_mouseLatches), std::end(s_mouseLatches), uint8_t{0});
    // The guard's key may have been released while no dialog received its key-up, which would
    // leave its next press ignored. A key still down keeps its guard and so does not act again.
    if (!IsKeyHeld(s_keyGuard))
        s_keyGuard = 0;
}

bool CMenuDialog::IsKeyHeld(int scanCode)
{
    // A guard of 0 counts as not held, and codes outside the key table are refused before indexing
    // it.
    if (!g_pInputLayer || scanCode <= 0 || scanCode >= platform::KeyCount)
        return false;
    return (g_pInputLayer->m_keyboard.m_keyState[scanCode] & platform::Held) != 0;
}

void CMenuDialog::SelectFirstButtonWhenNone()
{
    // Gives the keyboard a starting point; a dialog without buttons keeps -1.
    if (s_pCurrentDialog && s_pCurrentDialog->m_selection == -1 && s_pCurrentDialog->GetButtonCount() != 0)
        s_pCurrentDialog->m_selection = 0;
}

void CMenuDialog::PutCursorAtStart()
{
    s_cursorX = CursorStartX;
    s_cursorY = CursorStartY;
}

void CMenuDialog::ForwardKeyDown(int scanCode)
{
    // With no current dialog the event is dropped, as in the other Forward functions.
    if (s_pCurrentDialog)
        s_pCurrentDialog->OnKeyDown(scanCode);
}

void CMenuDialog::ForwardKeyUp(int scanCode)
{
    if (s_pCurrentDialog)
        s_pCurrentDialog->OnKeyUp(scanCode);
}

void CMenuDialog::ForwardMouseMove(int dx, int dy)
{
    if (s_pCurrentDialog)
        s_pCurrentDialog->OnMouseMove(dx, dy);
}

void CMenuDialog::ForwardMouseButtonDown(int button)
{
    if (s_pCurrentDialog)
        s_pCurrentDialog->OnMouseButtonDown(button);
}

void CMenuDialog::ForwardMouseButtonUp(int button)
{
    if (s_pCurrentDialog)
        s_pCurrentDialog->OnMouseButtonUp(button);
}
