/*
 * Turns the type id stored in a level into a new object, using one table whose row number is the
 * id. CreateWorldObject checks the id, calls the row's creator and then resets the object; placing
 * it, loading it and calling OnInit are left to the caller. WorldObjectClassName reads the same
 * table, so it also names classes that have no creator. The table is constant and the functions
 * keep no state between calls.
 */
#include "world/WorldObjectFactory.h"

#include "engine/app/GameTrace.h"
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
#include "units/UndergroundFighter.h"
#include "units/UndergroundOrbiter.h"
#include "units/UndergroundScanner.h"
#include "world/EgyptianGate.h"
#include "world/EgyptianGateButton.h"
#include "world/EgyptianHummer.h"
#include "world/EgyptianSwinger.h"
#include "world/InfoBarTriggerObject.h"
#include "world/Item.h"
#include "world/PlayerShip.h"
#include "world/ScoreEarnedObject.h"
#include "world/SpaceGate.h"
#include "world/SpaceGateButton.h"
#include "world/SpaceHummer.h"
#include "world/SpaceSwinger.h"
#include "world/UndergroundGate.h"
#include "world/UndergroundGateButton.h"
#include "world/UndergroundHummer.h"
#include "world/UndergroundSwinger.h"
#include "world/VortexHatch.h"
#include "world/VortexHole.h"
#include "world/WorldObject.h"

namespace
{
// One row of the table. Registering a class means including its header and replacing the null with
// its Make; the row must stay where it is, because files store its number and the death burst in
// WorldObject.cpp uses ids 5, 52, 53, 56 and 58 directly.
struct WorldObjectClass
{
    const char* className;
    // Null until the class is registered here ({"CItem", &Make<CItem>}).
    CWorldObject* (*create)();
};

// Gives every class a creator with the same signature, so its address fits the table. T must
// derive from CWorldObject, have a default constructor and implement all pure virtual operations,
// or its row won't compile.
template <class T>
CWorldObject* Make()
{
    return new T();
}

// Both functions check ids against this count. Adding a row without raising it fails to compile,
// while raising it without a row leaves a last entry with a null name and no creator.
constexpr int32_t TypeCount = 63;
// The effects holder: a member of the level, never made by type id.
constexpr int32_t EffectsHolderType = 57;

// Row i is type id i, the first field of every object record of a level
// file or a saved level.
const WorldObjectClass Classes[TypeCount] = {
    {"CPlayerShip", &Make<CPlayerShip>}, // 0
    {"CEgyptianPhotonTurret", nullptr}, // 1
    {"CEgyptianGate", &Make<CEgyptianGate>}, // 2
    {"CEgyptianGateButton", &Make<CEgyptianGateButton>}, // 3
    {"CEgyptianHummer", &Make<CEgyptianHummer>}, // 4
    {"CItem", &Make<CItem>}, // 5
    {"CEgyptianSwinger", &Make<CEgyptianSwinger>}, // 6
    {"CEgyptianRocketLauncher", nullptr}, // 7
    {"CEgyptianFlamer", nullptr}, // 8
    {"CStaticMine", nullptr}, // 9
    {"CFollowerMine", nullptr}, // 10
    {"CExploderMine", nullptr}, // 11
    {"CEgyptianScanner", &Make<CEgyptianScanner>}, // 12
    {"CEgyptianOrbiter", &Make<CEgyptianOrbiter>}, // 13
    {"CInfoBarTriggerObject", &Make<CInfoBarTriggerObject>}, // 14
    {"CEgyptianFighter", &Make<CEgyptianFighter>}, // 15
    {"CEgyptianJumper", nullptr}, // 16
    {"CGoliath", nullptr}, // 17
    {"CArchanoid", nullptr}, // 18
    {"CVortexHole", &Make<CVortexHole>}, // 19
    {"CVortexHatch", &Make<CVortexHatch>}, // 20
    {"CEgyptianMonster", nullptr}, // 21
    {"CEgyptianMonsterNet", nullptr}, // 22
    {"CSpaceRotatingCannon", nullptr}, // 23
    {"CSpaceRocketLauncher", nullptr}, // 24
    {"CSpaceFlamer", nullptr}, // 25
    {"CSpaceHummer", &Make<CSpaceHummer>}, // 26
    {"CSpaceGate", &Make<CSpaceGate>}, // 27
    {"CSpaceGateButton", &Make<CSpaceGateButton>}, // 28
    {"CSpaceSwinger", &Make<CSpaceSwinger>}, // 29
    {"CSpaceFighter", &Make<CSpaceFighter>}, // 30
    {"CSpaceScanner", &Make<CSpaceScanner>}, // 31
    {"CSpaceOrbiter", &Make<CSpaceOrbiter>}, // 32
    {"CSpaceMinesShip", &Make<CSpaceMinesShip>}, // 33
    {"CSpaceSecurityLaser", nullptr}, // 34
    {"CUndergroundHummer", &Make<CUndergroundHummer>}, // 35
    {"CUndergroundSwinger", &Make<CUndergroundSwinger>}, // 36
    {"CUndergroundGate", &Make<CUndergroundGate>}, // 37
    {"CUndergroundGateButton", &Make<CUndergroundGateButton>}, // 38
    {"CUndergroundFlamer", nullptr}, // 39
    {"CUndergroundRocketLauncher", nullptr}, // 40
    {"CUndergroundFighter", &Make<CUndergroundFighter>}, // 41
    {"CUndergroundRotatingCannon", nullptr}, // 42
    {"CUndergroundFireBallThrower", nullptr}, // 43
    {"CUndergroundOrbiter", &Make<CUndergroundOrbiter>}, // 44
    {"CUndergroundScanner", &Make<CUndergroundScanner>}, // 45
    {"CUndergroundMonster", nullptr}, // 46
    {"CSpaceMonster", nullptr}, // 47
    {"CRocket", nullptr}, // 48
    {"CHeatSeekingRocket", nullptr}, // 49
    {"CLaserGuidedRocket", nullptr}, // 50
    {"CHeatSeekingNukes", nullptr}, // 51
    {"CSmallExplosion", &Make<CSmallExplosion>}, // 52
    {"CMediumExplosion", &Make<CMediumExplosion>}, // 53
    {"CHeavyExplosion", &Make<CHeavyExplosion>}, // 54
    {"CNukeExplosion", &Make<CNukeExplosion>}, // 55
    {"CDebris", &Make<CDebris>}, // 56
    {"CDetachedEffects", nullptr}, // 57
    {"CScoreEarnedObject", &Make<CScoreEarnedObject>}, // 58
    {"CItemRocketPack", nullptr}, // 59
    {"CItemNukeBomb", nullptr}, // 60
    {"CItemMinesPack", nullptr}, // 61
    {"CPersonalMines", nullptr}, // 62
};
} // namespace

CWorldObject* CreateWorldObject(int32_t typeId)
{
    // The range is tested before the table is indexed, since an id may come straight from a file.
    // The effects holder is refused here silently; without this test its empty creator would lead
    // to the trace below.
    if (typeId < 0 || typeId >= TypeCount || typeId == EffectsHolderType)
        return nullptr;
    const WorldObjectClass& row = Classes[typeId];
    // An unregistered class yields null like a bad id, but the trace names it, for example id 9 as
    // CStaticMine. Callers have to handle null in both cases.
    if (!row.create)
    {
        GameTrace("WorldObjectFactory", __LINE__, "CreateWorldObject: no class for type id %d (%s)", typeId,
                  row.className);
        return nullptr;
    }
    CWorldObject* obj = row.create();
    // The base constructor can only run the base Reset, because the derived part doesn't exist
    // yet. This call on the finished object reaches the class's own version, such as the one in
    // CVortexHole that also sets m_closed to 0.
    obj->Reset();
    return obj;
}

// Names id 57 and the unregistered classes too, so a name doesn't mean that CreateWorldObject can
// make the object. The text is a string literal: it lasts as long as the program and must not be
// freed.
const char* WorldObjectClassName(int32_t typeId)
{
    if (typeId < 0 || typeId >= TypeCount)
        return nullptr;
    return Classes[typeId].className;
}
