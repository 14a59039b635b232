#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CLevel;
class CTileMap;

// Tells whether a loaded level can be won by flying: a ship to start with,
// a hatch and a vortex hole, the hatch reachable from the start and the hole
// from the hatch by a way wide enough for what flies it, every object on the
// map.  Solidity is the tile map's own, in cells of 16 px (8 x 8 of the
// masks' 2 px squares each): a cell is open when none of it is solid.
class CLevelChecker
{
public:
    // The ship alone, and the ship with the hatch hanging below it (the
    // hatch's picture is 78 px wide), in pixels.
    static constexpr int32_t ShipWidth = 48;
    static constexpr int32_t ShipHeight = 48;
    static constexpr int32_t TowWidth = 80;
    static constexpr int32_t TowHeight = 48;
    // How near a body placed on the grid must come to an object to be at it.
    static constexpr float Reach = 64.0f;

    // What keeps the level from being won, a sentence each ("no vortex
    // hole"); empty when nothing does.
    static std::vector<std::string> Check(CLevel& level);

    // True when a body of this size, placed near (fromX, fromY), can move
    // through open cells until it is near (toX, toY); "near" is within
    // Reach of the body's centre.
    static bool WayOpen(const CTileMap& map, float fromX, float fromY, float toX, float toY, int32_t bodyWidth,
                        int32_t bodyHeight);
};
