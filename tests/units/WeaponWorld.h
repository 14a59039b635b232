#pragma once

#include "tests/support/lib/WorldFixture.h"
#include "units/SmallExplosion.h"
#include "units/Weapon.h"
#include "world/Level.h"
#include "world/PlayerSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A map of empty cells with blocks where the rows say so ('B', 64 px
// cells), as a level source.
inline std::string WeaponMap(const std::vector<std::string>& rows)
{
    std::string source = "tile B Eg_TileBlock\nmap\n";
    for (const std::string& row : rows)
        source += row + "\n";
    return source + "end\n";
}

// 40 x 20 empty cells (2560 x 1280 px), the camera at (0, 0).
inline std::string OpenWeaponMap()
{
    return WeaponMap(std::vector<std::string>(20, std::string(40, '.')));
}

// The fixture of the weapon tests: a started level of the world fixture
// with every class resource loaded (the weapons' too), the fade-in over, at
// a difficulty of the test's choosing; owners and targets are scripted
// objects, and each weapon is the test's own, updated alone by Frame at a
// frame time of the test's choosing.
class WeaponWorld : public ::testing::Test
{
protected:
    void StartLevel(const std::string& source = OpenWeaponMap(), int32_t difficulty = 1)
    {
        ASSERT_TRUE(world.Load(source));
        world.Game().m_playerSettings.m_difficulty = difficulty;
        world.Start();
        world.EndFade();
    }

    ScriptedObject* Place(int32_t side, float x, float y, int32_t hitPoints = 10, int32_t radius = 16)
    {
        ScriptedObject::Spec spec;
        spec.side = side;
        spec.hitPoints = hitPoints;
        spec.fullHitPoints = hitPoints;
        spec.radius = radius;
        ScriptedObject* obj = world.Place(spec, x, y);
        obj->m_radius = radius;
        obj->m_radiusSquared = radius * radius;
        obj->m_hitPoints = hitPoints;
        obj->m_baseDie = false;
        return obj;
    }

    // A weapon of the class attached to the owner, kept by the test.
    template <class Weapon>
    Weapon* Arm(CWorldObject* owner, float mountX = 0.0f, float mountY = 0.0f)
    {
        auto* weapon = new Weapon();
        m_weapons.emplace_back(weapon);
        weapon->Attach(owner, mountX, mountY);
        return weapon;
    }

    void Frame(CWeapon& weapon, float ms = 10.0f)
    {
        world.App().m_frameTime = ms;
        weapon.Update();
    }
    void Frames(CWeapon& weapon, int n, float ms = 10.0f)
    {
        for (int i = 0; i < n; ++i)
            Frame(weapon, ms);
    }

    // The hit sparks in the level, newest first.
    std::vector<CSmallExplosion*> Sparks()
    {
        std::vector<CSmallExplosion*> sparks;
        for (CWorldObject* obj = world.Level().m_listHeads[2]; obj; obj = obj->m_pNext)
            if (obj->GetTypeId() == 52)
                if (auto* spark = dynamic_cast<CSmallExplosion*>(obj))
                    sparks.push_back(spark);
        return sparks;
    }

    WorldFixture world;
    // Deleted before the fixture's game goes.
    std::vector<std::unique_ptr<CWeapon>> m_weapons;
};
