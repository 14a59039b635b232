#pragma once

#include "engine/graphics/SpriteFrame.h"
#include "tests/support/lib/WorldFixture.h"
#include "units/Weapon.h"
#include "world/Level.h"
#include "world/PlayerSettings.h"
#include "world/PlayerShip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A map of empty cells with blocks where the rows say so ('B'), as a level
// source.
inline std::string ShipMap(const std::vector<std::string>& rows)
{
    std::string source = "tile B Eg_TileBlock\nmap\n";
    for (const std::string& row : rows)
        source += row + "\n";
    return source + "end\n";
}

// An open map of 40 x 20 cells: walls nowhere near a ship in its middle.
inline std::string OpenShipMap()
{
    return ShipMap(std::vector<std::string>(20, std::string(40, '.')));
}

// The real ship in a started level of the world fixture, its fade-in over.
// The player settings can be prepared before the start, which builds the
// ship's weapons from them.  Frame() runs the ship's own update alone, at
// a frame time of the test's choosing.
class ShipWorld
{
public:
    explicit ShipWorld(const std::string& source = OpenShipMap(), float x = 1000.0f, float y = 600.0f,
                       const std::function<void(CPlayerSettings&)>& prepare = {})
    {
        EXPECT_TRUE(world.Load(source));
        ship = dynamic_cast<CPlayerShip*>(world.Place(0, x, y));
        if (!ship)
        {
            ADD_FAILURE() << "type id 0 makes no ship";
            return;
        }
        ship->m_angle = 3.14159265f;
        if (prepare)
            prepare(Settings());
        world.Start();
        world.EndFade();
    }

    CPlayerSettings& Settings() { return world.Game().m_playerSettings; }
    CLevel& Level() { return world.Level(); }
    void Frame(float ms = 10.0f)
    {
        world.App().m_frameTime = ms;
        ship->Update();
    }

    WorldFixture world;
    CPlayerShip* ship = nullptr;
};

// A weapon whose answers a test sets and whose calls it counts; it can draw
// one frame at the screen's origin in a colour of its own, so that its
// drawing shows among the recorded draws.
class FakeWeapon : public CWeapon
{
public:
    explicit FakeWeapon(int32_t kind, int32_t ammunition = -1)
    {
        m_kind = kind;
        m_ammunition = ammunition;
        ++s_alive;
    }
    ~FakeWeapon() override { --s_alive; }

    int32_t GetKind() override { return m_kind; }
    bool Fire() override
    {
        ++m_fires;
        return m_fireAnswer;
    }
    bool IsFinished() override { return m_finished; }
    void Update() override { ++m_updates; }
    void Render() override
    {
        ++m_renders;
        if (m_pFrame)
            m_pFrame->DrawTinted(0, 0, m_marker);
    }
    void OnFireReleased() override { ++m_releases; }

    int32_t m_kind = 0;
    bool m_fireAnswer = true;
    bool m_finished = false;
    int m_fires = 0;
    int m_updates = 0;
    int m_renders = 0;
    int m_releases = 0;
    CSpriteFrame* m_pFrame = nullptr;
    uint32_t m_marker = 0xFFFFFFFFu;

    // Fake weapons alive now, over every test.
    static inline int s_alive = 0;
};

// The weapon kinds of a list, in its order.
inline std::vector<int32_t> KindsOf(const std::vector<CWeapon*>& weapons)
{
    std::vector<int32_t> kinds;
    for (CWeapon* weapon : weapons)
        kinds.push_back(weapon->GetKind());
    return kinds;
}

// The record kinds of a list, in its order.
inline std::vector<int32_t> KindsOf(const std::vector<WeaponRecord>& records)
{
    std::vector<int32_t> kinds;
    for (const WeaponRecord& record : records)
        kinds.push_back(record.kind);
    return kinds;
}
