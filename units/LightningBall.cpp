/*
 * Sets the lightning ball's starting damage, ammunition and cooldown, and loads and frees the one
 * sprite and one sound that the class shares through statics.
 */
#include "units/LightningBall.h"

#include "units/WeaponResources.h"

CKVSprite CLightningBall::s_ballSprite;
CKSVAudioBuffer CLightningBall::s_sound;

CLightningBall::CLightningBall()
{
    SetDamage(1);
    m_ammunition = 5;
    m_cooldownTime = 800.0f;
}

void CLightningBall::LoadSprites()
{
    LoadSpriteSet({{&s_ballSprite, "LightningBall"}});
}

void CLightningBall::LoadSounds()
{
    LoadSoundOnce(s_sound, "ELECT2.WAV");
}

void CLightningBall::ReleaseResources()
{
    ReleaseSpriteSet({&s_ballSprite});
    s_sound.Release();
}
