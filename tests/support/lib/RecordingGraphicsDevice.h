#pragma once

#include "platform/GraphicsDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A graphics device in memory for unit tests: its textures keep the words
// the game wrote (readable after Unlock), and its sprite batch records
// every draw's arguments instead of drawing.  Switches make creation or
// drawing fail.
class RecordingGraphicsDevice : public platform::GraphicsDevice
{
public:
    class MemoryTexture : public platform::Texture
    {
    public:
        MemoryTexture(RecordingGraphicsDevice* device, int32_t width, int32_t height, platform::TextureFormat format);
        ~MemoryTexture() override;

        bool Lock(platform::LockedRect& rect) override;
        bool Unlock() override;
        bool IsLocked() const override { return m_locked; }

        // The pixel at (x, y) as uploaded: a 16-bit word for A4R4G4B4, else
        // a 32-bit word.
        uint32_t Word(int32_t x, int32_t y) const;
        int32_t Pitch() const { return Width() * platform::BytesPerPixel(Format()); }

        RecordingGraphicsDevice* m_device;
        std::vector<uint8_t> m_uploaded;
        std::vector<uint8_t> m_staging;
        bool m_locked = false;
        int m_uploads = 0;
        // Whether every lock came while the texture-upload flag of the
        // device handshake was raised.
        bool m_lockedInsideHandshake = true;
    };

    struct DrawCall
    {
        const platform::Texture* texture = nullptr;
        bool hasSource = false;
        platform::Rect source;
        bool hasScaling = false;
        platform::Vec2 scaling;
        bool hasCentre = false;
        platform::Vec2 centre;
        float angle = 0.0f;
        bool hasTranslation = false;
        platform::Vec2 translation;
        uint32_t colour = 0;
        // The device's blend factors when the draw was made.
        platform::BlendFactor sourceBlend = platform::BlendFactor::SourceAlpha;
        platform::BlendFactor destinationBlend = platform::BlendFactor::InverseSourceAlpha;
    };

    class RecordingBatch : public platform::SpriteBatch
    {
    public:
        explicit RecordingBatch(RecordingGraphicsDevice* device) : m_device(device) {}
        ~RecordingBatch() override;
        bool Draw(const platform::Texture* texture, const platform::Rect* source, const platform::Vec2* scaling,
                  const platform::Vec2* rotationCentre, float angle, const platform::Vec2* translation,
                  uint32_t colour) override;
        RecordingGraphicsDevice* m_device;
    };

    RecordingGraphicsDevice();

    std::unique_ptr<platform::Texture> CreateTexture(int32_t width, int32_t height, platform::TextureFormat format,
                                                     uint32_t* errorCode = nullptr) override;
    std::unique_ptr<platform::SpriteBatch> CreateSpriteBatch() override;
    std::unique_ptr<platform::UploadContext> CreateUploadContext() override { return nullptr; }

    void SetSourceBlend(platform::BlendFactor factor) override { m_sourceBlend = factor; }
    void SetDestinationBlend(platform::BlendFactor factor) override { m_destinationBlend = factor; }
    platform::BlendFactor SourceBlend() const override { return m_sourceBlend; }
    platform::BlendFactor DestinationBlend() const override { return m_destinationBlend; }

    bool Clear(uint32_t) override { return true; }
    bool SetViewport(const platform::Viewport& viewport) override
    {
        m_viewport = viewport;
        return true;
    }
    platform::Viewport GetViewport() const override { return m_viewport; }
    bool BeginScene() override
    {
        m_inScene = true;
        return true;
    }
    bool EndScene() override
    {
        m_inScene = false;
        return true;
    }
    bool InScene() const override { return m_inScene; }
    platform::PresentResult Present() override { return platform::PresentResult::Ok; }
    platform::DeviceStatus TestCooperativeLevel() override { return platform::DeviceStatus::Ok; }
    bool Reset(const platform::PresentParameters& parameters, uint32_t&) override
    {
        m_parameters = parameters;
        return true;
    }
    void SetGammaRamp(const uint16_t[256]) override {}
    bool ReadBackBuffer(std::vector<uint32_t>&) override { return false; }
    bool ReadPresentedPicture(std::vector<uint32_t>&, int32_t&, int32_t&) override { return false; }
    bool DrawSystemText(int32_t, int32_t, uint32_t, const char*) override { return true; }
    void MeasureSystemText(const char*, int32_t& width, int32_t& height) const override { width = height = 0; }
    int64_t AvailableTextureMemory() override { return m_availableTextureMemory; }
    void SimulateLoss(int, int) override {}

    // Textures alive now, in creation order (null once destroyed).
    std::vector<MemoryTexture*> m_textures;
    int m_texturesCreated = 0;
    int m_batchesCreated = 0;
    int m_batchesAlive = 0;
    std::vector<DrawCall> m_draws;

    bool m_failTextures = false;
    bool m_failBatch = false;
    bool m_failDraws = false;
    bool m_failLock = false;
    int64_t m_availableTextureMemory = 64 * 1000 * 1000;

private:
    platform::BlendFactor m_sourceBlend = platform::BlendFactor::SourceAlpha;
    platform::BlendFactor m_destinationBlend = platform::BlendFactor::InverseSourceAlpha;
    platform::Viewport m_viewport;
    bool m_inScene = false;
};

// Installs a recording device for the textures and the sprite batch of the
// game's code for the lifetime of the object, and removes it (and any
// batch made on it) again.
class ScopedRecordingDevice
{
public:
    ScopedRecordingDevice();
    ~ScopedRecordingDevice();
    ScopedRecordingDevice(const ScopedRecordingDevice&) = delete;
    ScopedRecordingDevice& operator=(const ScopedRecordingDevice&) = delete;

    RecordingGraphicsDevice& operator*() { return m_device; }
    RecordingGraphicsDevice* operator->() { return &m_device; }

private:
    RecordingGraphicsDevice m_device;
};
