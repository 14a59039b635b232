#pragma once

#include <cstddef>
#include <cstdint>

// One shot of a volley: the spawn point's offset from the muzzle (dx across,
// dy along the heading), the angle added to the owner's heading, and the
// kind's own value: the laser turret's width, the sonic pulser's grows flag
// (1 grows, 0 keeps its size).
struct PatternShot
{
    float dx;
    float dy;
    float dAngle;
    float extra;
};

struct ShotPattern
{
    size_t count;
    PatternShot shots[6];

    const PatternShot* begin() const { return shots; }
    const PatternShot* end() const { return shots + count; }
};

// The volley of a bullet-pool primary (kinds 1-5) at an upgrade level, a
// level above 4 as 4; the laser turret's at levels 3 and 4 by its pattern
// toggle's new value.  Null for other kinds.
const ShotPattern* ShotPatternOf(int32_t kind, uint32_t level, bool toggle);
