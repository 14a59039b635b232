/*
 * Draws filled shapes on a canvas through a movable, turnable and scalable local coordinate
 * system. Each drawing method describes its shape as a signed distance function with a local
 * bounding box and ends in Shape, which converts both to picture coordinates and calls the
 * canvas's Fill. A paint is a function from a local point to a colour, so gradients and grain move
 * and turn with the shape. The overloads taking a colour wrap it with Solid, and the functions at
 * the end build the other paints.
 */
#include "tools/DemoPen.h"

// Solves d = ex * x + ey * y for x and y by Cramer's rule. With both axes scaled by 2 and d = (4,
// 0), det is 4 and the result is (2, 0). Axes that are parallel or zero have no inverse, so all
// points then map to the local origin instead of dividing by zero.
DemoVec DemoTransform::ToLocal(DemoVec picture) const
{
    DemoVec d = picture - origin;
    float det = ex.x * ey.y - ex.y * ey.x;
    if (std::fabs(det) < 1e-12f)
        return {0.0f, 0.0f};
    return {(d.x * ey.y - d.y * ey.x) / det, (ex.x * d.y - ex.y * d.x) / det};
}

// The determinant is the factor by which areas grow, so its root is the factor for lengths. The
// absolute value is needed because Body mirrors and has a negative determinant.
float DemoTransform::Scale() const
{
    return std::sqrt(std::fabs(ex.x * ey.y - ex.y * ey.x));
}

DemoTransform DemoTransform::Offset(DemoVec origin, float scale)
{
    return {origin, {scale, 0.0f}, {0.0f, scale}};
}

// Picture y grows downwards, so a positive angle turns anticlockwise on screen: at a quarter turn
// local x points up.
DemoTransform DemoTransform::Turned(DemoVec origin, float angle, float scale)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    return {origin, {c * scale, -s * scale}, {s * scale, c * scale}};
}

// Local y is the way the body faces: down the picture at heading 0, to the right at a quarter
// turn. Local x is the body's own right side, which lies to the picture's left at heading 0, hence
// the mirrored axis.
DemoTransform DemoTransform::Body(DemoVec centre, float heading, float scale)
{
    float c = std::cos(heading);
    float s = std::sin(heading);
    return {centre, {-c * scale, s * scale}, {s * scale, c * scale}};
}

void CDemoPen::Shape(const std::function<float(DemoVec)>& sd, const Paint& paint, DemoVec localMin, DemoVec localMax)
{
    DemoVec corners[4] = {m_transform.ToPicture(localMin), m_transform.ToPicture({localMax.x, localMin.y}),
                          m_transform.ToPicture({localMin.x, localMax.y}), m_transform.ToPicture(localMax)};
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    // Once turned or mirrored, any corner can be the outermost one, so all four are compared for
    // each side.
    for (const DemoVec& c : corners)
    {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    float scale = m_transform.Scale();
    // The distance is measured in local units, so it is multiplied by the scale to become picture
    // units: 3 at scale 2 is 6. The lambdas hold references to sd and paint, which are valid only
    // during this call.
    m_canvas.Fill([&](DemoVec p) { return sd(m_transform.ToLocal(p)) * scale; },
                  [&](DemoVec p) { return paint(m_transform.ToLocal(p)); }, left, top, right, bottom, m_additive);
}

void CDemoPen::Polygon(const std::vector<DemoVec>& corners, const Paint& paint)
{
    if (corners.size() < 3)
        return;
    DemoVec lo = corners[0], hi = corners[0];
    for (const DemoVec& c : corners)
    {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    // The box is widened by one local unit, which is not one pixel unless the scale is 1.
    Shape([&](DemoVec p) { return SdPolygon(p, corners); }, paint, lo - DemoVec{1, 1}, hi + DemoVec{1, 1});
}

void CDemoPen::Polygon(const std::vector<DemoVec>& corners, const DemoColour& colour)
{
    Polygon(corners, Solid(colour));
}

void CDemoPen::Circle(DemoVec centre, float radius, const Paint& paint)
{
    Shape([&](DemoVec p) { return SdCircle(p, centre, radius); }, paint, centre - DemoVec{radius + 1, radius + 1},
          centre + DemoVec{radius + 1, radius + 1});
}

void CDemoPen::Circle(DemoVec centre, float radius, const DemoColour& colour)
{
    Circle(centre, radius, Solid(colour));
}

void CDemoPen::Ellipse(DemoVec centre, DemoVec radii, const Paint& paint)
{
    Shape([&](DemoVec p) { return SdEllipse(p, centre, radii); }, paint, centre - radii - DemoVec{1, 1},
          centre + radii + DemoVec{1, 1});
}

void CDemoPen::Ellipse(DemoVec centre, DemoVec radii, const DemoColour& colour)
{
    Ellipse(centre, radii, Solid(colour));
}

void CDemoPen::Box(DemoVec centre, DemoVec halfSize, float cornerRadius, const Paint& paint)
{
    Shape([&](DemoVec p) { return SdBox(p, centre, halfSize, cornerRadius); }, paint, centre - halfSize - DemoVec{1, 1},
          centre + halfSize + DemoVec{1, 1});
}

void CDemoPen::Box(DemoVec centre, DemoVec halfSize, float cornerRadius, const DemoColour& colour)
{
    Box(centre, halfSize, cornerRadius, Solid(colour));
}

void CDemoPen::Rect(float left, float top, float right, float bottom, const DemoColour& colour)
{
    Rect(left, top, right, bottom, Solid(colour));
}

// Rect(10, 20, 30, 50) becomes a box with centre (20, 35) and half size (10, 15), with square
// corners.
void CDemoPen::Rect(float left, float top, float right, float bottom, const Paint& paint)
{
    Box({(left + right) * 0.5f, (top + bottom) * 0.5f}, {(right - left) * 0.5f, (bottom - top) * 0.5f}, 0.0f, paint);
}

void CDemoPen::Line(DemoVec a, DemoVec b, float halfWidth, const DemoColour& colour)
{
    Line(a, b, halfWidth, Solid(colour));
}

void CDemoPen::Line(DemoVec a, DemoVec b, float halfWidth, const Paint& paint)
{
    DemoVec lo{std::min(a.x, b.x) - halfWidth - 1, std::min(a.y, b.y) - halfWidth - 1};
    DemoVec hi{std::max(a.x, b.x) + halfWidth + 1, std::max(a.y, b.y) + halfWidth + 1};
    Shape([&](DemoVec p) { return SdSegment(p, a, b, halfWidth); }, paint, lo, hi);
}

void CDemoPen::Ring(DemoVec centre, float radius, float halfWidth, const DemoColour& colour)
{
    Ring(centre, radius, halfWidth, Solid(colour));
}

void CDemoPen::Ring(DemoVec centre, float radius, float halfWidth, const Paint& paint)
{
    // The outer edge lies halfWidth beyond the radius: radius 20 and halfWidth 2 give bounds 23
    // from the centre.
    float r = radius + halfWidth + 1;
    Shape([&](DemoVec p) { return SdRing(p, centre, radius, halfWidth); }, paint, centre - DemoVec{r, r},
          centre + DemoVec{r, r});
}

// Opacity falls from full at the centre to nothing at the radius; with falloff 2 it is a quarter
// halfway out. The pen is additive for this one shape, and its former mode is put back afterwards.
void CDemoPen::Glow(DemoVec centre, float radius, const DemoColour& colour, float falloff)
{
    bool additive = m_additive;
    m_additive = true;
    Shape([&](DemoVec p) { return SdCircle(p, centre, radius); },
          [&](DemoVec p) {
              float t = 1.0f - std::min(Length(p - centre) / radius, 1.0f);
              return WithAlpha(colour, colour.a * std::pow(t, falloff));
          },
          centre - DemoVec{radius, radius}, centre + DemoVec{radius, radius});
    m_additive = additive;
}

void CDemoPen::MirroredPolygon(const std::vector<DemoVec>& corners, const DemoColour& colour)
{
    MirroredPolygon(corners, Solid(colour));
}

void CDemoPen::MirroredPolygon(const std::vector<DemoVec>& corners, const Paint& paint)
{
    Polygon(corners, paint);
    std::vector<DemoVec> mirrored;
    // Mirroring reverses the direction in which the corners run round the outline, so they are
    // taken backwards to keep the original direction.
    for (auto it = corners.rbegin(); it != corners.rend(); ++it)
        mirrored.push_back({-it->x, it->y});
    // The paint is asked for the point on the original side, so the shading is mirrored too. Where
    // a polygon crosses x = 0 the two halves overlap and are painted twice.
    Polygon(mirrored, [&](DemoVec p) { return paint({-p.x, p.y}); });
}

// The colour is captured by value, so the paint may outlive the argument.
CDemoPen::Paint Solid(const DemoColour& colour)
{
    return [colour](DemoVec) { return colour; };
}

// With from 10 and to 30, a point at y = 15 is a quarter of the way from a to b. The two ends must
// differ, and the fraction is not limited here for points beyond them.
CDemoPen::Paint VerticalGradient(const DemoColour& a, const DemoColour& b, float from, float to)
{
    return [=](DemoVec p) { return Mix(a, b, (p.y - from) / (to - from)); };
}

CDemoPen::Paint HorizontalGradient(const DemoColour& a, const DemoColour& b, float from, float to)
{
    return [=](DemoVec p) { return Mix(a, b, (p.x - from) / (to - from)); };
}

// The light is an offset from the centre in radii, and the colour is brightest there at 1.3 times
// its value. One radius away the factor is about 0.89, and it never drops below 0.55.
CDemoPen::Paint RoundShade(const DemoColour& colour, DemoVec centre, float radius, DemoVec light)
{
    return [=](DemoVec p) {
        DemoVec d = (p - centre) * (1.0f / std::max(radius, 1e-3f));
        float lit = 1.0f - Length(d - light) * 0.55f;
        return Scaled(colour, 0.55f + std::clamp(lit, 0.0f, 1.0f) * 0.75f);
    };
}

CDemoPen::Paint Grainy(const DemoColour& colour, float amount, float cell, uint32_t seed)
{
    return [=](DemoVec p) {
        float n = FractalNoise(p.x / cell, p.y / cell, 3, seed);
        return Scaled(colour, 1.0f + (n - 0.5f) * 2.0f * amount);
    };
}
