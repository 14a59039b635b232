/*
 * Loads and releases the sprites and sounds that the weapon classes share among their instances.
 * The three weapon-wide functions call each class in turn, while the small helpers do the work on
 * single sets and sounds. The loading helpers skip what is already loaded, so repeating a pass
 * costs little, and the release pass names every class that appears in either loading pass.
 */
#include "units/WeaponResources.h"

#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "units/ArmageddonWave.h"
#include "units/BasicGun.h"
#include "units/FireBallsCannon.h"
#include "units/FireWorksGun.h"
#include "units/GuidedLaser.h"
#include "units/LaserCannon.h"
#include "units/LaserGuidedMissiles.h"
#include "units/LaserGun.h"
#include "units/LaserTurret.h"
#include "units/LightningBall.h"
#include "units/MinesPackLauncher.h"
#include "units/PersonalMinesLauncher.h"
#include "units/PhotonGun.h"
#include "units/PlasmaTurret.h"
#include "units/ProtonCannon.h"
#include "units/SonicPulser.h"
#include "units/TeslaCharger.h"

void LoadSpriteSet(std::initializer_list<NamedSprite> sprites)
{
    // The first sprite's frames stand for the whole set, so the order matters: once it is loaded,
    // the later entries are not looked at. The size is tested first because an empty list has no
    // first entry to read.
    if (sprites.size() == 0 || sprites.begin()->sprite->m_pFirstFrame)
        return;
    for (const NamedSprite& named : sprites)
        named.sprite->Load(named.name);
}

void LoadSoundOnce(CKSVAudioBuffer& sound, const char* name)
{
    // A load that leaves the name at 0 is tried again on the next call.
    if (sound.m_bufferName == 0)
        sound.Load(name);
}

void ReleaseSpriteSet(std::initializer_list<CKVSprite*> sprites)
{
    for (CKVSprite* sprite : sprites)
        sprite->Release();
}

void LoadWeaponSprites()
{
    CBasicGun::LoadSprites();
    CPlasmaTurret::LoadSprites();
    CLaserTurret::LoadSprites();
    CProtonCannon::LoadSprites();
    CSonicPulser::LoadSprites();
    CLaserCannon::LoadSprites();
    CGuidedLaser::LoadSprites();
    CLaserGuidedMissiles::LoadSprites();
    CTeslaCharger::LoadSprites();
    CFireBallsCannon::LoadSprites();
    CLightningBall::LoadSprites();
    CArmageddonWave::LoadSprites();
    CPhotonGun::LoadSprites();
    CLaserGun::LoadSprites();
    // The fireworks gun's set, which no class loader of its own loads.
    LoadSpriteSet({{&CFireWorksGun::s_ballSprite, "FireWorksBall"},
                   {&CFireWorksGun::s_particleSprite, "BasicGunParticles"},
                   {&CFireWorksGun::s_starSprite, "FireWorkStar"}});
}

// The classes differ from the sprite pass: the two mine launchers appear here alone, while the
// laser-guided missiles and the laser gun have sprites but no sound call.
void LoadWeaponSounds()
{
    CBasicGun::LoadSounds();
    CPlasmaTurret::LoadSounds();
    CLaserTurret::LoadSounds();
    CProtonCannon::LoadSounds();
    CSonicPulser::LoadSounds();
    CLaserCannon::LoadSounds();
    CGuidedLaser::LoadSounds();
    CFireBallsCannon::LoadSounds();
    CTeslaCharger::LoadSounds();
    CArmageddonWave::LoadSounds();
    CMinesPackLauncher::LoadSounds();
    CLightningBall::LoadSounds();
    CPhotonGun::LoadSounds();
    CPersonalMinesLauncher::LoadSounds();
}

void ReleaseWeaponResources()
{
    CBasicGun::ReleaseResources();
    CPlasmaTurret::ReleaseResources();
    CLaserTurret::ReleaseResources();
    CProtonCannon::ReleaseResources();
    CSonicPulser::ReleaseResources();
    CLaserCannon::ReleaseResources();
    CGuidedLaser::ReleaseResources();
    CLaserGuidedMissiles::ReleaseResources();
    CTeslaCharger::ReleaseResources();
    CFireBallsCannon::ReleaseResources();
    CMinesPackLauncher::ReleaseResources();
    CLightningBall::ReleaseResources();
    CArmageddonWave::ReleaseResources();
    CPhotonGun::ReleaseResources();
    CPersonalMinesLauncher::ReleaseResources();
    CLaserGun::ReleaseResources();
    // These must stay the same three sprites that LoadWeaponSprites loads directly, as no class
    // call above covers them.
    ReleaseSpriteSet({&CFireWorksGun::s_ballSprite, &CFireWorksGun::s_particleSprite, &CFireWorksGun::s_starSprite});
}
