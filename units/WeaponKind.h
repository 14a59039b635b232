#pragma once

#include <cstdint>

// The weapon kinds: the key of CreateWeapon, the answer of GetKind and the
// first field of a stored weapon.  1-7 are primaries, 8-13 secondaries,
// 14-18 items and 19-22 the enemies' own guns; the HUD shows a kind by its
// icon kind - 1.
namespace WeaponKind
{
constexpr int32_t BasicGun = 1;
constexpr int32_t PlasmaTurret = 2;
constexpr int32_t LaserTurret = 3;
constexpr int32_t ProtonCannon = 4;
constexpr int32_t SonicPulser = 5;
constexpr int32_t LaserCannon = 6;
constexpr int32_t GuidedLaser = 7;
constexpr int32_t MissilesPod = 8;
constexpr int32_t HeatSeekingMissilesPod = 9;
constexpr int32_t LaserGuidedMissiles = 10;
constexpr int32_t HeatSeekingNukesPod = 11;
constexpr int32_t TeslaCharger = 12;
constexpr int32_t FireBallsCannon = 13;
constexpr int32_t MissilesPackLauncher = 14;
constexpr int32_t MinesPackLauncher = 15;
constexpr int32_t NukeBombLauncher = 16;
constexpr int32_t LightningBall = 17;
constexpr int32_t ArmageddonWave = 18;
constexpr int32_t PhotonGun = 19;
constexpr int32_t PersonalMinesLauncher = 20;
constexpr int32_t LaserGun = 21;
constexpr int32_t FireWorksGun = 22;

constexpr int32_t First = BasicGun;
constexpr int32_t Last = FireWorksGun;
} // namespace WeaponKind
