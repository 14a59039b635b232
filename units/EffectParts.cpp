/*
 * Shared helpers for effects: placing them on screen, blending, texture detail, and the sound and
 * delayed start of explosions. The delay lives in the caller's startDelay, where 0 means none:
 * DelayExplosion sets it, RunStartDelay counts it down, and VisibleExplosionFrame hides the effect
 * until then.
 */
#include "units/EffectParts.h"

#include "engine/app/GameSettings.h"
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteAnimator.h"
#include "engine/io/Texture.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "engine/sound/KSVAudioSource.h"
#include "world/Level.h"
#include "world/WorldObject.h"

bool EffectScreenPoint(const CLevel* level, float x, float y, int32_t& screenX, int32_t& screenY)
{
    if (!level)
        return false;
    // When x doesn't fit, y is never tried, so the outputs count only on true.
    return TruncateToInt32(x - static_cast<float>(level->m_tileMap.m_cameraX), screenX) &&
           TruncateToInt32(y - static_cast<float>(level->m_tileMap.m_cameraY), screenY);
}

void SetEffectBlend(platform::BlendFactor source, platform::BlendFactor destination)
{
    if (platform::GraphicsDevice* device = CTexture::Device())
        device->SetBlend(source, destination);
}

void RestoreEffectBlend()
{
    SetEffectBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::InverseSourceAlpha);
}

void LoadAtDetailSize(CKVSprite& sprite, const char* name)
{
    if (GraphicsDetail == 0)
        sprite.Load(name, 32, 32);
    else if (GraphicsDetail == 1)
        sprite.Load(name, 64, 64);
    else
        sprite.Load(name);
}

// Must mirror LoadAtDetailSize: 32 x 4 and 64 x 2 both cover 128 pixels.
float DetailScale()
{
    if (GraphicsDetail == 0)
        return 4.0f;
    if (GraphicsDetail == 1)
        return 2.0f;
    return 1.0f;
}

void StartExplosionSound(CKSVAudioSource*& sound, CKSVAudioBuffer& buffer, float x, float y, bool farReaching,
                         bool play)
{
    // The reference must hold null or a source the caller owns.
    delete sound;
    sound = buffer.CreateSource();
    sound->SetPosition(x, y, 0.0f);
    sound->SetPitch(1.0f + (GameRandUnit() - 0.5f) * 0.5f);
    if (farReaching)
        sound->SetDistances(0.0f, 900.0f);
    if (play)
        sound->Play();
}

void DelayExplosion(int32_t& startDelay, int32_t ms, CSpriteAnimator& animator, CKSVAudioSource* sound)
{
    startDelay = ms;
    if (ms == 0)
        return;
    animator.m_finished = 1;
    if (sound)
        sound->Stop();
}

bool RunStartDelay(int32_t& startDelay, CSpriteAnimator& animator, CKSVAudioSource* sound)
{
    if (startDelay == 0)
        return false;
    // Whole milliseconds, truncated toward zero.
    startDelay = static_cast<int32_t>(static_cast<float>(startDelay) - GameFrameMs());
    if (startDelay > 0)
        return true;
    // Clears a negative remainder, which would otherwise count as a running delay and restart the
    // animation on every update.
    startDelay = 0;
    // The sprite OnInit bound: the animation starts again from its first
    // frame.
    animator.SetSprite(animator.m_pSprite);
    if (sound)
        sound->Play();
    return true;
}

CSpriteFrame* VisibleExplosionFrame(const CLevel* level, float x, float y, int32_t startDelay,
                                    const CSpriteAnimator& animator, int32_t& screenX, int32_t& screenY)
{
    if (startDelay != 0 || !animator.m_pCurrentFrame || !EffectScreenPoint(level, x, y, screenX, screenY))
        return nullptr;
    return animator.m_pCurrentFrame;
}
