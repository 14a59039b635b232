/*
 * Gives the personal-mines launcher its damage and cooldown, leaving ammunition at the base's
 * value, and manages its shared sound.
 */
#include "units/PersonalMinesLauncher.h"

#include "units/WeaponResources.h"

CKSVAudioBuffer CPersonalMinesLauncher::s_sound;

CPersonalMinesLauncher::CPersonalMinesLauncher()
{
    SetDamage(52);
    m_cooldownTime = 500.0f;
}

void CPersonalMinesLauncher::LoadSounds()
{
    LoadSoundOnce(s_sound, "ZR2072.WAV");
}

void CPersonalMinesLauncher::ReleaseResources()
{
    s_sound.Release();
}
