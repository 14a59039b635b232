#pragma once

#include "tests/support/lib/WorldFixture.h"
#include "units/Flier.h"
#include "units/Waypoint.h"
#include "units/Weapon.h"
#include "world/Level.h"
#include "world/PlayerShip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A level source of empty cells with blocks where the rows say so ('B').
inline std::string FlierMap(const std::vector<std::string>& rows)
{
    std::string source = "tile B Eg_TileBlock\nmap\n";
    for (const std::string& row : rows)
        source += row + "\n";
    return source + "end\n";
}

// 40 x 20 open cells: no wall near the middle.
inline std::string OpenFlierMap()
{
    return FlierMap(std::vector<std::string>(20, std::string(40, '.')));
}

// The level's player, held where a test puts it: the ship's own update
// does nothing.
class StillShip : public CPlayerShip
{
public:
    void Update() override {}
};

// A flier with the base's tuning and radius.
class BaseFlier : public CFlier
{
public:
    int32_t GetTypeId() override { return 12; }
    int32_t GetFullHitPoints() override { return 8; }
    const char* GetName() override { return "Base Flier"; }
    using CFlier::_BounceOffWall;
    using CFlier::_Brake;
    using CFlier::_Thrust;
};

// A gun that counts what its flier asks of it.
class CountingGun : public CWeapon
{
public:
    int32_t GetKind() override { return 2; }
    bool Fire() override
    {
        ++m_fires;
        return true;
    }
    void Update() override { ++m_updates; }
    void Render() override { ++m_renders; }

    int m_fires = 0;
    int m_updates = 0;
    int m_renders = 0;
};

using Route = std::vector<std::pair<float, float>>;

inline void SetRoute(CFlier& flier, const Route& route)
{
    flier.m_patrolList.Clear();
    for (const auto& [x, y] : route)
    {
        CWaypoint* waypoint = flier.m_patrolList.InsertAfter(flier.m_patrolList.GetTail());
        waypoint->m_x = x;
        waypoint->m_y = y;
    }
}

inline Route RouteOf(const CWaypointList& list)
{
    Route route;
    for (const CWaypoint* waypoint = list.GetHead(); waypoint; waypoint = waypoint->m_next)
        route.emplace_back(waypoint->m_x, waypoint->m_y);
    return route;
}

// A started level of the world fixture with a still ship as its player:
// fliers are placed before the start, which gives them their OnInit, and
// the camera is then put on the ship.  Frame() and Think() run one flier's
// update or AI alone at a frame time of the test's choosing.
class FlierWorld
{
public:
    explicit FlierWorld(const std::string& source = OpenFlierMap()) { EXPECT_TRUE(world.Load(source)); }

    StillShip* PlaceShip(float x, float y)
    {
        ship = new StillShip();
        ship->m_x = x;
        ship->m_y = y;
        world.Level().AddObject(ship, false);
        return ship;
    }

    template <class T = BaseFlier>
    T* PlaceFlier(float x, float y, const Route& route = {})
    {
        T* flier = new T();
        flier->Reset();
        flier->m_x = x;
        flier->m_y = y;
        SetRoute(*flier, route);
        world.Level().AddObject(flier, false);
        return flier;
    }

    CWorldObject* PlaceType(int32_t typeId, float x, float y, const Route& route = {})
    {
        CWorldObject* obj = world.Place(typeId, x, y);
        if (auto* flier = dynamic_cast<CFlier*>(obj))
            SetRoute(*flier, route);
        return obj;
    }

    // The level's start; the ship at the centre of the view.
    void Start()
    {
        world.Start();
        world.EndFade();
        if (ship)
            Look(ship->m_x, ship->m_y);
    }

    // The view centred on a world point.
    void Look(float x, float y)
    {
        world.Level().m_tileMap.m_cameraX = static_cast<int32_t>(x) - 400;
        world.Level().m_tileMap.m_cameraY = static_cast<int32_t>(y) - 300;
    }

    void Frame(CFlier& flier, float ms = 16.0f)
    {
        world.App().m_frameTime = ms;
        flier.Update();
    }
    void Think(CFlier& flier, float ms = 16.0f)
    {
        world.App().m_frameTime = ms;
        flier.UpdateAI();
    }

    CLevel& Level() { return world.Level(); }

    WorldFixture world;
    StillShip* ship = nullptr;
};
