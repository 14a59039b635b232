/*
 * Gives the mines pack its starting damage, ammunition and cooldown, and loads and releases its
 * shared sound.
 */
#include "units/MinesPackLauncher.h"

#include "units/WeaponResources.h"

CKSVAudioBuffer CMinesPackLauncher::s_sound;

CMinesPackLauncher::CMinesPackLauncher()
{
    SetDamage(0);
    m_ammunition = 0;
    m_cooldownTime = 500.0f;
}

void CMinesPackLauncher::LoadSounds()
{
    LoadSoundOnce(s_sound, "ZR2072.WAV");
}

void CMinesPackLauncher::ReleaseResources()
{
    s_sound.Release();
}
