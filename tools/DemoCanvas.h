#pragma once

#include "tools/SpritePackWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// A point or a direction in picture pixels (x right, y down).
struct DemoVec
{
    float x = 0.0f;
    float y = 0.0f;
};
inline DemoVec operator+(DemoVec a, DemoVec b) { return {a.x + b.x, a.y + b.y}; }
inline DemoVec operator-(DemoVec a, DemoVec b) { return {a.x - b.x, a.y - b.y}; }
inline DemoVec operator*(DemoVec a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(DemoVec a, DemoVec b) { return a.x * b.x + a.y * b.y; }
inline float Length(DemoVec a) { return std::sqrt(Dot(a, a)); }

// A colour with straight (not premultiplied) alpha, each channel 0 to 1.
struct DemoColour
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};
// 0xRRGGBB, opaque unless an alpha is given.
DemoColour Rgb(uint32_t rgb, float alpha = 1.0f);
DemoColour Mix(const DemoColour& a, const DemoColour& b, float t);
DemoColour Scaled(const DemoColour& c, float brightness);
DemoColour WithAlpha(const DemoColour& c, float alpha);

// Signed distances in pixels (negative inside) of the few shapes the demo
// pictures are built from.
float SdCircle(DemoVec p, DemoVec centre, float radius);
float SdEllipse(DemoVec p, DemoVec centre, DemoVec radii);
float SdBox(DemoVec p, DemoVec centre, DemoVec halfSize, float cornerRadius = 0.0f);
float SdSegment(DemoVec p, DemoVec a, DemoVec b, float halfWidth);
float SdRing(DemoVec p, DemoVec centre, float radius, float halfWidth);
// Any simple polygon, corners in order.
float SdPolygon(DemoVec p, const std::vector<DemoVec>& corners);

// Smooth random values in 0 to 1, the same on every run; the periodic form
// repeats every period cells so a picture tiles without a seam.
float ValueNoise(float x, float y, uint32_t seed);
float FractalNoise(float x, float y, int octaves, uint32_t seed);
float PeriodicNoise(float x, float y, int period, uint32_t seed);
float PeriodicFractalNoise(float x, float y, int period, int octaves, uint32_t seed);
// A value in 0 to 1 for an integer point.
float Hash01(int32_t x, int32_t y, uint32_t seed);

// A picture being drawn: premultiplied RGBA in floats, transparent black
// when new.  Shapes are filled with anti-aliased edges from their signed
// distance; paint gives the colour at each point.
class CDemoCanvas
{
public:
    CDemoCanvas(int32_t width, int32_t height);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

    void Clear(const DemoColour& colour);
    // Normal "over" blending of a colour with the given coverage.
    void Blend(int32_t x, int32_t y, const DemoColour& colour, float coverage = 1.0f);
    // Light added on top (the colour's alpha scales it); the pixel's own
    // alpha rises to at least the light's.
    void AddLight(int32_t x, int32_t y, const DemoColour& colour, float coverage = 1.0f);
    DemoColour Get(int32_t x, int32_t y) const;
    void Set(int32_t x, int32_t y, const DemoColour& colour);

    // Fills every pixel whose centre (x + 0.5, y + 0.5) lies inside the
    // shape: sd(point) gives the signed distance, paint(point) the colour.
    // The box limits the pixels tried (left, top, right, bottom).
    template <class Sd, class Paint>
    void Fill(Sd sd, Paint paint, float left, float top, float right, float bottom, bool additive = false)
    {
        int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(left)) - 1);
        int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(top)) - 1);
        int32_t x1 = std::min(m_width, static_cast<int32_t>(std::ceil(right)) + 1);
        int32_t y1 = std::min(m_height, static_cast<int32_t>(std::ceil(bottom)) + 1);
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
            {
                DemoVec p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                float coverage = std::clamp(0.5f - sd(p), 0.0f, 1.0f);
                if (coverage <= 0.0f)
                    continue;
                if (additive)
                    AddLight(x, y, paint(p), coverage);
                else
                    Blend(x, y, paint(p), coverage);
            }
    }
    template <class Sd, class Paint> void Fill(Sd sd, Paint paint, bool additive = false)
    {
        Fill(sd, paint, 0.0f, 0.0f, static_cast<float>(m_width), static_cast<float>(m_height), additive);
    }
    // The same with one colour.
    template <class Sd> void FillSolid(Sd sd, const DemoColour& colour)
    {
        Fill(sd, [&](DemoVec) { return colour; });
    }

    // A soft round light: brightest at the centre, gone at the radius.
    void Glow(DemoVec centre, float radius, const DemoColour& colour, float falloff = 2.0f);
    // Every pixel's colour (not its alpha) from paint(point, current colour).
    template <class Paint> void Recolour(Paint paint)
    {
        for (int32_t y = 0; y < m_height; ++y)
            for (int32_t x = 0; x < m_width; ++x)
            {
                DemoVec p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                Set(x, y, paint(p, Get(x, y)));
            }
    }
    // Another canvas drawn over this one with its top-left at (x, y).
    void Draw(const CDemoCanvas& other, int32_t x, int32_t y);

    // ARGB words; pixels left fully transparent take the colour of a
    // neighbour, so scaled and filtered draws show no dark fringe.
    PackPicture ToPicture() const;

private:
    int32_t m_width;
    int32_t m_height;
    std::vector<float> m_rgba; // premultiplied
};

// Heading a of the game (pointing along (sin a, cos a), y down) of the
// pre-turned frame k of a 72-frame sprite: the frame shows
// fmod(a + 3 pi / 2, 2 pi) = k x 2 pi / 72.
float TurnedFrameHeading(int32_t frame, int32_t frameCount);

// The frame of an object with heading a: starboard (dx) and forward (dy)
// in the object's own frame, about a centre in the picture.
struct DemoBodyFrame
{
    DemoVec centre;
    float heading = 0.0f;
    float scale = 1.0f;

    // Picture point of a body point, and the body point of a picture point.
    DemoVec ToPicture(DemoVec body) const;
    DemoVec ToBody(DemoVec picture) const;
};
