// Fliers in whole levels on the world fixture: a chase around an L-shaped
// wall along waypoints at the centres of open cells; a scout shot down by
// the basic gun, its shots flying on; a level of all ten fliers from the
// level writer that keeps their routes through a save and a second load.

#include "tests/units/FlierWorld.h"
#include "units/PlasmaTurret.h"
#include "units/WeaponFactory.h"
#include "units/WeaponKind.h"
#include "world/WorldObjectFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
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

// The positions of a plasma turret's shots in flight, by slot.
std::vector<std::pair<size_t, std::pair<float, float>>> ShotsInFlight(const CPlasmaTurret& gun)
{
    std::vector<std::pair<size_t, std::pair<float, float>>> shots;
    for (size_t i = 0; i < CPlasmaTurret::ShotCount; ++i)
        if (gun.m_shots[i].alive)
            shots.push_back({i, {gun.m_shots[i].x, gun.m_shots[i].y}});
    return shots;
}

TEST(FlierLevel, TwoBasicGunHitsKillAScoutWhoseShotsFlyOn)
{
    FlierWorld play;
    StillShip* ship = play.PlaceShip(800.0f, 600.0f);
    // Heading up, the ship behind its shoulder and farther than its
    // provoke radius: it wakes when hit.
    auto* scout = dynamic_cast<CFlier*>(play.PlaceType(12, 1050.0f, 600.0f));
    ASSERT_NE(scout, nullptr);
    scout->m_angle = 3.14159265f;
    play.Start();
    auto* turret = dynamic_cast<CPlasmaTurret*>(scout->m_pGun);
    ASSERT_NE(turret, nullptr);
    // The ship's own update does nothing: its gun is run here.
    std::unique_ptr<CWeapon> gun(CreateWeapon(WeaponKind::BasicGun));
    gun->Attach(ship, 0.0f, 0.0f);
    const int32_t score = play.Level().m_levelScore;

    std::vector<int32_t> hitPoints = {scout->m_hitPoints};
    auto inLevel = [&] {
        for (CWorldObject* obj = play.Level().m_listHeads[0]; obj; obj = obj->m_pNext)
            if (obj == scout)
                return true;
        return false;
    };
    bool shotAtDeath = false;
    std::vector<std::pair<size_t, std::pair<float, float>>> flying;
    for (int step = 0; step < 600 && inLevel(); ++step)
    {
        // Aimed at the scout; the second shot only once it has fired back.
        ship->m_angle = std::atan2(scout->m_x - ship->m_x, scout->m_y - ship->m_y);
        if (hitPoints.size() == 1 || !ShotsInFlight(*turret).empty())
            gun->Fire();
        flying = ShotsInFlight(*turret);
        play.world.App().m_frameTime = 10.0;
        play.Level().Update();
        gun->Update();
        if (inLevel() && scout->m_hitPoints != hitPoints.back())
            hitPoints.push_back(scout->m_hitPoints);
        shotAtDeath = !flying.empty();
    }
    ASSERT_FALSE(inLevel()) << "still flying with " << scout->m_hitPoints << " hit points";
    EXPECT_EQ(hitPoints, (std::vector<int32_t>{8, 4, 0})) << "and it died at the next update";
    EXPECT_EQ(play.Level().m_levelScore, score + 150);
    const std::vector<CWeapon*>& adopted = play.Level().m_effects.m_weapons;
    ASSERT_NE(std::find(adopted.begin(), adopted.end(), turret), adopted.end()) << "its gun adopted";
    EXPECT_EQ(turret->m_pOwner->GetTypeId(), 57);

    ASSERT_TRUE(shotAtDeath);
    const auto atDeath = ShotsInFlight(*turret);
    ASSERT_FALSE(atDeath.empty());
    play.world.App().m_frameTime = 10.0;
    play.Level().Update();
    const auto after = ShotsInFlight(*turret);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0].first, atDeath[0].first);
    EXPECT_NE(after[0].second, atDeath[0].second) << "flying on";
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
