#pragma once

#include <cstdint>

// The game's states, as SetState numbers them; a number without a state
// here has no object, so its frames and events do nothing.
enum class GameState : int32_t
{
    MainMenu = 0,
    WorldMap = 1,
    Loading = 2, // no object: the game manager draws its own loading loop
    InGame = 3,
    Statistics = 4,
    Intro = 6,
    Ending = 7,
};

// What OnGameEvent is told, by its number.
enum class GameEvent : int32_t
{
    // The press that dismissed a message must not also act on the ship.
    InputLatch = 1,
    OutOfLives = 2,
};
