#include "platform/GlTexture.h"

#include "platform/GlDevice.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>

namespace platform
{
namespace
{
struct GlFormat
{
    GLint internalFormat;
    GLenum format;
    GLenum type;
};

GlFormat FormatOf(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::A4R4G4B4: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case TextureFormat::X8R8G8B8: return {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case TextureFormat::A8R8G8B8: break;
    }
    return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
}

bool OnDrawingThread(const GlShared& shared)
{
    return std::this_thread::get_id() == shared.drawingThread;
}
} // namespace

GlTexture::GlTexture(std::shared_ptr<GlShared> shared, int32_t width, int32_t height, TextureFormat format)
    : Texture(width, height, format), m_shared(std::move(shared))
{
    while (glGetError() != GL_NO_ERROR)
    {
    }
    GlFormat gl = FormatOf(format);
    glGenTextures(1, &m_name);
    glBindTexture(GL_TEXTURE_2D, m_name);
    // One level: the sampling state lives in the device's sampler objects,
    // but a texture without mipmaps must say so to be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A new texture is transparent black, as an unwritten lock leaves it.
    std::unique_ptr<unsigned char[]> zeros(new unsigned char[size_t(ByteSize())]());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, gl.internalFormat, width, height, 0, gl.format, gl.type, zeros.get());
    m_error = glGetError();
    if (m_error != GL_NO_ERROR)
    {
        glDeleteTextures(1, &m_name);
        m_name = 0;
    }
}

GlTexture::~GlTexture()
{
    if (m_name == 0 || !m_shared->alive)
        return;
    if (OnDrawingThread(*m_shared))
    {
        m_shared->device->FlushIfUsing(m_name);
        glDeleteTextures(1, &m_name);
    }
    else if (SDL_GL_GetCurrentContext() != nullptr)
    {
        // A thread with an upload context current: the name is shared.
        glDeleteTextures(1, &m_name);
    }
}

bool GlTexture::Lock(LockedRect& rect)
{
    if (m_locked || m_name == 0)
        return false;
    m_locked.reset(new unsigned char[size_t(ByteSize())]());
    rect.bits = m_locked.get();
    rect.pitch = Width() * BytesPerPixel(Format());
    return true;
}

bool GlTexture::Unlock()
{
    if (!m_locked)
        return false;
    std::unique_ptr<unsigned char[]> pixels = std::move(m_locked);
    if (!m_shared->alive)
        return false;
    bool drawing = OnDrawingThread(*m_shared);
    if (drawing)
        m_shared->device->FlushIfUsing(m_name);
    while (glGetError() != GL_NO_ERROR)
    {
    }
    GlFormat gl = FormatOf(Format());
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Width(), Height(), gl.format, gl.type, pixels.get());
    // Another thread's upload must be complete before the drawing thread
    // may see the texture.
    if (!drawing)
        glFinish();
    return glGetError() == GL_NO_ERROR;
}
} // namespace platform
