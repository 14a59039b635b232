/*
 * Owns the game's window and turns its messages into actions on the application manager, the input
 * layer and the sound layer. Create sets the size and title, registers, then opens and shows the
 * window. After that each PumpMessages call takes one message and hands it to WindowProc, except
 * for None and Quit.
 */
#include "engine/app/GameWindow.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameTrace.h"
#include "engine/input/InputLayer.h"
#include "engine/sound/SoundLayer.h"

#include <cstdio>

CGameWindow::CGameWindow() = default;

CGameWindow::~CGameWindow()
{
    // Hide also brings the system cursor back, so it does not stay hidden after full screen.
    Hide();
}

void CGameWindow::Register()
{
    if (!platform::Window::Initialize())
        GameFatal("GameWindow", __LINE__, "Registering window class failed!");
}

bool CGameWindow::Create(const char* title, int width, int height)
{
    // One zero is enough to replace both sides: 800 x 0 takes the desktop's width as well as its
    // height.
    if (width == 0 || height == 0)
        platform::Window::DesktopSize(width, height);
    m_width = width;
    m_height = height;
    std::snprintf(m_title, sizeof m_title, "%s", title ? title : "");
    Register();
    // Failure leaves through GameFatal, which throws, so a return from Create means the window
    // exists.
    if (!m_window.Create(m_title, width, height))
        GameFatal("GameWindow", __LINE__, "Creating window failed!");
    m_window.Show();
    platform::ShowSystemCursor(true);
    return true;
}

bool CGameWindow::PumpMessages()
{
    platform::WindowMessage message = m_window.PumpMessage();
    if (message == platform::WindowMessage::None)
        return true;
    // Only Quit ends the pump with false; a Destroy message goes through WindowProc and still
    // returns true.
    if (message == platform::WindowMessage::Quit)
        return false;
    WindowProc(message);
    return true;
}

void CGameWindow::WindowProc(platform::WindowMessage message)
{
    CApplicationManager* manager = g_pApplicationManager;
    switch (message)
    {
    case platform::WindowMessage::Destroy:
        if (manager)
            manager->m_quitFlag = 1;
        m_window.PostQuit();
        break;
    case platform::WindowMessage::SetFocus:
        if (manager && manager->m_pInput)
            manager->m_pInput->AcquireAll();
        if (g_pSoundLayer)
            g_pSoundLayer->StartFade(1, 1000.0f);
        // The argument tells whether focus was lost, hence false on gaining it and true below.
        if (manager)
            manager->OnFocusChanged(false);
        break;
    case platform::WindowMessage::FocusLost:
        if (manager && manager->m_pInput)
            manager->m_pInput->UnacquireAll();
        if (g_pSoundLayer)
            g_pSoundLayer->StartFade(0, 1000.0f);
        if (manager)
            manager->OnFocusChanged(true);
        break;
    default:
        // The picture is drawn anew every frame; nothing else to paint.
        break;
    }
}

void CGameWindow::SetWindowed(bool fullScreen)
{
    // The size restored is the one Create stored, whatever size the window has had since.
    if (!fullScreen)
        m_window.RestoreClientSize(m_width, m_height);
    platform::ShowSystemCursor(!fullScreen);
}

void CGameWindow::Hide()
{
    m_window.Hide();
    platform::ShowSystemCursor(true);
}

void CGameWindow::Minimize()
{
    m_window.Minimize();
}

bool CGameWindow::IsForeground() const
{
    return m_window.HasInputFocus();
}

void CGameWindow::GetClientSize(int& width, int& height) const
{
    m_window.GetClientSize(width, height);
}

void CGameWindow::GetCursorPosition(int& x, int& y) const
{
    m_window.GetCursorPosition(x, y);
}
