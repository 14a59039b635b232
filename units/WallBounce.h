#pragma once

#include <cstdint>

class CSplinterEffect;
class CTileMap;

// A body flying through the map, its probe at (px, py) about to move by
// (dx, dy): each axis whose step lands in a wall (whatever has no pixel lies
// outside the map, which is wall) turns that velocity back, doubled for a
// slow touch so the body cannot creep into the wall, and scrapes splinters
// at the probe.  True when either axis hit.
bool BounceOffWall(const CTileMap& map, float px, float py, float dx, float dy, float& velocityX, float& velocityY,
                   CSplinterEffect& splinters);
