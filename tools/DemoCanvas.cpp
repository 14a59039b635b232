/*
 * Provides a floating-point RGBA canvas for drawing pictures in code, with signed distance
 * functions for shapes and seeded noise for texture. Distances are negative inside a shape, zero
 * on its outline and positive outside. The canvas stores colours already multiplied by alpha,
 * while callers pass and receive plain ones: the drawing methods multiply on the way in and Get
 * divides on the way out. ToPicture turns the result into packed 8-bit pixels, and the functions
 * at the end map between a turned body and picture coordinates.
 */
#include "tools/DemoCanvas.h"

#include <numbers>

// Takes 0xRRGGBB: 0xFF8000 gives red 1, green 128 / 255 = 0.502 and blue 0. Alpha is passed
// through without clamping.
DemoColour Rgb(uint32_t rgb, float alpha)
{
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

DemoColour Mix(const DemoColour& a, const DemoColour& b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Alpha is left alone. Above 1 each channel saturates separately, so strong brightening can shift
// the hue.
DemoColour Scaled(const DemoColour& c, float brightness)
{
    return {std::clamp(c.r * brightness, 0.0f, 1.0f), std::clamp(c.g * brightness, 0.0f, 1.0f),
            std::clamp(c.b * brightness, 0.0f, 1.0f), c.a};
}

DemoColour WithAlpha(const DemoColour& c, float alpha)
{
    return {c.r, c.g, c.b, std::clamp(alpha, 0.0f, 1.0f)};
}

float SdCircle(DemoVec p, DemoVec centre, float radius)
{
    return Length(p - centre) - radius;
}

float SdEllipse(DemoVec p, DemoVec centre, DemoVec radii)
{
    // Not exact away from the outline, which is all an anti-aliased edge needs.
    DemoVec d = p - centre;
    // Scales the ellipse to a unit circle, so both radii must be non-zero; k is then 1 on the
    // outline.
    DemoVec q{d.x / radii.x, d.y / radii.y};
    float k = Length(q);
    // The gradient vanishes at the centre, so the depth is given directly as the smaller radius.
    if (k < 1e-6f)
        return -std::min(radii.x, radii.y);
    DemoVec gradient{q.x / radii.x, q.y / radii.y};
    // Dividing by the gradient turns k back into pixels. For radii (4, 2) and a point 6 to the
    // right, k is 1.5 and the gradient 0.375, giving 0.5 * 1.5 / 0.375 = 2.
    return (k - 1.0f) * k / std::max(Length(gradient), 1e-6f);
}

float SdBox(DemoVec p, DemoVec centre, DemoVec halfSize, float cornerRadius)
{
    // The box is shrunk by the corner radius here and grown again by the final subtraction, which
    // rounds the corners without changing the overall size.
    DemoVec d{std::fabs(p.x - centre.x) - halfSize.x + cornerRadius, std::fabs(p.y - centre.y) - halfSize.y + cornerRadius};
    DemoVec outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - cornerRadius;
}

float SdSegment(DemoVec p, DemoVec a, DemoVec b, float halfWidth)
{
    DemoVec pa = p - a;
    DemoVec ba = b - a;
    float lengthSq = Dot(ba, ba);
    // h is the nearest place along the segment, from 0 at a to 1 at b. If both ends coincide it
    // stays 0 and the shape becomes a disc.
    float h = lengthSq > 0.0f ? std::clamp(Dot(pa, ba) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return Length(pa - ba * h) - halfWidth;
}

float SdRing(DemoVec p, DemoVec centre, float radius, float halfWidth)
{
    return std::fabs(Length(p - centre) - radius) - halfWidth;
}

float SdPolygon(DemoVec p, const std::vector<DemoVec>& v)
{
    size_t n = v.size();
    // Fewer than three corners enclose nothing, so every point counts as far outside.
    if (n < 3)
        return 1e9f;
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i and starts at the last corner, which closes the outline. Squared distances are
    // compared, leaving one square root for the end.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i)
    {
        DemoVec e = v[j] - v[i];
        DemoVec w = p - v[i];
        // The lower bound keeps two equal neighbouring corners from dividing by zero.
        float h = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-12f), 0.0f, 1.0f);
        DemoVec b = w - e * h;
        d = std::min(d, Dot(b, b));
        bool c1 = p.y >= v[i].y;
        bool c2 = p.y < v[j].y;
        bool c3 = e.x * w.y > e.y * w.x;
        // Flips the sign for each edge that a horizontal ray from p crosses; an odd number of
        // flips means inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

float Hash01(int32_t x, int32_t y, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so negative coordinates work and equal inputs
    // always give equal results.
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // 24 bits fit a float exactly; the result runs from 0 to 1, both included.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

namespace
{
// Maps 0 to 0 and 1 to 1 with zero slope at both ends, so neighbouring noise cells join without a
// visible crease.
float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

int32_t Wrap(int32_t v, int32_t period)
{
    // The remainder keeps the sign of v: -1 with a period of 4 gives -1, moved up to 3. The period
    // must be positive.
    int32_t m = v % period;
    return m < 0 ? m + period : m;
}

template <class Corner> float Interpolate(float x, float y, Corner corner)
{
    // Floor, unlike a cast, rounds down below zero: -0.25 lies in cell -1 at 0.75, so the pattern
    // runs on evenly across the axes.
    float fx = std::floor(x);
    float fy = std::floor(y);
    int32_t ix = static_cast<int32_t>(fx);
    int32_t iy = static_cast<int32_t>(fy);
    float tx = Smooth(x - fx);
    float ty = Smooth(y - fy);
    float a = corner(ix, iy);
    float b = corner(ix + 1, iy);
    float c = corner(ix, iy + 1);
    float d = corner(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}
} // namespace

float ValueNoise(float x, float y, uint32_t seed)
{
    return Interpolate(x, y, [seed](int32_t ix, int32_t iy) { return Hash01(ix, iy, seed); });
}

float FractalNoise(float x, float y, int octaves, uint32_t seed)
{
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        weight *= 0.5f;
    }
    // Dividing by the summed weights (0.875 for three octaves) keeps the result between 0 and 1.
    // At least one octave is required.
    return sum / total;
}

// Wrapping the corner indices makes the right edge of the last cell use the same values as column
// 0, so the pattern tiles.
float PeriodicNoise(float x, float y, int period, uint32_t seed)
{
    return Interpolate(x, y, [seed, period](int32_t ix, int32_t iy) {
        return Hash01(Wrap(ix, period), Wrap(iy, period), seed);
    });
}

float PeriodicFractalNoise(float x, float y, int period, int octaves, uint32_t seed)
{
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        sum += PeriodicNoise(x, y, period, seed + static_cast<uint32_t>(i) * 101u) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        // Doubles together with the coordinates, so every octave repeats over the same original
        // span: 4 cells, then 8 half-sized ones.
        period *= 2;
        weight *= 0.5f;
    }
    return sum / total;
}

CDemoCanvas::CDemoCanvas(int32_t width, int32_t height)
    : m_width(width), m_height(height), m_rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0.0f)
{
}

void CDemoCanvas::Clear(const DemoColour& colour)
{
    for (size_t i = 0; i < m_rgba.size(); i += 4)
    {
        m_rgba[i] = colour.r * colour.a;
        m_rgba[i + 1] = colour.g * colour.a;
        m_rgba[i + 2] = colour.b * colour.a;
        m_rgba[i + 3] = colour.a;
    }
}

// Paints the colour over what is there; pixels outside the canvas are ignored. Half-covering white
// on opaque black gives 0.5 in each channel and alpha 0.5 + 0.5 = 1.
void CDemoCanvas::Blend(int32_t x, int32_t y, const DemoColour& colour, float coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    float* p = &m_rgba[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    float a = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    p[0] = colour.r * a + p[0] * (1.0f - a);
    p[1] = colour.g * a + p[1] * (1.0f - a);
    p[2] = colour.b * a + p[2] * (1.0f - a);
    p[3] = a + p[3] * (1.0f - a);
}

void CDemoCanvas::AddLight(int32_t x, int32_t y, const DemoColour& colour, float coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    float* p = &m_rgba[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    float a = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    // Alpha has to rise first, because it is the cap for the channels below: a premultiplied
    // channel above its alpha would read back from Get as more than 1.
    p[3] = std::max(p[3], a);
    p[0] = std::min(p[0] + colour.r * a, p[3]);
    p[1] = std::min(p[1] + colour.g * a, p[3]);
    p[2] = std::min(p[2] + colour.b * a, p[3]);
}

DemoColour CDemoCanvas::Get(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    const float* p = &m_rgba[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    // Avoids dividing by zero; a fully transparent pixel has no colour to recover.
    if (p[3] <= 0.0f)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void CDemoCanvas::Set(int32_t x, int32_t y, const DemoColour& colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    float* p = &m_rgba[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    float a = std::clamp(colour.a, 0.0f, 1.0f);
    p[0] = std::clamp(colour.r, 0.0f, 1.0f) * a;
    p[1] = std::clamp(colour.g, 0.0f, 1.0f) * a;
    p[2] = std::clamp(colour.b, 0.0f, 1.0f) * a;
    p[3] = a;
}

void CDemoCanvas::Glow(DemoVec centre, float radius, const DemoColour& colour, float falloff)
{
    Fill([&](DemoVec p) { return SdCircle(p, centre, radius); },
         [&](DemoVec p) {
             // Falls from 1 at the centre to 0 at the radius. With a falloff of 2, halfway out
             // leaves a quarter of the alpha.
             float t = 1.0f - std::min(Length(p - centre) / radius, 1.0f);
             return WithAlpha(colour, colour.a * std::pow(t, falloff));
         },
         centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius, true);
}

void CDemoCanvas::Draw(const CDemoCanvas& other, int32_t left, int32_t top)
{
    for (int32_t y = 0; y < other.m_height; ++y)
        for (int32_t x = 0; x < other.m_width; ++x)
        {
            // Get returns the plain colour, which is what Blend expects, as it multiplies by alpha
            // itself. Blend also clips whatever hangs over the edge.
            DemoColour c = other.Get(x, y);
            if (c.a > 0.0f)
                Blend(left + x, top + y, c);
        }
}

PackPicture CDemoCanvas::ToPicture() const
{
    PackPicture picture(m_width, m_height, 0);
    std::vector<DemoColour> colours(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    std::vector<uint8_t> known(colours.size(), 0);
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x)
        {
            size_t i = static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x);
            colours[i] = Get(x, y);
            known[i] = colours[i].a > 0.0f ? 1 : 0;
        }
    // Two passes of spreading the nearest colour into the transparent rim.
    for (int pass = 0; pass < 2; ++pass)
    {
        // New finds go into a copy, so one pass spreads colours by exactly one pixel and does not
        // run on along the scan direction.
        std::vector<uint8_t> next = known;
        for (int32_t y = 0; y < m_height; ++y)
            for (int32_t x = 0; x < m_width; ++x)
            {
                size_t i = static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x);
                if (known[i])
                    continue;
                const int32_t dx[4] = {-1, 1, 0, 0};
                const int32_t dy[4] = {0, 0, -1, 1};
                for (int k = 0; k < 4; ++k)
                {
                    int32_t nx = x + dx[k];
                    int32_t ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height)
                        continue;
                    size_t j = static_cast<size_t>(ny) * static_cast<size_t>(m_width) + static_cast<size_t>(nx);
                    if (known[j])
                    {
                        // Takes the colour but not the alpha: the pixel stays invisible, yet
                        // smooth scaling will mix in a matching colour instead of black.
                        colours[i] = WithAlpha(colours[j], 0.0f);
                        next[i] = 1;
                        break;
                    }
                }
            }
        known.swap(next);
    }
    for (size_t i = 0; i < colours.size(); ++i)
    {
        const DemoColour& c = colours[i];
        auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        // Packs as 0xAARRGGBB, each channel rounded to the nearest step: 0.5 becomes 127.5 and
        // then 128.
        picture.pixels[i] = byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
    }
    return picture;
}

float TurnedFrameHeading(int32_t frame, int32_t frameCount)
{
    constexpr float Pi = std::numbers::pi_v<float>;
    // fmod(a + 3 pi / 2, 2 pi) = k step, so a = k step - 3 pi / 2 (taken
    // into [0, 2 pi) since only sin and cos of it are used).
    float a = static_cast<float>(frame) * 2.0f * Pi / static_cast<float>(frameCount) - 1.5f * Pi;
    // One added turn is enough for frames from 0 up, since the lowest value is -3 pi / 2. Frame 0
    // gives pi / 2; of 8 frames, frame 6 gives 0.
    return a < 0.0f ? a + 2.0f * Pi : a;
}

// At heading 0 body y points down the picture and body x to the left; at pi / 2 body y points
// right and body x down.
DemoVec DemoBodyFrame::ToPicture(DemoVec body) const
{
    float s = std::sin(heading);
    float c = std::cos(heading);
    return {centre.x + scale * (s * body.y - c * body.x), centre.y + scale * (s * body.x + c * body.y)};
}

// Undoes ToPicture; scale must not be 0. With heading 0, scale 2 and centre (10, 10), body (3, 4)
// maps to (4, 18), and d = (-6, 8) leads back to (3, 4).
DemoVec DemoBodyFrame::ToBody(DemoVec picture) const
{
    float s = std::sin(heading);
    float c = std::cos(heading);
    DemoVec d = picture - centre;
    // The body-to-picture map is a reflection through the heading (starboard
    // maps to the screen's left when facing down), so it is its own inverse.
    return {(-c * d.x + s * d.y) / scale, (s * d.x + c * d.y) / scale};
}
