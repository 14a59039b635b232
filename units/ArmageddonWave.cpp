/*
 * Keeps the wave's constructor values and its sprite and sound, which are static: one load serves
 * all instances, and one ReleaseResources call takes them away from all.
 */
#include "units/ArmageddonWave.h"

#include "units/WeaponResources.h"

CKVSprite CArmageddonWave::s_waveSprite;
CKSVAudioBuffer CArmageddonWave::s_sound;

CArmageddonWave::CArmageddonWave()
{
    SetDamage(10); // not used: the wave destroys what it reaches
    m_ammunition = 0;
    m_cooldownTime = 4000.0f;
}

void CArmageddonWave::LoadSprites()
{
    LoadSpriteSet({{&s_waveSprite, "ArmageddonWave"}});
}

void CArmageddonWave::LoadSounds()
{
    LoadSoundOnce(s_sound, "ERUPT.WAV");
}

void CArmageddonWave::ReleaseResources()
{
    ReleaseSpriteSet({&s_waveSprite});
    s_sound.Release();
}
