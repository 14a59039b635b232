/*
 * Holds the tables of functions that load and release the object classes' sprites and sounds,
 * grouped into those for each level, those for one of three themes and those for the weapons.
 * ClassResourcesOf hands out one group's table; CLevel walks the shared one, the theme's and the
 * weapons' in that order, separately for sprites, sounds and release. A row gives the class name,
 * the sprite loader, the sound loader or null, and the release function. The tables are filled at
 * program start, so static initialisers in other files must not ask for them.
 */
#include "world/LevelResources.h"

#include "units/Debris.h"
#include "units/EgyptianFighter.h"
#include "units/EgyptianOrbiter.h"
#include "units/EgyptianScanner.h"
#include "units/HeavyExplosion.h"
#include "units/MediumExplosion.h"
#include "units/NukeExplosion.h"
#include "units/SmallExplosion.h"
#include "units/SpaceFighter.h"
#include "units/SpaceMinesShip.h"
#include "units/SpaceOrbiter.h"
#include "units/SpaceScanner.h"
#include "units/SplinterEffect.h"
#include "units/UndergroundFighter.h"
#include "units/UndergroundOrbiter.h"
#include "units/UndergroundScanner.h"
#include "units/WeaponResources.h"
#include "world/EgyptianGate.h"
#include "world/EgyptianHummer.h"
#include "world/EgyptianSwinger.h"
#include "world/Item.h"
#include "world/ParticleEmitter.h"
#include "world/PlayerShip.h"
#include "world/SpaceGate.h"
#include "world/SpaceHummer.h"
#include "world/SpaceSwinger.h"
#include "world/UndergroundGate.h"
#include "world/UndergroundHummer.h"
#include "world/UndergroundSwinger.h"
#include "world/VortexHatch.h"
#include "world/VortexHole.h"

namespace
{
// Each class adds its row when it is built.  The classes of every theme
// load in this order: the player ship, items, hatch, hole, mines, personal
// mines, Goliath, Archanoid, rockets and packs, explosions, debris,
// splinters, and last the shared particle sprite.
const std::vector<ClassResources> EveryTheme = {
    {"CPlayerShip", &CPlayerShip::LoadSprites, &CPlayerShip::LoadSounds, &CPlayerShip::ReleaseResources},
    {"CItem", &CItem::LoadSprites, &CItem::LoadSounds, &CItem::ReleaseResources},
    {"CVortexHatch", &CVortexHatch::LoadSprites, &CVortexHatch::LoadSounds, &CVortexHatch::ReleaseResources},
    {"CVortexHole", &CVortexHole::LoadSprites, &CVortexHole::LoadSounds, &CVortexHole::ReleaseResources},
    {"CSmallExplosion", &CSmallExplosion::LoadSprites, &CSmallExplosion::LoadSounds,
     &CSmallExplosion::ReleaseResources},
    {"CMediumExplosion", &CMediumExplosion::LoadSprites, &CMediumExplosion::LoadSounds,
     &CMediumExplosion::ReleaseResources},
    {"CHeavyExplosion", &CHeavyExplosion::LoadSprites, &CHeavyExplosion::LoadSounds,
     &CHeavyExplosion::ReleaseResources},
    {"CNukeExplosion", &CNukeExplosion::LoadSprites, &CNukeExplosion::LoadSounds, &CNukeExplosion::ReleaseResources},
    {"CDebris", &CDebris::LoadSprites, nullptr, &CDebris::ReleaseResources},
    {"CSplinterEffect", &CSplinterEffect::LoadSprites, &CSplinterEffect::LoadSounds,
     &CSplinterEffect::ReleaseResources},
    {"CParticleEmitter", &CParticleEmitter::LoadSprites, nullptr, &CParticleEmitter::ReleaseResources},
};
// A world's gate row loads the gates' and buttons' sounds too; its buttons
// draw from the gate's sheet.
const std::vector<ClassResources> Egyptian = {
    {"CEgyptianScanner", &CEgyptianScanner::LoadSprites, nullptr, &CEgyptianScanner::ReleaseResources},
    {"CEgyptianOrbiter", &CEgyptianOrbiter::LoadSprites, nullptr, &CEgyptianOrbiter::ReleaseResources},
    {"CEgyptianFighter", &CEgyptianFighter::LoadSprites, nullptr, &CEgyptianFighter::ReleaseResources},
    {"CEgyptianGate", &CEgyptianGate::LoadSprites, &CGate::LoadSounds, &CEgyptianGate::ReleaseResources},
    {"CEgyptianHummer", &CEgyptianHummer::LoadSprites, &CHummer::LoadSounds, &CEgyptianHummer::ReleaseResources},
    {"CEgyptianSwinger", &CEgyptianSwinger::LoadSprites, &CSwinger::LoadSounds, &CEgyptianSwinger::ReleaseResources},
};
// Theme 1 has seven rows, one more than the other two themes, because of the mines ship. Three of
// them load sounds; with nine in the shared table and one for the weapons, the sound pass of this
// theme makes 13 calls.
const std::vector<ClassResources> Space = {
    {"CSpaceFighter", &CSpaceFighter::LoadSprites, nullptr, &CSpaceFighter::ReleaseResources},
    {"CSpaceScanner", &CSpaceScanner::LoadSprites, nullptr, &CSpaceScanner::ReleaseResources},
    {"CSpaceOrbiter", &CSpaceOrbiter::LoadSprites, nullptr, &CSpaceOrbiter::ReleaseResources},
    {"CSpaceMinesShip", &CSpaceMinesShip::LoadSprites, nullptr, &CSpaceMinesShip::ReleaseResources},
    {"CSpaceHummer", &CSpaceHummer::LoadSprites, &CHummer::LoadSounds, &CSpaceHummer::ReleaseResources},
    {"CSpaceGate", &CSpaceGate::LoadSprites, &CGate::LoadSounds, &CSpaceGate::ReleaseResources},
    {"CSpaceSwinger", &CSpaceSwinger::LoadSprites, &CSwinger::LoadSounds, &CSpaceSwinger::ReleaseResources},
};
// The null of the fighter, orbiter and scanner leaves them out of the sound pass alone; their
// sprites are still loaded and released.
const std::vector<ClassResources> Underground = {
    {"CUndergroundFighter", &CUndergroundFighter::LoadSprites, nullptr, &CUndergroundFighter::ReleaseResources},
    {"CUndergroundOrbiter", &CUndergroundOrbiter::LoadSprites, nullptr, &CUndergroundOrbiter::ReleaseResources},
    {"CUndergroundScanner", &CUndergroundScanner::LoadSprites, nullptr, &CUndergroundScanner::ReleaseResources},
    {"CUndergroundHummer", &CUndergroundHummer::LoadSprites, &CHummer::LoadSounds,
     &CUndergroundHummer::ReleaseResources},
    {"CUndergroundSwinger", &CUndergroundSwinger::LoadSprites, &CSwinger::LoadSounds,
     &CUndergroundSwinger::ReleaseResources},
    {"CUndergroundGate", &CUndergroundGate::LoadSprites, &CGate::LoadSounds, &CUndergroundGate::ReleaseResources},
};
// Free functions fit the same pointers as static methods. As a group of its own this row is
// handled after the theme's classes, in loading and in release alike.
const std::vector<ClassResources> Weapons = {
    {"CWeapon", &LoadWeaponSprites, &LoadWeaponSounds, &ReleaseWeaponResources},
};
// A named empty table, so that an unknown group still gives a valid reference and the caller can
// loop over it without a test.
const std::vector<ClassResources> None = {};
} // namespace

// The reference is to a table that lasts until the program ends, so nothing is copied. AllThemes
// and AllWeapons share the switch with themes 0 to 2 and must have values different from theirs.
const std::vector<ClassResources>& ClassResourcesOf(int32_t themeGroup)
{
    switch (themeGroup)
    {
    case AllThemes: return EveryTheme;
    case AllWeapons: return Weapons;
    case 0: return Egyptian;
    case 1: return Space;
    case 2: return Underground;
    // With a theme outside the cases above, a level gets the shared and weapon rows and no theme
    // classes.
    default: return None;
    }
}
