#include "platform/Window.h"

#include <SDL.h>

namespace platform
{
namespace
{
RawEventHandler g_rawHandler = nullptr;
void* g_rawUser = nullptr;

SDL_Window* Sdl(void* window) { return static_cast<SDL_Window*>(window); }
} // namespace

void SetRawInputHandler(RawEventHandler handler, void* user)
{
    g_rawHandler = handler;
    g_rawUser = user;
}

Window::Window() = default;

Window::~Window()
{
    if (m_window)
        SDL_DestroyWindow(Sdl(m_window));
}

bool Window::Initialize()
{
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

void Window::DesktopSize(int& width, int& height)
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
    {
        width = mode.w;
        height = mode.h;
    }
    else
    {
        width = 800;
        height = 600;
    }
}

bool Window::Create(const char* title, int clientWidth, int clientHeight)
{
    if (m_window)
        SDL_DestroyWindow(Sdl(m_window));
    // An OpenGL 3.3 core context is made on this window later; its pixel
    // format must be chosen before the window exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // Resizable, so a window manager offers to maximise it: the picture is
    // letterboxed into whatever client area the window is given.
    SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, 0, clientWidth, clientHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window)
        return false;
    m_window = window;
    m_windowId = SDL_GetWindowID(window);
    m_pending.clear();
    m_injectedFocus = -1;
    return true;
}

void Window::Show()
{
    if (m_window)
        SDL_ShowWindow(Sdl(m_window));
}

void Window::Hide()
{
    if (m_window)
        SDL_HideWindow(Sdl(m_window));
}

void Window::Minimize()
{
    if (m_window)
        SDL_MinimizeWindow(Sdl(m_window));
}

void Window::RestoreClientSize(int clientWidth, int clientHeight)
{
    if (!m_window)
        return;
    SDL_SetWindowSize(Sdl(m_window), clientWidth, clientHeight);
    SDL_ShowWindow(Sdl(m_window));
}

bool Window::SetFullScreen(bool on)
{
    if (!m_window)
        return false;
    SDL_Window* window = Sdl(m_window);
    if (on)
    {
        // A window manager makes a full-screen window cover its display; a
        // bare X server has none to do it, so the window covers the display
        // itself first (with a window manager this is overridden at once).
        SDL_Rect bounds;
        int display = SDL_GetWindowDisplayIndex(window);
        if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0)
        {
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
        }
    }
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    if (!on)
        SDL_SetWindowBordered(window, SDL_TRUE);
    return true;
}

bool Window::HasInputFocus() const
{
    if (m_window && m_injectedFocus >= 0)
        return m_injectedFocus == 1;
    return m_window && (SDL_GetWindowFlags(Sdl(m_window)) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void Window::InjectMessage(WindowMessage message)
{
    if (message == WindowMessage::SetFocus)
        m_injectedFocus = 1;
    else if (message == WindowMessage::FocusLost)
        m_injectedFocus = 0;
    m_pending.push_back(message);
}

void Window::GetClientSize(int& width, int& height) const
{
    width = height = 0;
    if (m_window)
        SDL_GetWindowSize(Sdl(m_window), &width, &height);
}

void Window::GetCursorPosition(int& x, int& y) const
{
    // Over the window SDL follows the pointer by its motion events; the
    // global state, which is only refreshed now and then, serves when the
    // pointer is elsewhere on the desktop.
    if (m_window && SDL_GetMouseFocus() == Sdl(m_window))
    {
        SDL_GetMouseState(&x, &y);
        return;
    }
    int globalX = 0;
    int globalY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    int left = 0;
    int top = 0;
    if (m_window)
        SDL_GetWindowPosition(Sdl(m_window), &left, &top);
    x = globalX - left;
    y = globalY - top;
}

void Window::WarpCursor(int x, int y)
{
    if (!m_window)
        return;
    // SDL takes the warped position as the last one it knows, so the motion
    // event the jump brings carries no relative motion.
    SDL_WarpMouseInWindow(Sdl(m_window), x, y);
}

void Window::_Collect()
{
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        if (event.type == SDL_QUIT)
        {
            // A termination request from outside (a signal) ends the game
            // the way closing its window does.
            m_pending.push_back(WindowMessage::Destroy);
            continue;
        }
        if (event.type == SDL_WINDOWEVENT)
        {
            if (event.window.windowID != m_windowId)
                continue; // hidden helper windows have no window procedure
            switch (event.window.event)
            {
            case SDL_WINDOWEVENT_CLOSE: m_pending.push_back(WindowMessage::Destroy); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: m_pending.push_back(WindowMessage::SetFocus); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: m_pending.push_back(WindowMessage::FocusLost); break;
            case SDL_WINDOWEVENT_EXPOSED: m_pending.push_back(WindowMessage::Paint); break;
            default: m_pending.push_back(WindowMessage::Other); break;
            }
            continue;
        }
        if (g_rawHandler)
            g_rawHandler(&event, g_rawUser);
    }
}

WindowMessage Window::PumpMessage()
{
    if (SDL_WasInit(SDL_INIT_EVENTS))
        _Collect();
    if (m_pending.empty())
        return WindowMessage::None;
    WindowMessage message = m_pending.front();
    m_pending.pop_front();
    return message;
}

bool Window::HasMessage()
{
    if (SDL_WasInit(SDL_INIT_EVENTS))
        _Collect();
    return !m_pending.empty();
}

void Window::PostQuit()
{
    m_pending.push_back(WindowMessage::Quit);
}

void ShowSystemCursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}
} // namespace platform

