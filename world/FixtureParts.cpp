/*
 * Guards the steps that fixtures repeat: finding the ship by its run-time type, turning float
 * positions into pixels, replacing and playing voices, loading sprites once and checking loaded
 * floats. The helpers keep no state of their own, and missing levels, sources or devices are
 * skipped quietly.
 */
#include "world/FixtureParts.h"

#include "engine/graphics/KVSprite.h"
#include "engine/io/Texture.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "engine/sound/KSVAudioSource.h"
#include "world/Level.h"
#include "world/PlayerShip.h"
#include "world/WorldObject.h"

#include <cmath>

CPlayerShip* LevelShip(const CLevel* level)
{
    return level ? dynamic_cast<CPlayerShip*>(level->m_pPlayer) : nullptr;
}

bool IsShip(CWorldObject* obj)
{
    return dynamic_cast<CPlayerShip*>(obj) != nullptr;
}

bool FixtureScreenPoint(const CLevel* level, float x, float y, int32_t& screenX, int32_t& screenY)
{
    int32_t wx = 0;
    int32_t wy = 0;
    if (!level || !TruncateToInt32(x, wx) || !TruncateToInt32(y, wy))
        return false;
    // In 64 bits: a world point near the int32 edge minus the camera.
    const int64_t sx = int64_t(wx) - level->m_tileMap.m_cameraX;
    const int64_t sy = int64_t(wy) - level->m_tileMap.m_cameraY;
    if (sx < INT32_MIN || sx > INT32_MAX || sy < INT32_MIN || sy > INT32_MAX)
        return false;
    // Written only once both coordinates fit, so a false result leaves the caller's values as they
    // were.
    screenX = static_cast<int32_t>(sx);
    screenY = static_cast<int32_t>(sy);
    return true;
}

void NewFixtureSource(CKSVAudioSource*& source, CKSVAudioBuffer& buffer, float x, float y)
{
    // The caller's pointer must be null or own its source, because the old voice is deleted here.
    delete source;
    source = buffer.CreateSource();
    source->SetPosition(x, y, 0.0f);
}

void PlayFixtureSound(CKSVAudioSource* source, float x, float y)
{
    if (!source)
        return;
    source->SetPosition(x, y, 0.0f);
    source->Play();
}

void LoadFixtureSprite(CKVSprite& sprite, const char* name)
{
    if (!sprite.m_pFirstFrame)
        sprite.Load(name);
}

void SetFixtureBlend(platform::BlendFactor source, platform::BlendFactor destination)
{
    // Without a device the call does nothing.
    if (platform::GraphicsDevice* device = CTexture::Device())
        device->SetBlend(source, destination);
}

void RestoreFixtureBlend()
{
    SetFixtureBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::InverseSourceAlpha);
}

bool AllFinite(std::initializer_list<float> values)
{
    for (float value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

bool RootIsFinite(const CWorldObject& obj)
{
    return AllFinite({obj.m_x, obj.m_y, obj.m_angle});
}

// The fraction is dropped on each step: 500 less 16.7 ms gives 483. The result may pass below
// zero, 10 less 16.7 giving -6, so a test for exactly zero can miss the end.
int32_t CountDown(int32_t timer, float ms)
{
    int32_t result = timer;
    // A timer no int32 can hold after the step (a frame time of NaN never
    // comes) stays where it was.
    TruncateToInt32(static_cast<float>(timer) - ms, result);
    return result;
}
