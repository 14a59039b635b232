/*
 * Scales a vector to unit length and evaluates a cubic Bezier curve.
 */
#include "engine/app/Vector2.h"

#include <cmath>

void CVector2::Normalize()
{
    float scale = 1.0f / std::sqrt(x * x + y * y);
    x *= scale;
    y *= scale;
}

namespace
{
float BezierCoordinate(float s, float e, float c1, float c2, float t)
{
    float t2 = t * t;
    float t3 = t2 * t;
    // At t = 0 only s is left; at t = 1 the control terms cancel and leave e, apart from rounding.
    return s + 3.0f * t * (c1 - s) + 3.0f * t2 * (s - 2.0f * c1 + c2) + t3 * (e - s + 3.0f * c1 - 3.0f * c2);
}
} // namespace

void CubicBezierPoint(CVector2& out, const CVector2& start, const CVector2& end, const CVector2& control1,
                      const CVector2& control2, float t)
{
    out.x = BezierCoordinate(start.x, end.x, control1.x, control2.x, t);
    out.y = BezierCoordinate(start.y, end.y, control1.y, control2.y, t);
}
