/*
 * Turns a kind number into a new weapon object through one switch, handing every class back as its
 * CWeapon base. The base's virtual destructor lets the holder of that pointer delete it without
 * knowing the class. Until it is attached, the base Update returns at once, so the weapon stays
 * idle.
 */
#include "units/WeaponFactory.h"

#include "units/ArmageddonWave.h"
#include "units/BasicGun.h"
#include "units/FireBallsCannon.h"
#include "units/FireWorksGun.h"
#include "units/GuidedLaser.h"
#include "units/HeatSeekingMissilesPod.h"
#include "units/HeatSeekingNukesPod.h"
#include "units/LaserCannon.h"
#include "units/LaserGuidedMissiles.h"
#include "units/LaserGun.h"
#include "units/LaserTurret.h"
#include "units/LightningBall.h"
#include "units/MinesPackLauncher.h"
#include "units/MissilesPackLauncher.h"
#include "units/MissilesPod.h"
#include "units/NukeBombLauncher.h"
#include "units/PersonalMinesLauncher.h"
#include "units/PhotonGun.h"
#include "units/PlasmaTurret.h"
#include "units/ProtonCannon.h"
#include "units/SonicPulser.h"
#include "units/TeslaCharger.h"
#include "units/WeaponKind.h"

#include <new>

// A new kind needs its constant in WeaponKind, with Last moved to cover it, and a case here;
// without the case its number yields null.
CWeapon* CreateWeapon(int32_t kind)
{
    switch (kind)
    {
    // With nothrow a failed allocation gives null instead of an exception, the same answer as for
    // an unknown kind, so one null test by the caller covers both.
    case WeaponKind::BasicGun: return new (std::nothrow) CBasicGun();
    case WeaponKind::PlasmaTurret: return new (std::nothrow) CPlasmaTurret();
    case WeaponKind::LaserTurret: return new (std::nothrow) CLaserTurret();
    case WeaponKind::ProtonCannon: return new (std::nothrow) CProtonCannon();
    case WeaponKind::SonicPulser: return new (std::nothrow) CSonicPulser();
    case WeaponKind::LaserCannon: return new (std::nothrow) CLaserCannon();
    case WeaponKind::GuidedLaser: return new (std::nothrow) CGuidedLaser();
    case WeaponKind::MissilesPod: return new (std::nothrow) CMissilesPod();
    case WeaponKind::HeatSeekingMissilesPod: return new (std::nothrow) CHeatSeekingMissilesPod();
    case WeaponKind::LaserGuidedMissiles: return new (std::nothrow) CLaserGuidedMissiles();
    case WeaponKind::HeatSeekingNukesPod: return new (std::nothrow) CHeatSeekingNukesPod();
    case WeaponKind::TeslaCharger: return new (std::nothrow) CTeslaCharger();
    case WeaponKind::FireBallsCannon: return new (std::nothrow) CFireBallsCannon();
    case WeaponKind::MissilesPackLauncher: return new (std::nothrow) CMissilesPackLauncher();
    case WeaponKind::MinesPackLauncher: return new (std::nothrow) CMinesPackLauncher();
    case WeaponKind::NukeBombLauncher: return new (std::nothrow) CNukeBombLauncher();
    case WeaponKind::LightningBall: return new (std::nothrow) CLightningBall();
    case WeaponKind::ArmageddonWave: return new (std::nothrow) CArmageddonWave();
    case WeaponKind::PhotonGun: return new (std::nothrow) CPhotonGun();
    case WeaponKind::PersonalMinesLauncher: return new (std::nothrow) CPersonalMinesLauncher();
    case WeaponKind::LaserGun: return new (std::nothrow) CLaserGun();
    case WeaponKind::FireWorksGun: return new (std::nothrow) CFireWorksGun();
    // Takes 0, negative numbers and anything above 22, so a kind read from stored data needs no
    // range check before the call.
    default: return nullptr;
    }
}
