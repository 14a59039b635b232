/*
 * Checks the factory that turns a type id into a world object, and the level's Spawn that puts
 * such an object into play. The factory tests hold a table of 63 types against what the factory
 * names, builds and reports: a built class must match its row, an unbuilt one must give null and a
 * trace with its name. They capture the debug output, because silence is part of what they check.
 * The Spawn tests replace the level's creator to look at what the level does with an object or
 * with null.
 */
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/world/WorldTestObjects.h"
#include "world/Level.h"
#include "world/WorldObject.h"
#include "world/WorldObjectFactory.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

namespace
{
// Not a real side: rows that carry it skip the side check, since the value depends on the launcher
// and not on the type.
constexpr int32_t Owner = -2; // the side of whoever launched it

// One expected type. The name is what the object reports and is no key: ids 12, 15 and 30 share
// one. The list is 0 or 2; with 2 an object lands among the explosions and debris.
struct TypeRow
{
    int32_t id;
    const char* className;
    const char* name;
    int32_t list;
    int32_t side;
    int32_t fullHitPoints;
    int32_t score;
    bool built; // set when the class is registered in the factory
};

// The type-id table of the game, kept here independently of the factory's.
const TypeRow Types[] = {
    {0, "CPlayerShip", "Player", 0, 0, 250, 0, true},
    {1, "CEgyptianPhotonTurret", "Egyptian Photon Turret", 0, 1, 12, 150, false},
    {2, "CEgyptianGate", "EgyptianGate", 0, 2, -1, 0, true},
    {3, "CEgyptianGateButton", "EgyptianGateButton", 0, 1, -1, 0, true},
    {4, "CEgyptianHummer", "EgyptianHummer", 0, 2, -1, 0, true},
    {5, "CItem", "Item Object", 0, 2, -1, 0, true},
    {6, "CEgyptianSwinger", "EgyptianSwinger", 0, 2, -1, 0, true},
    {7, "CEgyptianRocketLauncher", "Egyptian RocketLauncher", 0, 1, 12, 300, false},
    {8, "CEgyptianFlamer", "Egyptian Flamer", 0, 1, 12, 200, false},
    {9, "CStaticMine", "Static Mine", 0, 1, 10, 50, false},
    {10, "CFollowerMine", "Follower Mine", 0, 1, 10, 100, false},
    {11, "CExploderMine", "Exploder Mine", 0, 1, 10, 75, false},
    {12, "CEgyptianScanner", "Egyptian Scout Fighter", 0, 1, 8, 150, true},
    {13, "CEgyptianOrbiter", "E_Orbiter", 0, 1, 15, 300, true},
    {14, "CInfoBarTriggerObject", "InfoBarTriggerObject", 2, 2, -1, 0, true},
    {15, "CEgyptianFighter", "Egyptian Scout Fighter", 0, 1, 22, 400, true},
    {16, "CEgyptianJumper", "Egyptian Jumper", 0, 1, 25, 350, false},
    {17, "CGoliath", "Goliath", 0, 1, 30, 500, false},
    {18, "CArchanoid", "Archanoid", 0, 1, 22, 200, false},
    {19, "CVortexHole", "VortexHole", 0, 2, -1, 0, true},
    {20, "CVortexHatch", "VortexHatch", 0, 2, -1, 0, true},
    {21, "CEgyptianMonster", "Egyptian Monster", 0, 1, 1500, 3500, false},
    {22, "CEgyptianMonsterNet", "EgyptianMonsterNet", 0, 2, -1, 0, false},
    {23, "CSpaceRotatingCannon", "Space Rotating Cannon", 0, 1, 100, 400, false},
    {24, "CSpaceRocketLauncher", "Space RocketLauncher", 0, 1, 100, 300, false},
    {25, "CSpaceFlamer", "Space Flamer", 0, 1, 100, 400, false},
    {26, "CSpaceHummer", "SpaceHummer", 0, 2, -1, 0, true},
    {27, "CSpaceGate", "SpaceGate", 0, 2, -1, 0, true},
    {28, "CSpaceGateButton", "SpaceGateButton", 0, 1, -1, 0, true},
    {29, "CSpaceSwinger", "SpaceSwinger", 0, 2, -1, 0, true},
    {30, "CSpaceFighter", "Egyptian Scout Fighter", 0, 1, 50, 450, true},
    {31, "CSpaceScanner", "S_Scanner", 0, 1, 40, 600, true},
    {32, "CSpaceOrbiter", "S_Orbiter", 0, 1, 60, 500, true},
    {33, "CSpaceMinesShip", "S_MinesShip", 0, 1, 104, 500, true},
    {34, "CSpaceSecurityLaser", "Space Rotating Security Laser", 0, 1, 70, 350, false},
    {35, "CUndergroundHummer", "UndergroundHummer", 0, 2, -1, 0, true},
    {36, "CUndergroundSwinger", "UndergroundSwinger", 0, 2, -1, 0, true},
    {37, "CUndergroundGate", "UndergroundGate", 0, 2, -1, 0, true},
    {38, "CUndergroundGateButton", "UndergroundGateButton", 0, 1, -1, 0, true},
    {39, "CUndergroundFlamer", "Underground Flamer", 0, 1, 109, 350, false},
    {40, "CUndergroundRocketLauncher", "Underground RocketLauncher", 0, 1, 109, 500, false},
    {41, "CUndergroundFighter", "Un_Fighter", 0, 1, 33, 200, true},
    {42, "CUndergroundRotatingCannon", "Underground Rotating Cannon", 0, 1, 109, 450, false},
    {43, "CUndergroundFireBallThrower", "Underground FireBall thrower", 0, 1, 49, 400, false},
    {44, "CUndergroundOrbiter", "Un_Orbiter", 0, 1, 73, 450, true},
    {45, "CUndergroundScanner", "Un_Scanner", 0, 1, 22, 300, true},
    {46, "CUndergroundMonster", "Underground Monster", 0, 1, 2000, 4000, false},
    {47, "CSpaceMonster", "Space Monster", 0, 1, 3000, 5000, false},
    {48, "CRocket", "Rocket", 0, Owner, -1, 0, false},
    {49, "CHeatSeekingRocket", "HeatSeekingRocket", 0, Owner, -1, 0, false},
    {50, "CLaserGuidedRocket", "LaserGuidedRocket", 0, Owner, -1, 0, false},
    {51, "CHeatSeekingNukes", "HeatSeekingNukes", 0, Owner, -1, 0, false},
    {52, "CSmallExplosion", "Small Explosion", 2, 2, -1, 0, true},
    {53, "CMediumExplosion", "Medium Explosion", 2, 2, -1, 0, true},
    {54, "CHeavyExplosion", "Heavy Explosion", 2, 2, -1, 0, true},
    {55, "CNukeExplosion", "Nuke Explosion", 2, 2, -1, 0, true},
    {56, "CDebris", "Debris", 2, 2, -1, 0, true},
    {57, "CDetachedEffects", nullptr, 2, 2, 0, 0, false}, // the level's own, never made by id
    {58, "CScoreEarnedObject", "ScoreEarnedObject", 2, 2, -1, 0, true},
    {59, "CItemRocketPack", "ItemRocketPack", 0, Owner, -1, 0, false},
    {60, "CItemNukeBomb", "ItemNukeBomb", 0, Owner, -1, 0, false},
    {61, "CItemMinesPack", "ItemMinesPack", 0, Owner, -1, 0, false},
    {62, "CPersonalMines", "PersonalMines", 0, Owner, -1, 0, false},
};
// Ids 0 to 62, a row for each; a type added to the factory needs its row here and a new count.
static_assert(std::size(Types) == 63);

TEST(WorldObjectFactory, EveryTypeIdMakesItsClassOrSaysWhichClassIsMissing)
{
    DebugOutputCapture output;
    for (const TypeRow& row : Types)
    {
        SCOPED_TRACE(testing::Message() << "type " << row.id << " " << row.className);
        // Asked for unbuilt classes too: the names are complete even where no class is registered.
        EXPECT_STREQ(WorldObjectClassName(row.id), row.className);
        // 57 has a class name but is not built by id, and it makes no trace as an unbuilt row
        // does, so the next test covers it.
        if (row.id == 57)
            continue;
        // Clears the previous row's trace; otherwise the count of 1 below would fail at the second
        // unbuilt row.
        output.Clear();
        std::unique_ptr<CWorldObject> obj(CreateWorldObject(row.id));
        if (!row.built)
        {
            EXPECT_EQ(obj, nullptr);
            EXPECT_EQ(output.Count("GAME_TRACE -- FILE:'WorldObjectFactory'"), 1);
            EXPECT_TRUE(output.Contains("CreateWorldObject: no class for type id " + std::to_string(row.id) + " (" +
                                        row.className + ")"))
                << output.Text();
            continue;
        }
        // Ends the whole test on null, since the checks below dereference the object.
        ASSERT_NE(obj, nullptr);
        EXPECT_TRUE(output.Text().empty()) << output.Text();
        EXPECT_EQ(obj->GetTypeId(), row.id);
        EXPECT_EQ(obj->GetListIndex(), row.list);
        if (row.side != Owner)
        {
            EXPECT_EQ(obj->GetSide(), row.side);
        }
        EXPECT_EQ(obj->GetFullHitPoints(), row.fullHitPoints);
        EXPECT_EQ(obj->GetScoreValue(), row.score);
        EXPECT_STREQ(obj->GetName(), row.name);
        // The factory leaves the level unset; joining an object to a level is the level's part, as
        // the last Spawn test shows.
        EXPECT_EQ(obj->m_pLevel, nullptr);
    }
}

TEST(WorldObjectFactory, IdsOutsideTheTableAndTheEffectsHolderMakeNothingSilently)
{
    DebugOutputCapture output;
    // 63 is one past the last row, and the INT limits would index far outside a table if the range
    // were not checked; 57 is inside but has to stay silent.
    for (int32_t id : {57, -1, 63, INT_MIN, INT_MAX})
        EXPECT_EQ(CreateWorldObject(id), nullptr) << id;
    EXPECT_TRUE(output.Text().empty()) << output.Text();
    EXPECT_EQ(WorldObjectClassName(-1), nullptr);
    EXPECT_EQ(WorldObjectClassName(63), nullptr);
}

// Null from the creator must end the spawn before an object is placed or initialised. 53 is a
// class the factory can build, so the first null comes from the creator set here; 57 then gives
// nothing with no creator set.
TEST(LevelSpawn, AnIdThatMakesNoObjectSpawnsNothing)
{
    DebugOutputCapture output;
    CLevel level;
    level.m_creator = [](int32_t) -> CWorldObject* { return nullptr; };
    EXPECT_EQ(level.Spawn(53, 1.0f, 2.0f), nullptr);
    level.m_creator = nullptr;
    EXPECT_EQ(level.Spawn(57, 1.0f, 2.0f), nullptr);
    for (int32_t list = 0; list < 3; ++list)
        EXPECT_EQ(level.CountObjects(list), 0);
}

TEST(LevelSpawn, SpawnedObjectsGoToTheHeadOfTheirListWithTheirOnInitRun)
{
    CLevel level;
    // Puts type 53 into list 2 and other types into list 0, so the spawns below fill two lists.
    level.m_creator = [](int32_t typeId) -> CWorldObject* { return new TestObject(typeId, typeId == 53 ? 2 : 0); };
    TestObject* loaded = new TestObject(12);
    level.AddObject(loaded, false);
    auto* first = static_cast<TestObject*>(level.Spawn(53, 10.0f, 20.0f));
    auto* second = static_cast<TestObject*>(level.Spawn(53, 30.0f, 40.0f));
    auto* third = static_cast<TestObject*>(level.Spawn(9, 50.0f, 60.0f));
    ASSERT_NE(first, nullptr);
    // Newest first: the second spawn stands before the first, and in list 0 the third stands
    // before the object that was added directly.
    EXPECT_EQ(ListOf(level, 2), (std::vector<CWorldObject*>{second, first}));
    EXPECT_EQ(ListOf(level, 0), (std::vector<CWorldObject*>{third, loaded}));
    EXPECT_EQ(second->m_x, 30.0f);
    EXPECT_EQ(second->m_y, 40.0f);
    EXPECT_EQ(second->m_pLevel, &level);
    EXPECT_EQ(second->m_inits, 1);
    // Added with false, this object was not initialised; Spawn ran OnInit once on its own.
    EXPECT_EQ(loaded->m_inits, 0);
}
} // namespace
