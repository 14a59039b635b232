// The demo levels' furniture: a hatch and a hole the ship can reach in
// every level, each world's gate with its buttons, swingers and crushers,
// and the levels' messages.

#include "engine/app/VexorApplicationManager.h"
#include "tests/support/lib/TempFolder.h"
#include "tests/support/lib/WorldFixture.h"
#include "tools/ScratchGameFile.h"
#include "world/GateButton.h"
#include "world/InfoBarTriggerObject.h"
#include "world/Level.h"
#include "world/PlayerShip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace
{
// The world's gate, button, crusher and swinger type ids.
struct WorldTypes
{
    // The table is indexed by the level's theme, and its rows follow this order: theme 0 has gate
    // 2, button 3, crusher 4 and swinger 6.
    int32_t gate, button, crusher, swinger;
} const Worlds[3] = {{2, 3, 4, 6}, {27, 28, 26, 29}, {37, 38, 35, 36}};

// Points 16 px apart where the ship's circle (radius 25) is clear of the
// tiles, flooded from the ship's start; closed gates are not walls here.
class Reach
{
public:
    // The whole flood runs here, breadth first from the start; Near and Any then just read the
    // result. The map is held by reference and has to outlive this object.
    explicit Reach(CTileMap& map, float fromX, float fromY) : m_map(map)
    {
        // Four grid points to a 64 px cell in each direction: a map 40 cells wide gives 40 * 64 /
        // 16 = 160 columns.
        const int32_t width = map.m_width * 64 / Step;
        const int32_t height = map.m_height * 64 / Step;
        m_reached.assign(size_t(width) * height, false);
        std::deque<std::pair<int32_t, int32_t>> open;
        const auto visit = [&](int32_t gx, int32_t gy) {
            // The bounds come first, because the index into m_reached is valid only inside the
            // grid. The tile probes come last, after the cheap tests.
            if (gx < 0 || gy < 0 || gx >= width || gy >= height || m_reached[size_t(gy) * width + gx] ||
                !_Clear(gx * Step, gy * Step))
                return;
            // Marked when queued, not when taken out, so a point reached from several neighbours
            // enters the queue once and the flood ends.
            m_reached[size_t(gy) * width + gx] = true;
            open.emplace_back(gx, gy);
        };
        // The division rounds the start down to a grid point: x = 1000 gives column 62, which is
        // 992 px. If the ship's circle is not clear there, nothing is queued and no point is
        // reached.
        visit(static_cast<int32_t>(fromX) / Step, static_cast<int32_t>(fromY) / Step);
        while (!open.empty())
        {
            // The pair is copied out before pop_front destroys the element.
            auto [gx, gy] = open.front();
            open.pop_front();
            visit(gx + 1, gy);
            visit(gx - 1, gy);
            visit(gx, gy + 1);
            visit(gx, gy - 1);
        }
        m_width = width;
    }
    // Some reached point lies within the distance.
    bool Near(float x, float y, float distance) const
    {
        // An index is turned back into a column and a row: with 160 columns, 325 is column 5 of
        // row 2, the point (80, 32).
        for (size_t i = 0; i < m_reached.size(); ++i)
            if (m_reached[i] && std::hypot(float(int32_t(i % m_width) * Step) - x,
                                           float(int32_t(i / m_width) * Step) - y) < distance)
                return true;
        return false;
    }
    bool Any() const
    {
        // False means that the flood never got off its starting point.
        for (bool reached : m_reached)
            if (reached)
                return true;
        return false;
    }

private:
    static constexpr int32_t Step = 16;
    bool _Clear(int32_t x, int32_t y) const
    {
        // The centre and four points on the rim stand for the whole circle.
        const int32_t around[][2] = {{0, 0}, {-25, 0}, {25, 0}, {0, -25}, {0, 25}};
        for (const auto& d : around)
            if (m_map.IsSolidAt(x + d[0], y + d[1]))
                return false;
        return true;
    }
    CTileMap& m_map;
    std::vector<bool> m_reached;
    int32_t m_width = 0;
};

TEST(DemoLevelFurniture, EveryLevelHoldsItsHatchHoleGateButtonsSwingerAndCrusherWithinReach)
{
    WorldFixture world;
    world.App().m_settings.SetLayers(true, false);
    // With the variable unset or empty, the levels are looked for from the parent of the working
    // directory.
    const char* build = std::getenv("CRESTWING_BUILD_DIR");
    const std::string folder = std::string(build && *build ? build : "..") + "/game/Data/Levels/";
    // The table of levels ends with a null name, which ends the loop.
    for (int index = 0; CVexorApplicationManager::LevelFileName(index); ++index)
    {
        std::string path = CVexorApplicationManager::LevelFileName(index);
        // The table's paths use backslashes, so the bare name is cut out and put behind the test's
        // own folder. Without a backslash, npos + 1 wraps to 0 and the whole string is kept.
        const std::string name = path.substr(path.find_last_of('\\') + 1);
        path = folder + name;
        SCOPED_TRACE(name);
        CLevel level;
        ScratchGameFile file(ReadWholeFile(path));
        ASSERT_TRUE(level.Load(file, world.PixelPack()));
        // These two are fatal because the theme indexes Worlds just below.
        ASSERT_GE(level.m_theme, 0);
        ASSERT_LE(level.m_theme, 2);
        const WorldTypes& types = Worlds[level.m_theme];
        // Looking up a type the level lacks creates an empty list, so a missing object shows as a
        // size of 0. The fatal size checks have to come before the [0] accesses.
        std::map<int32_t, std::vector<CWorldObject*>> byType;
        for (CWorldObject* head : level.m_listHeads)
            for (CWorldObject* obj = head; obj; obj = obj->m_pNext)
                byType[obj->GetTypeId()].push_back(obj);
        ASSERT_EQ(byType[20].size(), 1u) << "one hatch";
        ASSERT_EQ(byType[19].size(), 1u) << "one hole";
        ASSERT_EQ(byType[types.gate].size(), 1u);
        // The gate's name and the buttons' action name have to be the same text, as that is what
        // ties them together.
        EXPECT_STREQ(byType[types.gate][0]->m_name.CStr(), "G1");
        ASSERT_EQ(byType[types.button].size(), 2u);
        for (CWorldObject* button : byType[types.button])
            EXPECT_STREQ(button->m_actionName.CStr(), "G1");
        EXPECT_GE(byType[types.swinger].size(), 1u);
        EXPECT_GE(byType[types.crusher].size(), 1u);

        CWorldObject* hatch = byType[20][0];
        CWorldObject* hole = byType[19][0];
        EXPECT_GT(std::hypot(hatch->m_x - hole->m_x, hatch->m_y - hole->m_y), 1000.0f);
        // The hatch lands within a few pixels of its place; the hole sits
        // on its floor.
        EXPECT_TRUE(level.m_tileMap.IsSolidAt(int32_t(hatch->m_x), int32_t(hatch->m_y) + 24));
        EXPECT_FALSE(level.m_tileMap.IsSolidAt(int32_t(hatch->m_x), int32_t(hatch->m_y)));
        EXPECT_TRUE(level.m_tileMap.IsSolidAt(int32_t(hole->m_x), int32_t(hole->m_y) + 24));
        Reach reach(level.m_tileMap, level.m_pPlayer->m_x, level.m_pPlayer->m_y);
        // Checked first, so that a start inside a wall is reported as such and not as a row of
        // unreachable objects.
        ASSERT_TRUE(reach.Any());
        // The point asked for is above the hatch, where the ship hovers; for the hole it is higher
        // still, to leave room for the hatch hanging below the ship.
        EXPECT_TRUE(reach.Near(hatch->m_x, hatch->m_y - 40.0f, 40.0f)) << "the ship picks the hatch up";
        EXPECT_TRUE(reach.Near(hole->m_x, hole->m_y - 83.0f, 40.0f)) << "the hatch on the rope reaches the hole";
        for (CWorldObject* button : byType[types.button])
            EXPECT_TRUE(reach.Near(button->m_x, button->m_y, 40.0f)) << "a button at " << button->m_x;

        std::vector<CInfoBarTriggerObject*> triggers;
        // An object of the wrong class goes in as null, and the loop below stops at it before
        // using it.
        for (CWorldObject* obj : byType[14])
            triggers.push_back(dynamic_cast<CInfoBarTriggerObject*>(obj));
        int modal = 0, plain = 0, boss = 0;
        for (CInfoBarTriggerObject* trigger : triggers)
        {
            ASSERT_NE(trigger, nullptr);
            EXPECT_EQ(trigger->m_hitPoints, -1);
            // The leading '^' is tested before the modal flag, so a boss message counts as one
            // whether it is modal or not.
            if (trigger->m_message.CStr()[0] == '^')
                ++boss;
            else if (trigger->m_modal)
            {
                ++modal;
                EXPECT_TRUE(trigger->m_hasPoint);
                // Exact equality holds because the level is loaded but never run, so the hatch has
                // not dropped from its stored place.
                EXPECT_EQ(trigger->m_pointX, hatch->m_x) << "the arrow points at the hatch";
                EXPECT_EQ(trigger->m_pointY, hatch->m_y);
            }
            else
                ++plain;
        }
        EXPECT_EQ(modal, index == 0 ? 1 : 0);
        EXPECT_EQ(plain, index == 0 ? 1 : 0);
        // Matched by name, since the number in the name is not always the index: Level8.KVL stands
        // at index 9.
        const bool bossLevel = name == "Level7.KVL" || name == "Level14.KVL" || name == "Level21.KVL";
        EXPECT_EQ(boss, bossLevel ? 1 : 0);
    }
}
} // namespace
