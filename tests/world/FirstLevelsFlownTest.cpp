// The demo levels' fliers, and the first levels of the Underground and the
// Space worlds won by flying them: the ship steered by the mouse from its
// start to the hatch, along the hall with the hatch on its rope, and down
// over the vortex hole until the hole takes the hatch and the level ends.

#include "engine/app/VexorApplicationManager.h"
#include "tests/support/lib/TempFolder.h"
#include "tests/support/lib/WorldFixture.h"
#include "tools/ScratchGameFile.h"
#include "units/Flier.h"
#include "world/Hud.h"
#include "world/Level.h"
#include "world/PlayerShip.h"
#include "world/VortexHatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace
{
// The flier type ids of each world, by the level's theme (0 Egyptian,
// 1 Space, 2 Underground).
const std::set<int32_t> WorldFliers[3] = {{12, 13, 15}, {30, 31, 32, 33}, {41, 44, 45}};
const std::set<int32_t> AllFliers = {12, 13, 15, 30, 31, 32, 33, 41, 44, 45};

std::string DemoLevelPath(const std::string& name)
{
    const char* build = std::getenv("CRESTWING_BUILD_DIR");
    return std::string(build && *build ? build : "..") + "/game/Data/Levels/" + name;
}

// The file name of the level of the game's table at this index.
std::string LevelName(int index)
{
    const std::string path = CVexorApplicationManager::LevelFileName(index);
    return path.substr(path.find_last_of('\\') + 1);
}

// The distance from a point to the segment a-b.
float SegmentDistance(float px, float py, const CWaypoint& a, const CWaypoint& b)
{
    const float dx = b.m_x - a.m_x;
    const float dy = b.m_y - a.m_y;
    const float length = dx * dx + dy * dy;
    const float t = length > 0.0f ? std::clamp(((px - a.m_x) * dx + (py - a.m_y) * dy) / length, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - (a.m_x + t * dx), py - (a.m_y + t * dy));
}

TEST(DemoLevelFliers, EveryLevelButTheFirstHoldsEachFlierOfItsWorldOnOpenRoutesAwayFromTheStart)
{
    WorldFixture world;
    std::map<int, size_t> counts;
    for (int index = 1; CVexorApplicationManager::LevelFileName(index); ++index)
    {
        const std::string name = LevelName(index);
        SCOPED_TRACE(name);
        CLevel level;
        ScratchGameFile file(ReadWholeFile(DemoLevelPath(name)));
        ASSERT_TRUE(level.Load(file, world.PixelPack()));
        ASSERT_GE(level.m_theme, 0);
        ASSERT_LE(level.m_theme, 2);
        ASSERT_NE(level.m_pPlayer, nullptr);
        const float startX = level.m_pPlayer->m_x;
        const float startY = level.m_pPlayer->m_y;
        std::set<int32_t> types;
        for (CWorldObject* head : level.m_listHeads)
            for (CWorldObject* obj = head; obj; obj = obj->m_pNext)
            {
                if (!AllFliers.count(obj->GetTypeId()))
                    continue;
                SCOPED_TRACE(::testing::Message() << obj->GetName() << " at " << obj->m_x << ", " << obj->m_y);
                auto* flier = dynamic_cast<CFlier*>(obj);
                ASSERT_NE(flier, nullptr);
                EXPECT_TRUE(WorldFliers[level.m_theme].count(obj->GetTypeId())) << "a flier of another world";
                types.insert(obj->GetTypeId());
                ++counts[index];
                const CWaypoint* point = flier->m_patrolList.GetHead();
                ASSERT_NE(point, nullptr) << "no patrol route";
                EXPECT_FALSE(level.m_tileMap.IsSolidAt(int32_t(obj->m_x), int32_t(obj->m_y)));
                for (; point; point = point->m_next)
                {
                    EXPECT_FALSE(level.m_tileMap.IsSolidAt(int32_t(point->m_x), int32_t(point->m_y)))
                        << "route point " << point->m_x << ", " << point->m_y;
                    const CWaypoint& next = point->m_next ? *point->m_next : *flier->m_patrolList.GetHead();
                    EXPECT_GT(SegmentDistance(startX, startY, *point, next), 400.0f) << "a route near the start";
                }
            }
        EXPECT_EQ(types, WorldFliers[level.m_theme]) << "every flier of the world";
    }
    // More in the later levels of each world than in its first.
    EXPECT_GT(counts[8], counts[1]);
    EXPECT_GT(counts[15], counts[9]);
    EXPECT_GT(counts[22], counts[16]);
}

// A pilot's hand on the mouse: the pointer put where the ship should
// thrust, as far out as the thrust wanted (no thrust within 105 px, full
// from 245).  The pointer's motion keeps the mouse steering on.
class Pilot
{
public:
    explicit Pilot(WorldFixture& world) : m_world(world) {}

    CPlayerShip* Ship() { return dynamic_cast<CPlayerShip*>(m_world.Level().m_pPlayer); }

    // Steps of 10 ms towards (x, y) until done() holds or ms have passed;
    // false then.  The ship is slowed to a crawl as it nears the point.
    template <class Done>
    bool FlyTo(float x, float y, float ms, Done done)
    {
        for (float t = 0.0f; t < ms; t += 10.0f)
        {
            CPlayerShip* ship = Ship();
            if (!ship || m_world.Level().m_finished)
                return done();
            _Aim(*ship, x, y);
            m_world.Step();
            if (done())
                return true;
        }
        return false;
    }

private:
    void _Aim(CPlayerShip& ship, float x, float y)
    {
        // The wanted velocity, pixels per 5 ms, slower near the point; the
        // thrust holds it against the drag and makes up the difference.
        const float ex = x - ship.m_x;
        const float ey = y - ship.m_y;
        const float distance = std::hypot(ex, ey);
        const float speed = std::min(1.5f, distance * 0.012f);
        const float wantX = distance > 0.0f ? ex / distance * speed : 0.0f;
        const float wantY = distance > 0.0f ? ey / distance * speed : 0.0f;
        const float ax = wantX * 0.037f + (wantX - ship.m_velocityX) * 0.06f;
        const float ay = wantY * 0.037f + (wantY - ship.m_velocityY) * 0.06f;
        const float thrust = std::min(std::hypot(ax, ay), 0.07f);
        const float reach = thrust < 0.002f ? 0.0f : 105.0f + thrust / 0.0005f;
        const float angle = std::atan2(ax, ay);
        const CTileMap& map = m_world.Level().m_tileMap;
        CVexorApplicationManager& app = m_world.App();
        app.m_cursorX = static_cast<int32_t>(ship.m_x - float(map.m_cameraX) + std::sin(angle) * reach);
        app.m_cursorY = static_cast<int32_t>(ship.m_y - float(map.m_cameraY) + std::cos(angle) * reach);
        // The mouse counts as idle 3 s after its last motion.
        if (m_steps++ % 100 == 0)
            m_world.MoveMouse(1, 0);
    }

    WorldFixture& m_world;
    int m_steps = 0;
};

TEST(FirstLevelsFlown, TheHatchTowedIntoTheHoleWinsTheFirstUndergroundAndSpaceLevels)
{
    struct Case
    {
        const char* name;
        int32_t index;
    } cases[] = {{"Level8.KVL", 9}, {"Level15.KVL", 16}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WorldFixture world;
        world.Game().m_playerSettings.m_levelIndex = c.index;
        ASSERT_TRUE(world.LoadBytes(ReadWholeFile(DemoLevelPath(c.name))));
        // The HUD measures the pointer from the level's ship, as the loading
        // thread leaves it.
        world.Game().m_hud.m_pLevel = &world.Level();
        world.Start();
        world.EndFade();
        CLevel& level = world.Level();
        std::set<int32_t> types;
        for (CWorldObject* head : level.m_listHeads)
            for (CWorldObject* obj = head; obj; obj = obj->m_pNext)
                if (dynamic_cast<CFlier*>(obj))
                    types.insert(obj->GetTypeId());
        EXPECT_EQ(types, WorldFliers[level.m_theme]) << "the world's fliers are in the level";
        CVortexHatch* hatch = level.m_pHatch;
        ASSERT_NE(hatch, nullptr);
        CWorldObject* hole = nullptr;
        for (CWorldObject* head : level.m_listHeads)
            for (CWorldObject* obj = head; obj; obj = obj->m_pNext)
                if (obj->GetTypeId() == 19)
                    hole = obj;
        ASSERT_NE(hole, nullptr);
        const float holeX = hole->m_x;
        const float holeY = hole->m_y;

        Pilot pilot(world);
        CPlayerShip* ship = pilot.Ship();
        ASSERT_NE(ship, nullptr);
        // Firing all the way, at whatever comes ahead.
        world.PressButton(0);
        // Over the hatch until it hangs on the rope.
        ASSERT_TRUE(pilot.FlyTo(hatch->m_x, hatch->m_y - 60.0f, 10000.0f, [&] { return ship->m_pHatch != nullptr; }))
            << "the ship at " << ship->m_x << ", " << ship->m_y << " never picked the hatch up";
        // Along the hall, over the hole.
        ASSERT_TRUE(pilot.FlyTo(holeX, holeY - 200.0f, 30000.0f,
                                [&] { return std::fabs(ship->m_x - holeX) < 30.0f || level.m_finished; }))
            << "the ship at " << ship->m_x << ", " << ship->m_y << " did not reach the hole";
        EXPECT_TRUE(ship->m_pHatch || level.m_finished) << "the hatch came off the rope on the way";
        // Down, until the hole takes the hatch.
        ASSERT_TRUE(pilot.FlyTo(holeX, holeY - 70.0f, 20000.0f, [&] { return level.m_finished != 0; }))
            << "the hole did not take the hatch; the ship at " << ship->m_x << ", " << ship->m_y;
        world.ReleaseButton(0);
        EXPECT_GT(ship->m_hitPoints, 0) << "the ship lived through the level";
        // The fade out, then the statistics.
        for (int i = 0; i < 1000 && world.App().m_gameState == GameState::InGame; ++i)
            world.Step();
        EXPECT_EQ(world.App().m_gameState, GameState::Statistics);
    }
}
} // namespace
