#pragma once

// A plain pair of floats.
class CVector2
{
public:
    float x = 0.0f;
    float y = 0.0f;

    CVector2() = default;
    CVector2(float x_, float y_) : x(x_), y(y_) {}

    CVector2 operator-(const CVector2& other) const { return CVector2(x - other.x, y - other.y); }
    CVector2 operator+(const CVector2& other) const { return CVector2(x + other.x, y + other.y); }
    CVector2 operator*(float factor) const { return CVector2(x * factor, y * factor); }

    // Callers normalise only vectors that are not zero.
    void Normalize();
};

// The point at t on the cubic Bezier curve from start to end with the two
// control points, per coordinate in the power-basis form.
void CubicBezierPoint(CVector2& out, const CVector2& start, const CVector2& end, const CVector2& control1,
                      const CVector2& control2, float t);
