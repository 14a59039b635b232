/*
 * Plays a one-shot animation with a sound and then takes itself out of the level. A start delay,
 * if set, holds back both: Update does nothing else while it runs. Render handles visibility and
 * blending and leaves the drawing to the virtual _DrawFrame, so a derived explosion can change its
 * look alone.
 */
#include "units/SmallExplosion.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/sound/KSVAudioSource.h"
#include "units/EffectParts.h"
#include "world/Level.h"

CKVSprite CSmallExplosion::s_sprite;
CKSVAudioBuffer CSmallExplosion::s_sound;
bool CSmallExplosion::s_spritesLoaded = false;
bool CSmallExplosion::s_soundsLoaded = false;

CSmallExplosion::~CSmallExplosion()
{
    delete m_pSound;
}

void CSmallExplosion::OnInit()
{
    CWorldObject::OnInit();
    m_animator.SetSprite(&s_sprite);
    // The last argument lets the sound start at once just when no delay is pending.
    StartExplosionSound(m_pSound, s_sound, m_x, m_y, false, m_startDelay == 0);
}

void CSmallExplosion::SetStartDelay(int32_t ms)
{
    DelayExplosion(m_startDelay, ms, m_animator, m_pSound);
}

void CSmallExplosion::Update()
{
    if (RunStartDelay(m_startDelay, m_animator, m_pSound))
        return;
    m_animator.Update();
    // Without a level there is nothing to be removed from, so the finished explosion stays.
    if (m_animator.m_finished && m_pLevel)
        m_pLevel->RemoveObject(this);
}

void CSmallExplosion::Render()
{
    int32_t screenX = 0;
    int32_t screenY = 0;
    CSpriteFrame* frame = VisibleExplosionFrame(m_pLevel, m_x, m_y, m_startDelay, m_animator, screenX, screenY);
    if (!frame)
        return;
    // Must be paired with RestoreEffectBlend, so the early return comes before it.
    SetEffectBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
    _DrawFrame(*frame, screenX, screenY);
    RestoreEffectBlend();
}

void CSmallExplosion::_DrawFrame(CSpriteFrame& frame, int32_t screenX, int32_t screenY)
{
    frame.DrawAnchoredRotated(screenX, screenY, 0.0f, m_tint);
}

void CSmallExplosion::LoadSprites()
{
    if (s_spritesLoaded)
        return;
    s_sprite.Load("Exp1S");
    s_spritesLoaded = true;
}

void CSmallExplosion::LoadSounds()
{
    if (s_soundsLoaded)
        return;
    s_sound.Load("EXPLO4.WAV");
    s_soundsLoaded = true;
}

void CSmallExplosion::ReleaseResources()
{
    s_sprite.Release();
    s_sound.Release();
    // Cleared along with the resources, or the next load would be skipped.
    s_spritesLoaded = false;
    s_soundsLoaded = false;
}
