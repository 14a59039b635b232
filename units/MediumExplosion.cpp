/*
 * Plays a larger variant of the small explosion, with its own sprite and a random choice of two
 * sounds. The start delay, animation and removal run in the base class, which calls back into
 * _DrawFrame here. The load flags are separate from the base's, so each class loads and frees its
 * own resources.
 */
#include "units/MediumExplosion.h"

#include "engine/app/GameRand.h"
#include "engine/graphics/SpriteFrame.h"
#include "units/EffectParts.h"

CKVSprite CMediumExplosion::s_sprite;
CKSVAudioBuffer CMediumExplosion::s_sounds[2];
bool CMediumExplosion::s_spritesLoaded = false;
bool CMediumExplosion::s_soundsLoaded = false;

void CMediumExplosion::OnInit()
{
    // Goes past CSmallExplosion::OnInit, which would set the small sprite and start the small
    // sound.
    CWorldObject::OnInit();
    // The buffer is drawn before the pitch.
    CKSVAudioBuffer& buffer = s_sounds[GameRand() % 2];
    m_animator.SetSprite(&s_sprite);
    StartExplosionSound(m_pSound, buffer, m_x, m_y, true, m_startDelay == 0);
}

void CMediumExplosion::_DrawFrame(CSpriteFrame& frame, int32_t screenX, int32_t screenY)
{
    const float scale = DetailScale();
    frame.DrawAnchoredScaled(screenX, screenY, scale, scale, m_tint);
}

void CMediumExplosion::LoadSprites()
{
    if (s_spritesLoaded)
        return;
    LoadAtDetailSize(s_sprite, "Exp1B");
    s_spritesLoaded = true;
}

void CMediumExplosion::LoadSounds()
{
    if (s_soundsLoaded)
        return;
    s_sounds[0].Load("explosion3.ogg");
    s_sounds[1].Load("SMALLEXP.WAV");
    s_soundsLoaded = true;
}

void CMediumExplosion::ReleaseResources()
{
    s_sprite.Release();
    for (CKSVAudioBuffer& sound : s_sounds)
        sound.Release();
    // Without this reset the next load would return early.
    s_spritesLoaded = false;
    s_soundsLoaded = false;
}
