#pragma once

#include "platform/GraphicsDevice.h"
#include "platform/GlShared.h"

#include <memory>

namespace platform
{
// A texture holding the game's packed words as they are:
//   A8R8G8B8 words as GL_BGRA + GL_UNSIGNED_INT_8_8_8_8_REV into GL_RGBA8,
//   A4R4G4B4 words as GL_BGRA + GL_UNSIGNED_SHORT_4_4_4_4_REV into GL_RGBA4
//   (GL_UNSIGNED_SHORT_4_4_4_4 would read the channels in the wrong order),
//   X8R8G8B8 words as A8R8G8B8 with the top byte set, so alpha samples as 1.
// A texture of up to a page's largest side is a region of a shared page of
// its GL format; a larger one has a GL texture of its own.
class GlTexture : public Texture
{
public:
    // Allocates the texture on the current context; check Name().
    GlTexture(std::shared_ptr<GlShared> shared, int32_t width, int32_t height, TextureFormat format);
    ~GlTexture() override;

    bool Lock(LockedRect& rect) override;
    bool Unlock() override;
    bool IsLocked() const override { return m_locked != nullptr; }

    // The GL texture to bind (its page, or its own), and where the texture
    // starts on it.
    unsigned Name() const { return m_name; }
    int OffsetX() const { return m_region.x; }
    int OffsetY() const { return m_region.y; }
    // The GL error of the allocation, 0 when it worked.
    unsigned Error() const { return m_error; }

private:
    bool _Upload(const void* pixels);

    std::shared_ptr<GlShared> m_shared;
    unsigned m_name = 0;
    bool m_ownsName = false;
    int m_kind = 0; // index of the GL format in GlShared's pages
    TextureAtlas::Region m_region;
    unsigned m_error = 0;
    std::unique_ptr<unsigned char[]> m_locked;
};
} // namespace platform
