// Fliers in whole levels on the world fixture: a chase around an L-shaped
// wall along waypoints at the centres of open cells; a level of all ten
// fliers from the level writer that keeps their routes through a save and
// a second load.

#include "tests/units/FlierWorld.h"
#include "world/WorldObjectFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace
{
// The cell (x, y) of the map rows is solid.
bool Solid(const std::vector<std::string>& rows, int32_t x, int32_t y)
{
    return y < 0 || x < 0 || y >= int32_t(rows.size()) || x >= int32_t(rows[0].size()) ||
           rows[size_t(y)][size_t(x)] == 'B';
}

TEST(FlierLevel, AFlierBehindAnLShapedWallReachesTheShipAlongOpenCellCentres)
{
    // The wall runs down to the floor: the way round is over the top and
    // down past the end of the overhang.
    const std::vector<std::string> rows = {
        "....................", //
        "....................", //
        "....................", //
        "..........BBBBBB....", //
        "..........B.........", //
        "..........B.........", //
        "..........B.........", //
        "..........B.........", //
        "..........B.........", //
        "..........B.........", //
        "..........B.........", //
        "..........B.........", //
    };
    FlierWorld play(FlierMap(rows));
    play.PlaceShip(14.5f * 64.0f, 6.5f * 64.0f);
    CFlier* flier = play.PlaceFlier(5.5f * 64.0f, 6.5f * 64.0f);
    play.Start();
    flier->m_aiState = CFlier::Chase; // out of sight, so only a chase already begun finds the ship

    bool reached = false;
    int plans = 0;
    const CWaypoint* lastHead = nullptr;
    for (int step = 0; step < 1500 && !reached; ++step)
    {
        play.world.App().m_frameTime = 20.0;
        play.Level().Update();
        ASSERT_FALSE(Solid(rows, CGridPathFinder::CellOf(flier->m_x), CGridPathFinder::CellOf(flier->m_y)))
            << "in a wall at (" << flier->m_x << ", " << flier->m_y << ") at step " << step;
        if (flier->m_plannedList.GetHead() != lastHead)
        {
            lastHead = flier->m_plannedList.GetHead();
            ++plans;
            for (const auto& [x, y] : RouteOf(flier->m_plannedList))
            {
                const float cx = x / 64.0f - 0.5f;
                const float cy = y / 64.0f - 0.5f;
                ASSERT_EQ(cx, std::floor(cx)) << x;
                ASSERT_EQ(cy, std::floor(cy)) << y;
                EXPECT_FALSE(Solid(rows, int32_t(cx), int32_t(cy))) << "a waypoint in a wall: " << x << ", " << y;
            }
        }
        const float dx = play.ship->m_x - flier->m_x;
        const float dy = play.ship->m_y - flier->m_y;
        reached = std::sqrt(dx * dx + dy * dy) < static_cast<float>(flier->m_tuning.closeRadius);
    }
    EXPECT_TRUE(reached) << "the flier got to (" << flier->m_x << ", " << flier->m_y << ")";
    EXPECT_GT(plans, 2) << "re-planned along the way";
}

TEST(FlierLevel, AllTenFliersKeepTheirRoutesThroughASaveAndASecondLoad)
{
    const struct
    {
        const char* type;
        const char* patrol;
        Route route;
    } fliers[] = {
        {"EgyptianScanner", "100,100;300,100;300,200", {{100, 100}, {300, 100}, {300, 200}}},
        {"EgyptianOrbiter", "120,100", {{120, 100}}},
        {"EgyptianFighter", "140,100;140,200", {{140, 100}, {140, 200}}},
        {"SpaceFighter", "160,100;200,200", {{160, 100}, {200, 200}}},
        {"SpaceScanner", "180.5,100.25", {{180.5f, 100.25f}}},
        {"SpaceOrbiter", "200,100;220,120", {{200, 100}, {220, 120}}},
        {"SpaceMinesShip", "220,100;400,100", {{220, 100}, {400, 100}}},
        {"UndergroundFighter", "240,100;-64,-64", {{240, 100}, {-64, -64}}},
        {"UndergroundOrbiter", "260,100;260,250", {{260, 100}, {260, 250}}},
        {"UndergroundScanner", "280,100;100,250;1000,600", {{280, 100}, {100, 250}, {1000, 600}}},
    };
    std::ostringstream source;
    source << OpenFlierMap();
    int i = 0;
    for (const auto& f : fliers)
    {
        source << "object " << f.type << " name=\"F" << i << "\" x=" << 100 + i * 20 << " y=300 angle=-5 patrol="
               << f.patrol << "\n";
        ++i;
    }

    FlierWorld play(source.str());
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        int j = 0;
        for (const auto& f : fliers)
        {
            SCOPED_TRACE(f.type);
            const std::string name = "F" + std::to_string(j);
            auto* flier = dynamic_cast<CFlier*>(play.Level().FindObjectByName(name.c_str()));
            ASSERT_NE(flier, nullptr);
            EXPECT_STREQ(WorldObjectClassName(flier->GetTypeId()), (std::string("C") + f.type).c_str());
            EXPECT_EQ(RouteOf(flier->m_patrolList), f.route);
            EXPECT_EQ(flier->m_x, float(100 + j * 20));
            EXPECT_EQ(flier->m_angle, -5.0f);
            EXPECT_EQ(flier->m_hitPoints, flier->GetFullHitPoints());
            ++j;
        }
    };
    check("from the level file");
    const std::vector<uint8_t> saved = play.world.Save();
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(play.world.LoadBytes(saved));
    check("from the saved image");
    EXPECT_EQ(play.world.Save(), saved);
}
} // namespace
