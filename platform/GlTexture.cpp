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
    if (format == TextureFormat::A4R4G4B4)
        return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
}

bool OnDrawingThread(const GlShared& shared)
{
    return std::this_thread::get_id() == shared.drawingThread;
}

void ClearErrors()
{
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

GLuint MakeTexture(const GlFormat& gl, int width, int height)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // One level: the sampling state lives in the device's sampler objects,
    // but a texture without mipmaps must say so to be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, gl.internalFormat, width, height, 0, gl.format, gl.type, nullptr);
    return name;
}
} // namespace

GlTexture::GlTexture(std::shared_ptr<GlShared> shared, int32_t width, int32_t height, TextureFormat format)
    : Texture(width, height, format), m_shared(std::move(shared)), m_kind(format == TextureFormat::A4R4G4B4 ? 1 : 0)
{
    ClearErrors();
    GlFormat gl = FormatOf(format);
    {
        std::lock_guard<std::mutex> lock(m_shared->pagesLock);
        TextureAtlas& atlas = m_shared->atlases[m_kind];
        std::vector<unsigned>& pages = m_shared->pages[m_kind];
        if (atlas.Allocate(width, height, m_region))
        {
            while (static_cast<int>(pages.size()) <= m_region.page)
                pages.push_back(MakeTexture(gl, atlas.PageSize(), atlas.PageSize()));
            m_name = pages[size_t(m_region.page)];
        }
    }
    if (m_name == 0)
    {
        m_region = TextureAtlas::Region{};
        m_region.x = m_region.y = 0;
        m_name = MakeTexture(gl, width, height);
        m_ownsName = true;
    }
    m_error = glGetError();
    if (m_error == GL_NO_ERROR)
    {
        // A new texture is transparent black, as an unwritten lock leaves
        // it (a page region may hold what an earlier texture left).
        std::unique_ptr<unsigned char[]> zeros(new unsigned char[size_t(ByteSize())]());
        if (!_Upload(zeros.get()))
            m_error = GL_OUT_OF_MEMORY;
    }
    if (m_error != GL_NO_ERROR)
    {
        if (m_ownsName)
            glDeleteTextures(1, &m_name);
        else
        {
            std::lock_guard<std::mutex> lock(m_shared->pagesLock);
            m_shared->atlases[m_kind].Free(m_region, width, height);
        }
        m_name = 0;
    }
}

GlTexture::~GlTexture()
{
    if (m_name == 0 || !m_shared->alive)
        return;
    bool drawing = OnDrawingThread(*m_shared);
    // Draws of the queue may still show this texture.
    if (drawing)
        m_shared->device->FlushIfUsing(m_name);
    if (!m_ownsName)
    {
        // Draws sent to the GPU may still read the region: it is given back
        // once they are done.
        if (drawing)
            m_shared->device->FreeRegionLater(m_kind, m_region, Width(), Height());
        else
        {
            std::lock_guard<std::mutex> lock(m_shared->pagesLock);
            m_shared->atlases[m_kind].Free(m_region, Width(), Height());
        }
    }
    else if (drawing || SDL_GL_GetCurrentContext() != nullptr)
    {
        // On another thread only with an upload context current: names are
        // shared between the contexts.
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

bool GlTexture::_Upload(const void* pixels)
{
    ClearErrors();
    GlFormat gl = FormatOf(Format());
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, m_region.x, m_region.y, Width(), Height(), gl.format, gl.type, pixels);
    // Another thread's upload must be complete before the drawing thread
    // may see the texture.
    if (!OnDrawingThread(*m_shared))
        glFinish();
    return glGetError() == GL_NO_ERROR;
}

bool GlTexture::Unlock()
{
    if (!m_locked)
        return false;
    std::unique_ptr<unsigned char[]> pixels = std::move(m_locked);
    if (!m_shared->alive)
        return false;
    if (OnDrawingThread(*m_shared))
        m_shared->device->FlushIfUsing(m_name);
    if (Format() == TextureFormat::X8R8G8B8)
    {
        uint32_t* words = reinterpret_cast<uint32_t*>(pixels.get());
        for (int64_t i = 0, n = int64_t(Width()) * Height(); i < n; ++i)
            words[i] |= 0xFF000000u;
    }
    return _Upload(pixels.get());
}
} // namespace platform
