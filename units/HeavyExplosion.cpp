/*
 * Plays an explosion in three stages: an optional start delay, the animation, then a fade, after
 * which the object takes itself out of its level. Update moves through the stages, and Render
 * turns the remaining fade time into the alpha of an additively blended frame. The sprite and
 * sound are static and shared, while each explosion owns its sound source.
 */
#include "units/HeavyExplosion.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/sound/KSVAudioSource.h"
#include "units/EffectParts.h"
#include "world/Level.h"

CKVSprite CHeavyExplosion::s_sprite;
CKSVAudioBuffer CHeavyExplosion::s_sound;
bool CHeavyExplosion::s_spritesLoaded = false;
bool CHeavyExplosion::s_soundsLoaded = false;

CHeavyExplosion::~CHeavyExplosion()
{
    delete m_pSound;
}

void CHeavyExplosion::OnInit()
{
    CWorldObject::OnInit();
    m_animator.SetSprite(&s_sprite);
    StartExplosionSound(m_pSound, s_sound, m_x, m_y, true, m_startDelay == 0);
}

void CHeavyExplosion::SetStartDelay(int32_t ms)
{
    DelayExplosion(m_startDelay, ms, m_animator, m_pSound);
}

void CHeavyExplosion::Update()
{
    if (RunStartDelay(m_startDelay, m_animator, m_pSound))
        return;
    // Gone in the update after the fade has reached 0.
    if (m_fadeTimeLeft <= 0.0f)
    {
        if (m_pLevel)
            m_pLevel->RemoveObject(this);
        return;
    }
    m_animator.Update();
    // The fade stands still until the animation has ended. At 16 ms a frame it then takes 94
    // updates to reach 0, and the next one removes the object.
    if (m_animator.m_finished)
    {
        m_fadeTimeLeft = m_fadeTimeLeft - GameFrameMs();
        // Held at 0 because Render may still draw before the next update: -10 ms would become -1,
        // whose low byte is 255, a fully opaque flash.
        if (m_fadeTimeLeft < 0.0f)
            m_fadeTimeLeft = 0.0f;
    }
}

void CHeavyExplosion::Render()
{
    int32_t screenX = 0;
    int32_t screenY = 0;
    CSpriteFrame* frame = VisibleExplosionFrame(m_pLevel, m_x, m_y, m_startDelay, m_animator, screenX, screenY);
    if (!frame)
        return;
    // The low byte: 255 at the full 1500 ms.
    const uint32_t alpha = static_cast<uint8_t>(static_cast<int32_t>(m_fadeTimeLeft * 255.0f * (1.0f / FadeMs)));
    const uint32_t colour = alpha << 24 | (m_tint & 0xFFFFFFu);
    const float scale = DetailScale();
    SetEffectBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
    frame->DrawAnchoredRotatedScaled(screenX, screenY, m_angle, scale, scale, colour);
    RestoreEffectBlend();
}

void CHeavyExplosion::LoadSprites()
{
    if (s_spritesLoaded)
        return;
    LoadAtDetailSize(s_sprite, "ExpHeavy");
    s_spritesLoaded = true;
}

void CHeavyExplosion::LoadSounds()
{
    if (s_soundsLoaded)
        return;
    s_sound.Load("MEDEXPL.WAV");
    s_soundsLoaded = true;
}

void CHeavyExplosion::ReleaseResources()
{
    s_sprite.Release();
    s_sound.Release();
    // Cleared so that a later load does its work again instead of returning early.
    s_spritesLoaded = false;
    s_soundsLoaded = false;
}
