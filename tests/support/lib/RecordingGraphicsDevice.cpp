/*
 * Stands in for the graphics device by keeping texture bytes and draw arguments in memory where
 * tests can inspect them. A texture is written through Lock and Unlock and then read with Word; a
 * batch's Draw appends to the device's m_draws. Textures and batches belong to the caller but
 * point back to the device, whose lists and counters they update when destroyed.
 * ScopedRecordingDevice therefore cuts those links in a fixed order before the device goes away.
 */
#include "tests/support/lib/RecordingGraphicsDevice.h"

#include "engine/app/DeviceLock.h"
#include "engine/graphics/Sprite.h"
#include "engine/io/Texture.h"

#include <algorithm>
#include <cstring>

// The sizes are widened before multiplying so that large dimensions do not overflow 32 bits. The
// bytes start at zero, which is what Word returns before the first Unlock.
RecordingGraphicsDevice::MemoryTexture::MemoryTexture(RecordingGraphicsDevice* device, int32_t width, int32_t height,
                                                      platform::TextureFormat format)
    : platform::Texture(width, height, format), m_device(device),
      m_uploaded(static_cast<size_t>(width) * static_cast<size_t>(height) * platform::BytesPerPixel(format), 0)
{
}

RecordingGraphicsDevice::MemoryTexture::~MemoryTexture()
{
    // The link is null once ScopedRecordingDevice has gone, and then there is no list left to
    // update.
    if (!m_device)
        return;
    auto& list = m_device->m_textures;
    // The slot is set to null instead of erased, so the other textures keep their indices. The
    // cast gives std::replace the same type for both values.
    std::replace(list.begin(), list.end(), this, static_cast<MemoryTexture*>(nullptr));
}

bool RecordingGraphicsDevice::MemoryTexture::Lock(platform::LockedRect& rect)
{
    if (m_locked || (m_device && m_device->m_failLock))
        return false;
    // Sticky: one lock outside the handshake leaves this false for the rest of the texture's life.
    if (TextureUploadFlag.load() == 0)
        m_lockedInsideHandshake = false;
    // The buffer starts at zero rather than with the earlier picture, so pixels the caller leaves
    // unwritten become zero after Unlock, which replaces the whole content.
    m_staging.assign(m_uploaded.size(), 0);
    rect.bits = m_staging.data();
    rect.pitch = Pitch();
    m_locked = true;
    return true;
}

bool RecordingGraphicsDevice::MemoryTexture::Unlock()
{
    if (!m_locked)
        return false;
    m_uploaded = m_staging;
    m_staging.clear();
    m_locked = false;
    ++m_uploads;
    return true;
}

uint32_t RecordingGraphicsDevice::MemoryTexture::Word(int32_t x, int32_t y) const
{
    // With 2 bytes a pixel and a width of 64 the pitch is 128, so (3, 2) lies at 2 * 128 + 3 * 2 =
    // 262. The coordinates must lie inside the texture, as nothing checks them here.
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(Pitch()) +
                      static_cast<size_t>(x) * static_cast<size_t>(platform::BytesPerPixel(Format()));
    if (Format() == platform::TextureFormat::A4R4G4B4)
    {
        uint16_t word = 0;
        std::memcpy(&word, &m_uploaded[at], 2);
        return word;
    }
    uint32_t word = 0;
    std::memcpy(&word, &m_uploaded[at], 4);
    return word;
}

RecordingGraphicsDevice::RecordingBatch::~RecordingBatch()
{
    if (m_device)
        --m_device->m_batchesAlive;
}

bool RecordingGraphicsDevice::RecordingBatch::Draw(const platform::Texture* texture, const platform::Rect* source,
                                                   const platform::Vec2* scaling,
                                                   const platform::Vec2* rotationCentre, float angle,
                                                   const platform::Vec2* translation, uint32_t colour)
{
    // Optional arguments are copied with a flag, so a test can tell a null pointer from a zero
    // value. The texture is kept as a bare pointer, fit for comparing but not for use once the
    // texture is destroyed.
    DrawCall call;
    call.texture = texture;
    if (source)
    {
        call.hasSource = true;
        call.source = *source;
    }
    if (scaling)
    {
        call.hasScaling = true;
        call.scaling = *scaling;
    }
    if (rotationCentre)
    {
        call.hasCentre = true;
        call.centre = *rotationCentre;
    }
    call.angle = angle;
    if (translation)
    {
        call.hasTranslation = true;
        call.translation = *translation;
    }
    call.colour = colour;
    call.sourceBlend = m_device->SourceBlend();
    call.destinationBlend = m_device->DestinationBlend();
    m_device->m_draws.push_back(call);
    // A draw that reports failure has still been recorded.
    return texture && !m_device->m_failDraws;
}

RecordingGraphicsDevice::RecordingGraphicsDevice() = default;

std::unique_ptr<platform::Texture> RecordingGraphicsDevice::CreateTexture(int32_t width, int32_t height,
                                                                          platform::TextureFormat format,
                                                                          uint32_t* errorCode)
{
    // A size of zero or less takes the same path as the forced failure. On success errorCode is
    // left untouched.
    if (m_failTextures || width <= 0 || height <= 0)
    {
        if (errorCode)
            *errorCode = 0x8876017C; // out of video memory
        return nullptr;
    }
    auto texture = std::make_unique<MemoryTexture>(this, width, height, format);
    // The list only observes; the caller owns the texture, and its destructor clears this entry.
    m_textures.push_back(texture.get());
    ++m_texturesCreated;
    return texture;
}

std::unique_ptr<platform::SpriteBatch> RecordingGraphicsDevice::CreateSpriteBatch()
{
    if (m_failBatch)
        return nullptr;
    ++m_batchesCreated;
    ++m_batchesAlive;
    return std::make_unique<RecordingBatch>(this);
}

ScopedRecordingDevice::ScopedRecordingDevice()
{
    // Any batch made on an earlier device is dropped first, so that it is not used together with
    // this one.
    CSprite::Release();
    CTexture::SetDevice(&m_device);
}

ScopedRecordingDevice::~ScopedRecordingDevice()
{
    // The batch has to go while m_device still exists, because its destructor lowers the device's
    // m_batchesAlive.
    CSprite::Release();
    CTexture::SetDevice(nullptr);
    // Textures that outlive this object lose their link, so their destructors do not reach into a
    // dead device. Null entries are textures already destroyed.
    for (RecordingGraphicsDevice::MemoryTexture* texture : m_device.m_textures)
        if (texture)
            texture->m_device = nullptr;
}
