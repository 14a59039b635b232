/*
 * Keeps a second GL context whose objects are shared with the device's, so that textures can be
 * made on another thread. That thread calls MakeCurrent before its GL work and Release after it.
 */
#include "platform/GlUploadContext.h"

#include <SDL.h>

namespace platform
{
GlUploadContext::GlUploadContext(void* deviceWindow, void* deviceContext)
{
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // Sharing is with the context current on this thread, so the device's must be current here;
    // the flag is global to SDL and is cleared after creation.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    // Creating a context makes it current; the drawing thread goes on with
    // the device's.
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(deviceWindow), static_cast<SDL_GLContext>(deviceContext));
    // Both members stay null on failure, so IsValid and MakeCurrent return false.
    if (!context)
    {
        SDL_DestroyWindow(window);
        return;
    }
    m_window = window;
    m_context = context;
}

GlUploadContext::~GlUploadContext()
{
    if (m_context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window)
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
}

bool GlUploadContext::MakeCurrent()
{
    return m_context &&
           SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_window), static_cast<SDL_GLContext>(m_context)) == 0;
}

void GlUploadContext::Release()
{
    // Binding null detaches the context from the calling thread, leaving another thread free to
    // take it.
    if (m_context)
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_window), nullptr);
}
} // namespace platform
