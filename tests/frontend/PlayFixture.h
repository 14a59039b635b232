#pragma once

#include "tests/support/lib/WorldFixture.h"

#include <cstdint>
#include <string>
#include <vector>

class CPlayerShip;

// The keys the in-game menus and the statistics screen know.
namespace PlayKey
{
constexpr int Escape = 1;
constexpr int Enter = 28;
constexpr int Up = 200;
constexpr int Down = 208;
constexpr int Left = 203;
constexpr int Right = 205;
} // namespace PlayKey

// A level in play on the world fixture, as the menus of play meet it: the
// ship at (400, 300) with hull 180, four enemies placed (the level counts
// four) of which the first three can be killed, and a score.  A saved level
// image loads its enemies back as scripted objects.
class PlayFixture
{
public:
    explicit PlayFixture(const WorldFixture::Options& options = {});

    // The key down for one frame, then up for one.
    void Tap(int scan);
    // Fades ended and frames run until no dialog switch waits.
    void Settle();
    // The three enemies killed in the level's next update.
    void KillThree();
    // The level finished and its fade over: the statistics screen.
    void FinishLevel();

    int32_t State() { return static_cast<int32_t>(world.App().m_gameState); }
    CPlayerSettings& Progress() { return world.Game().m_playerSettings; }
    // The save folder, as a native path.
    static std::string SaveFolder();
    static std::string SaveFile(const char* name) { return SaveFolder() + "/" + name; }

    WorldFixture world;
    CPlayerShip* ship = nullptr;
    std::vector<ScriptedObject*> enemies;
};
