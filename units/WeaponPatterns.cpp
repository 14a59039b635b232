/*
 * Holds the volleys of weapon kinds 1 to 5 as constant tables arranged by upgrade level, and looks
 * a row up by kind, level and toggle. Where a shot has both a side offset and an angle, their
 * signs oppose each other so that the volley fans outward: at heading 0 a negative dx lands at +x,
 * and a positive dAngle turns toward +x. A row's count must match its listed shots, since
 * iteration stops by count.
 */
#include "units/WeaponPatterns.h"

#include "units/WeaponKind.h"

namespace
{
// Values for the extra field. Grows and Narrow are both 1, so the number means something only
// together with the kind.
constexpr float Fixed = 0.0f;
constexpr float Grows = 1.0f;
constexpr float Narrow = 1.0f;
constexpr float Wide = 3.0f;
// Just under pi / 2, as the game has it.
constexpr float Side = 1.57079f;

// By level; the last row also serves the levels above it.
constexpr ShotPattern BasicGun[] = {
    {1, {{0, 0, 0, 0}}},
    {2, {{-10, 0, 0, 0}, {10, 0, 0, 0}}},
    {3, {{-10, -10, 0.1f, 0}, {0, 0, 0, 0}, {10, -10, -0.1f, 0}}},
    {5, {{-20, -30, 1.0f, 0}, {-10, -10, 0.1f, 0}, {0, 0, 0, 0}, {10, -10, -0.1f, 0}, {20, -30, -1.0f, 0}}},
};

// The first three rows are copies of the basic gun's, so a change there changes this weapon too.
// The outer shots of the last row, at 2.3 radians, fly backward.
constexpr ShotPattern PlasmaTurret[] = {
    BasicGun[0],
    BasicGun[1],
    BasicGun[2],
    {4, {{-40, -60, 2.3f, 0}, {-10, 0, 0, 0}, {10, 0, 0, 0}, {40, -60, -2.3f, 0}}},
};

// Levels 0-2, then levels 3 and 4 by the toggle.
constexpr ShotPattern LaserTurret[] = {
    {1, {{0, 0, 0, Narrow}}},
    {2, {{-10, 0, 0, Narrow}, {10, 0, 0, Narrow}}},
    {3, {{-10, -4, 0, Narrow}, {0, 0, 0, Wide}, {10, -4, 0, Narrow}}},
};
constexpr ShotPattern LaserTurretToggled[2][2] = {
    // level 3: toggle true, toggle false
    {{2, {{-15, -10, 0, Narrow}, {15, -10, 0, Narrow}}},
     {3, {{-10, -4, 0, Narrow}, {0, 0, 0, Wide}, {10, -4, 0, Narrow}}}},
    // level 4
    {{3, {{-15, -10, 0, Narrow}, {0, 0, 0, Wide}, {15, -10, 0, Narrow}}},
     {5, {{-20, -4, 0, Narrow}, {-10, -4, 0, Narrow}, {0, 0, 0, Wide}, {10, -4, 0, Narrow}, {20, -4, 0, Narrow}}}},
};

constexpr ShotPattern ProtonCannon[] = {
    {1, {{0, 0, 0, 0}}},
    {2, {{-10, 0, 0, 0}, {10, 0, 0, 0}}},
    {3, {{-10, -25, 1.0f, 0}, {0, 0, 0, 0}, {10, -25, -1.0f, 0}}},
    {4, {{-10, -25, 1.0f, 0}, {-10, 0, 0, 0}, {10, 0, 0, 0}, {10, -25, -1.0f, 0}}},
    {5, {{-10, -25, 1.0f, 0}, {-15, -5, 0, 0}, {0, 0, 0, 0}, {15, -5, 0, 0}, {10, -25, -1.0f, 0}}},
};

constexpr ShotPattern SonicPulser[] = {
    {1, {{0, 0, 0, Grows}}},
    {2, {{-10, 0, 0.2f, Grows}, {10, 0, -0.2f, Grows}}},
    {3, {{0, -35, Side, Fixed}, {0, 0, 0, Grows}, {0, -35, -Side, Fixed}}},
    {5,
     {{0, -35, 1.0f, Grows}, {0, -35, 0.5f, Grows}, {0, 0, 0, Grows}, {0, -35, -0.5f, Grows}, {0, -35, -1.0f, Grows}}},
    {6,
     {{0, -35, Side, Fixed},
      {0, -35, 1.0f, Fixed},
      {-10, 0, 0, Grows},
      {10, 0, 0, Grows},
      {0, -35, -1.0f, Fixed},
      {0, -35, -Side, Fixed}}},
};

template <size_t N>
const ShotPattern* Row(const ShotPattern (&table)[N], uint32_t level)
{
    // Clamps to the last row: with four rows, level 4 reads row 3.
    return &table[level < N ? level : N - 1];
}
} // namespace

const ShotPattern* ShotPatternOf(int32_t kind, uint32_t level, bool toggle)
{
    switch (kind)
    {
    case WeaponKind::BasicGun: return Row(BasicGun, level);
    case WeaponKind::PlasmaTurret: return Row(PlasmaTurret, level);
    case WeaponKind::LaserTurret:
        if (level < 3)
            return &LaserTurret[level];
        // Level 3 picks the first pair and anything higher the second; within a pair true comes
        // first, so level 4 with false gives the five-shot row.
        return &LaserTurretToggled[level == 3 ? 0 : 1][toggle ? 0 : 1];
    case WeaponKind::ProtonCannon: return Row(ProtonCannon, level);
    case WeaponKind::SonicPulser: return Row(SonicPulser, level);
    default: return nullptr;
    }
}
