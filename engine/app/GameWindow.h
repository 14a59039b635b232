#pragma once

#include "engine/app/WindowBase.h"
#include "platform/Window.h"

// The one top-level window of the game.  Input does not come through its
// messages (the input layer reads the devices); its window procedure turns
// focus changes into device acquisition, a sound fade and the manager's
// focus event.
class CGameWindow : public CWindowBase
{
public:
    CGameWindow();
    ~CGameWindow() override;

    // Creates and shows a window whose client area is width x height (0
    // takes the whole screen).  Failure is fatal.
    bool Create(const char* title, int width, int height);
    void Register();

    // Handles at most one waiting window message; false for WM_QUIT.
    bool PumpMessages() override;
    void WindowProc(platform::WindowMessage message);

    // Leaving full screen restores the client size; the system cursor shows
    // in a window and hides in full screen.
    void SetWindowed(bool fullScreen);
    void Hide();
    void Minimize();
    bool IsForeground() const;
    void GetClientSize(int& width, int& height) const;
    void GetCursorPosition(int& x, int& y) const;

    platform::Window& Platform() { return m_window; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const char* Title() const { return m_title; }

private:
    int m_width = 0;
    int m_height = 0;
    char m_title[256] = {};
    platform::Window m_window;
};
