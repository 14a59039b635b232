/*
 * Sets the photon gun's damage, cooldown and a wind-up of 2000 ms, and loads and frees the two
 * sprites and the sound that the class shares through statics.
 */
#include "units/PhotonGun.h"

#include "units/WeaponResources.h"

CKVSprite CPhotonGun::s_flameSprite;
CKVSprite CPhotonGun::s_particleSprite;
CKSVAudioBuffer CPhotonGun::s_sound;

CPhotonGun::CPhotonGun()
{
    SetDamage(25);
    m_cooldownTime = 2500.0f;
    m_windUpTime = 2000.0f;
}

void CPhotonGun::LoadSprites()
{
    LoadSpriteSet({{&s_flameSprite, "PhotonGunFlame"}, {&s_particleSprite, "BasicGunParticles"}});
}

void CPhotonGun::LoadSounds()
{
    LoadSoundOnce(s_sound, "s77.wav");
}

void CPhotonGun::ReleaseResources()
{
    ReleaseSpriteSet({&s_flameSprite, &s_particleSprite});
    s_sound.Release();
}
