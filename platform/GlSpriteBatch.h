#pragma once

#include "platform/GraphicsDevice.h"
#include "platform/GlShared.h"

#include <memory>

namespace platform
{
// A handle on the device's sprite queue; any number may exist.
class GlSpriteBatch : public SpriteBatch
{
public:
    explicit GlSpriteBatch(std::shared_ptr<GlShared> shared) : m_shared(std::move(shared)) {}

    bool Draw(const Texture* texture, const Rect* source, const Vec2* scaling, const Vec2* rotationCentre,
              float angle, const Vec2* translation, uint32_t colour) override;

private:
    std::shared_ptr<GlShared> m_shared;
};
} // namespace platform
