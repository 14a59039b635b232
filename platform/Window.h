#pragma once

#include <cstdint>
#include <deque>

namespace platform
{
// What the game's window procedure is asked to handle, one at a time.
enum class WindowMessage
{
    None,      // nothing waiting
    Destroy,   // the player closed the window (close box, Alt+F4, the window manager)
    Quit,      // posted after Destroy has been handled
    SetFocus,  // the window got the keyboard focus
    FocusLost, // another application became active
    Paint,     // part of the window must be drawn again
    Other,     // anything else the window system told us
};

// The game's one top-level window, on SDL.  The client area starts at
// exactly the size asked for; the player may resize or maximise it (the
// picture is then scaled into it, letterboxed).  An OpenGL context can be
// made on it.
class Window
{
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts the window system; false when it can't be started.
    static bool Initialize();
    static void DesktopSize(int& width, int& height);

    // Creates and shows the window; false on failure.
    bool Create(const char* title, int clientWidth, int clientHeight);
    bool IsCreated() const { return m_window != nullptr; }

    void Show();
    void Hide();
    void Minimize();
    // Back to a windowed client area of this size at the current top-left.
    void RestoreClientSize(int clientWidth, int clientHeight);
    // Desktop full screen (no display-mode change); false when refused.
    bool SetFullScreen(bool on);

    bool HasInputFocus() const;
    void GetClientSize(int& width, int& height) const;
    // The system cursor relative to the client area's top-left.
    void GetCursorPosition(int& x, int& y) const;
    // Moves the system cursor there.  The jump is no motion of the mouse:
    // the next read of the mouse's motion does not contain it.
    void WarpCursor(int x, int y);

    // Drains every queued input event to the raw input handler (so input
    // never waits behind window messages), then hands out at most one
    // window message.
    WindowMessage PumpMessage();
    // True when a window message is waiting (input events do not count).
    bool HasMessage();
    void PostQuit();

    // The SDL window, for the other platform pieces.
    void* NativeHandle() const { return m_window; }
    uint32_t NativeId() const { return m_windowId; }

    // Pushes a message as the window system would (tests); a focus message
    // moves the input focus with it, as the window system does.
    void InjectMessage(WindowMessage message);

private:
    void _Collect();

    void* m_window = nullptr;
    uint32_t m_windowId = 0;
    std::deque<WindowMessage> m_pending;
    // The focus injected messages gave: -1 none (the window system's own),
    // 0 lost, 1 held.
    int m_injectedFocus = -1;
};

void ShowSystemCursor(bool show);

// Receives every input event the pump drains (an SDL_Event).
using RawEventHandler = void (*)(const void* event, void* user);
void SetRawInputHandler(RawEventHandler handler, void* user);
} // namespace platform
