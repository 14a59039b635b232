#pragma once

#include "tools/DemoCanvas.h"

#include <functional>
#include <vector>

// An affine map from a shape's own coordinates to picture pixels:
// picture = origin + u x ex + v x ey.  Only rotations, mirrors and one
// uniform scale are used, so distances scale by one factor.
struct DemoTransform
{
    DemoVec origin;
    DemoVec ex{1.0f, 0.0f};
    DemoVec ey{0.0f, 1.0f};

    DemoVec ToPicture(DemoVec local) const { return origin + ex * local.x + ey * local.y; }
    DemoVec ToLocal(DemoVec picture) const;
    float Scale() const;

    static DemoTransform Offset(DemoVec origin, float scale = 1.0f);
    // Turned counter-clockwise on the screen by angle (radians) about the
    // origin, as the game's sprite transform turns.
    static DemoTransform Turned(DemoVec origin, float angle, float scale = 1.0f);
    // The body frame of an object with the game's heading a: u starboard,
    // v forward (along (sin a, cos a)).
    static DemoTransform Body(DemoVec centre, float heading, float scale = 1.0f);
};

// Draws shapes given in local coordinates through a transform; paint gets
// the local point.
class CDemoPen
{
public:
    using Paint = std::function<DemoColour(DemoVec)>;

    CDemoPen(CDemoCanvas& canvas, const DemoTransform& transform = DemoTransform{}, bool additive = false)
        : m_canvas(canvas), m_transform(transform), m_additive(additive)
    {
    }

    CDemoCanvas& Canvas() { return m_canvas; }
    const DemoTransform& Transform() const { return m_transform; }

    // Any shape: its signed distance in local units and a local box around it.
    void Shape(const std::function<float(DemoVec)>& sd, const Paint& paint, DemoVec localMin, DemoVec localMax);

    void Polygon(const std::vector<DemoVec>& corners, const Paint& paint);
    void Polygon(const std::vector<DemoVec>& corners, const DemoColour& colour);
    void Circle(DemoVec centre, float radius, const Paint& paint);
    void Circle(DemoVec centre, float radius, const DemoColour& colour);
    void Ellipse(DemoVec centre, DemoVec radii, const Paint& paint);
    void Ellipse(DemoVec centre, DemoVec radii, const DemoColour& colour);
    void Box(DemoVec centre, DemoVec halfSize, float cornerRadius, const Paint& paint);
    void Box(DemoVec centre, DemoVec halfSize, float cornerRadius, const DemoColour& colour);
    // Left, top, right, bottom.
    void Rect(float left, float top, float right, float bottom, const DemoColour& colour);
    void Rect(float left, float top, float right, float bottom, const Paint& paint);
    void Line(DemoVec a, DemoVec b, float halfWidth, const DemoColour& colour);
    void Line(DemoVec a, DemoVec b, float halfWidth, const Paint& paint);
    void Ring(DemoVec centre, float radius, float halfWidth, const DemoColour& colour);
    void Ring(DemoVec centre, float radius, float halfWidth, const Paint& paint);
    // A soft light; always added.
    void Glow(DemoVec centre, float radius, const DemoColour& colour, float falloff = 2.0f);
    // The same polygon mirrored across the local v axis (u -> -u) as well.
    void MirroredPolygon(const std::vector<DemoVec>& corners, const DemoColour& colour);
    void MirroredPolygon(const std::vector<DemoVec>& corners, const Paint& paint);

private:
    CDemoCanvas& m_canvas;
    DemoTransform m_transform;
    bool m_additive;
};

// Common paints.
CDemoPen::Paint Solid(const DemoColour& colour);
// From colour a at v = from to colour b at v = to (local coordinates).
CDemoPen::Paint VerticalGradient(const DemoColour& a, const DemoColour& b, float from, float to);
CDemoPen::Paint HorizontalGradient(const DemoColour& a, const DemoColour& b, float from, float to);
// Light in the middle of a round shape, darker at its rim.
CDemoPen::Paint RoundShade(const DemoColour& colour, DemoVec centre, float radius, DemoVec light = {-0.35f, -0.35f});
// A colour broken up by fine noise (rock, sand, worn metal).
CDemoPen::Paint Grainy(const DemoColour& colour, float amount, float cell, uint32_t seed);
