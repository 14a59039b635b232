/*
 * Forwards sprite draws to the device's queue, first checking the shared alive flag so that a
 * batch outliving the device returns false.
 */
#include "platform/GlSpriteBatch.h"

#include "platform/GlDevice.h"

namespace platform
{
bool GlSpriteBatch::Draw(const Texture* texture, const Rect* source, const Vec2* scaling, const Vec2* rotationCentre,
                         float angle, const Vec2* translation, uint32_t colour)
{
    if (!m_shared->alive)
        return false;
    return m_shared->device->QueueSprite(texture, source, scaling, rotationCentre, angle, translation, colour);
}
} // namespace platform
