#pragma once

#include "platform/GraphicsDevice.h"
#include "platform/GlShared.h"

#include <memory>

namespace platform
{
// A GL texture holding the game's packed words as they are:
//   A8R8G8B8 words as GL_BGRA + GL_UNSIGNED_INT_8_8_8_8_REV into GL_RGBA8,
//   A4R4G4B4 words as GL_BGRA + GL_UNSIGNED_SHORT_4_4_4_4_REV into GL_RGBA4
//   (GL_UNSIGNED_SHORT_4_4_4_4 would read the channels in the wrong order),
//   X8R8G8B8 words as A8R8G8B8 into GL_RGB8, so alpha samples as 1.
class GlTexture : public Texture
{
public:
    // Allocates the GL texture on the current context; check Name().
    GlTexture(std::shared_ptr<GlShared> shared, int32_t width, int32_t height, TextureFormat format);
    ~GlTexture() override;

    bool Lock(LockedRect& rect) override;
    bool Unlock() override;
    bool IsLocked() const override { return m_locked != nullptr; }

    unsigned Name() const { return m_name; }
    // The GL error of the allocation, 0 when it worked.
    unsigned Error() const { return m_error; }

private:
    std::shared_ptr<GlShared> m_shared;
    unsigned m_name = 0;
    unsigned m_error = 0;
    std::unique_ptr<unsigned char[]> m_locked;
};
} // namespace platform
