/*
 * Tests a body's next step against the map one axis at a time and reverses the velocity on each
 * blocked axis.
 */
#include "units/WallBounce.h"

#include "units/SplinterEffect.h"
#include "world/TileMap.h"
#include "world/WorldObject.h"

#include <cmath>

namespace
{
constexpr int32_t SplintersPerScrape = 5;
}

bool BounceOffWall(const CTileMap& map, float px, float py, float dx, float dy, float& velocityX, float& velocityY,
                   CSplinterEffect& splinters)
{
    auto solid = [&map](float x, float y) {
        int32_t ix = 0;
        int32_t iy = 0;
        return !TruncateToInt32(x, ix) || !TruncateToInt32(y, iy) || map.IsSolidAt(ix, iy);
    };
    auto scrape = [&splinters, px, py] {
        int32_t ix = 0;
        int32_t iy = 0;
        if (TruncateToInt32(px, ix) && TruncateToInt32(py, iy))
            splinters.Start(ix, iy, SplintersPerScrape);
    };
    bool hit = false;
    if (solid(px + dx, py))
    {
        velocityX = -velocityX;
        // For example, a step of 0.4 px with velocity 2 leaves at -4.
        if (std::fabs(dx) < 1.0f)
            velocityX = velocityX * 2.0f;
        scrape();
        hit = true;
    }
    if (solid(px, py + dy))
    {
        velocityY = -velocityY;
        if (std::fabs(dy) < 1.0f)
            velocityY = velocityY * 2.0f;
        // If both axes hit, this second start replaces the splinter count instead of adding to it,
        // so 5 are owed, not 10.
        scrape();
        hit = true;
    }
    return hit;
}
