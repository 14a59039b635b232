#pragma once

#include "engine/sound/KSVAudioSource.h"
#include "tests/support/lib/WorldFixture.h"
#include "world/Level.h"
#include "world/PlayerShip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The level's fixtures in a started level of the world fixture: an open
// Egyptian map of 40 x 20 cells (a floor row where the source puts one),
// the real ship, the fade-in over.  Objects are placed before the start
// (their OnInit comes with it); Frame() runs one object's own update at a
// frame time of the test's choosing, Step() whole frames of the game.
class FixtureWorld
{
public:
    // 40 x 20 empty cells with a solid bottom row.
    static std::string FloorMap()
    {
        std::string source = "tile B Eg_TileBlock\nmap\n";
        for (int row = 0; row < 19; ++row)
            source += std::string(40, '.') + "\n";
        return source + std::string(40, 'B') + "\nend\n";
    }

    explicit FixtureWorld(const std::string& source = FloorMap()) { EXPECT_TRUE(world.Load(source)); }

    // The real object of the type id at (x, y).
    template <class T>
    T* Place(int32_t typeId, float x, float y)
    {
        T* obj = dynamic_cast<T*>(world.Place(typeId, x, y));
        EXPECT_NE(obj, nullptr) << "type id " << typeId;
        return obj;
    }

    // The ship placed first, then the level started.
    CPlayerShip* PlaceShip(float x, float y)
    {
        ship = Place<CPlayerShip>(0, x, y);
        if (ship)
            ship->m_angle = 3.14159265f;
        return ship;
    }
    void Start()
    {
        world.Start();
        world.EndFade();
    }

    void Frame(CWorldObject* obj, float ms)
    {
        world.App().m_frameTime = ms;
        obj->Update();
    }
    void Step(int n = 1, float ms = 10.0f) { world.Step(n, ms); }

    CLevel& Level() { return world.Level(); }
    bool Contains(CWorldObject* obj)
    {
        for (CWorldObject* head : Level().m_listHeads)
            for (CWorldObject* o = head; o; o = o->m_pNext)
                if (o == obj)
                    return true;
        return false;
    }

    WorldFixture world;
    CPlayerShip* ship = nullptr;
};

// A sound a test counts the plays of: its buffer forgotten, each Play
// writes the line a source without a buffer writes.  Only one source at a
// time can be counted so.
class PlayCounter
{
public:
    PlayCounter(WorldFixture& world, CKSVAudioSource* source) : m_world(world)
    {
        EXPECT_NE(source, nullptr);
        if (source)
        {
            source->Stop();
            source->m_bufferName = 0;
        }
        m_base = Count();
    }
    int Plays() const { return Count() - m_base; }

private:
    int Count() const
    {
        return m_world.Output().Count("CKSVAudioSource:: Trying to play a sound source without setting a buffer!");
    }
    WorldFixture& m_world;
    int m_base = 0;
};
