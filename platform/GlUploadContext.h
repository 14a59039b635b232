#pragma once

#include "platform/GraphicsDevice.h"

namespace platform
{
// A context shared with the device's, on a hidden window of its own (under
// EGL one surface cannot be current on two threads at once).  Textures,
// buffers and programs are shared; framebuffers and vertex arrays are not,
// which is why only textures are made through it.
class GlUploadContext : public UploadContext
{
public:
    // Made on the drawing thread while the device's context is current;
    // leaves the device's context current.
    GlUploadContext(void* deviceWindow, void* deviceContext);
    ~GlUploadContext() override;

    bool IsValid() const { return m_context != nullptr; }
    bool MakeCurrent() override;
    void Release() override;

private:
    void* m_window = nullptr;  // SDL_Window*
    void* m_context = nullptr; // SDL_GLContext
};
} // namespace platform
