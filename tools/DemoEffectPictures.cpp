// Lights, shots, rockets and blasts of the demo pictures.  Most are drawn
// additively by the game: their colour is the light's, their alpha its
// strength, and where they are dark they add nothing.

#include "tools/DemoRecipes.h"

namespace
{
const DemoColour White = Rgb(0xFFFFFF);

// Sets every pixel from a light function of the pixel centre: the colour
// and strength (0 to 1) of the light there.
template <class Light> void Lights(CDemoCanvas& canvas, Light light)
{
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x)
        {
            DemoColour c = light(DemoVec{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            if (c.a > 0.0f)
                canvas.AddLight(x, y, c, 1.0f);
        }
}

// Hot white at the centre turning into the colour at the rim.
DemoColour HotColour(const DemoColour& colour, float heat)
{
    return heat > 0.5f ? Mix(colour, White, (heat - 0.5f) * 2.0f) : colour;
}

// Light of strength v: its colour turning white as it gets stronger.
DemoColour LightOf(const DemoColour& colour, float v)
{
    return WithAlpha(HotColour(colour, v), v);
}

float Falloff(float distance, float radius, float power)
{
    return std::pow(std::clamp(1.0f - distance / radius, 0.0f, 1.0f), power);
}

// A light about the picture's middle: strength(d, r) for the offset d of a
// point from the middle, r being the largest radius that fits, less inset.
template <class Strength>
void CentredLight(const DemoPictureEntry& e, CDemoCanvas& canvas, uint32_t fallback, float inset, Strength strength)
{
    DemoColour colour = ParamColour(e, "colour", fallback);
    DemoVec c = Centre(canvas);
    float r = std::min(c.x, c.y) - inset;
    Lights(canvas, [&](DemoVec p) { return LightOf(colour, std::clamp(strength(p - c, r), 0.0f, 1.0f)); });
}

// A strip of light across a rectangle: strongest at the given column,
// fading toward far (along y) when fade is set.
void Strip(CDemoCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, float peak, float width,
           const DemoColour& colour, bool fadeDown)
{
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
        {
            float across = std::exp(-std::pow((static_cast<float>(x) + 0.5f - peak) / width, 2.0f));
            float along = fadeDown ? 1.0f - static_cast<float>(y - top) / static_cast<float>(bottom - top) : 1.0f;
            float v = across * along;
            canvas.AddLight(x, y, HotColour(colour, v), v);
        }
}
} // namespace

void DrawGlow(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    float falloff = e.params.Number("falloff", 2.0f);
    CentredLight(e, canvas, 0xFFFFFF, 0.0f, [&](DemoVec d, float r) { return Falloff(Length(d), r, falloff); });
}

void DrawFlame(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // The nozzle at the bottom middle, the tip at the top: drawn turned with
    // its owner, whose forward is the picture's down.
    DemoColour colour = ParamColour(e, "colour", 0x80C0FF);
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    Lights(canvas, [&](DemoVec p) {
        float v = std::clamp((h - 2.0f - p.y) / (h - 4.0f), 0.0f, 1.0f); // 0 at the nozzle, 1 at the tip
        float half = (w * 0.22f) * std::pow(1.0f - v, 0.6f) + 0.5f;
        float across = std::clamp(1.0f - std::fabs(p.x - w * 0.5f) / half, 0.0f, 1.0f);
        return LightOf(colour, across * std::pow(1.0f - v, 0.9f) * (p.y < h - 1.0f ? 1.0f : 0.0f));
    });
}

void DrawStar(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CentredLight(e, canvas, 0xFFF0C0, 0.0f, [](DemoVec d, float r) {
        float rays = std::max(std::exp(-std::fabs(d.y) * 12.0f / r) * Falloff(std::fabs(d.x), r, 1.5f),
                              std::exp(-std::fabs(d.x) * 12.0f / r) * Falloff(std::fabs(d.y), r, 1.5f));
        return rays + Falloff(Length(d), r * 0.5f, 2.0f);
    });
}

void DrawShield(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CentredLight(e, canvas, 0x60C0FF, 5.0f, [](DemoVec d, float r) {
        float rim = std::exp(-std::pow((Length(d) - r) / 2.5f, 2.0f));
        float inside = Length(d) < r ? 0.12f + 0.25f * std::pow(Length(d) / r, 4.0f) : 0.0f;
        // A faint honeycomb over the bubble.
        float cell = std::fabs(std::sin(d.x * 0.5f) * std::sin((d.y + d.x * 0.5f) * 0.5f));
        return rim + inside * (0.7f + 0.3f * cell);
    });
}

void DrawBurst(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    float t = LoopPhase(e, frame);
    CentredLight(e, canvas, 0xFFD080, 2.0f, [t](DemoVec d, float r) {
        float a = std::atan2(d.y, d.x);
        float ring = std::exp(-std::pow((Length(d) - r * (0.2f + 0.8f * t)) / 3.0f, 2.0f)) * (1.0f - t);
        float sparks = std::pow(std::max(0.0f, std::cos(a * 8.0f + t * DemoPi * 2.0f)), 12.0f) * Falloff(Length(d), r, 0.8f);
        float core = Falloff(Length(d), r * 0.45f, 1.5f) * (0.6f + 0.4f * std::cos(t * 2.0f * DemoPi));
        return ring + sparks * 0.8f + core;
    });
}

void DrawSmoke(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // Light grey on nothing: right for the alpha blend, and for the
    // colour blend, where black leaves the picture behind unchanged.
    DemoVec c = Centre(canvas);
    float r = std::min(c.x, c.y);
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x)
        {
            DemoVec p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float n = FractalNoise(p.x / 7.0f, p.y / 7.0f, 3, 5u);
            float v = Falloff(Length(p - c), r, 1.6f) * (0.55f + 0.45f * n);
            if (v > 0.0f)
                canvas.Set(x, y, {0.85f * v, 0.85f * v, 0.85f * v, v});
        }
}

void DrawSplinter(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CDemoPen pen(canvas, DemoTransform{}, true);
    DemoVec c = Centre(canvas);
    pen.Polygon({c + DemoVec{0, -3.5f}, c + DemoVec{2, 0}, c + DemoVec{0, 3.5f}, c + DemoVec{-2, 0}}, Rgb(0xFFE8B0));
}

void DrawBullet(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // About the game's pivot (7.2, 16), pointing down the picture.
    DemoColour colour = ParamColour(e, "colour", 0xFFC040);
    DemoVec c{7.2f, 16.0f};
    Lights(canvas, [&](DemoVec p) {
        DemoVec d = p - c;
        float k = Length({d.x / 6.0f, d.y / 15.0f});
        float v = std::pow(std::clamp(1.0f - k, 0.0f, 1.0f), 0.8f);
        return LightOf(colour, v);
    });
}

void DrawPlasma(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // The head in (9, 2)-(14, 15), the tail in (2, 2)-(7, 32), cut apart by
    // the game.
    DemoColour colour = ParamColour(e, "colour", 0x60C0FF);
    Lights(canvas, [&](DemoVec p) {
        if (p.x >= 9 && p.x < 14 && p.y >= 2 && p.y < 15)
        {
            float k = Length({(p.x - 11.5f) / 2.5f, (p.y - 8.5f) / 6.5f});
            float v = std::clamp(1.2f - k, 0.0f, 1.0f);
            return LightOf(colour, v);
        }
        return DemoColour{0, 0, 0, 0};
    });
    Strip(canvas, 2, 2, 7, 32, 4.5f, 1.6f, colour, true);
}

void DrawLaserBolt(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // The bolt fills (8, 0)-(22, 32); its row 16 doubles as the beam's
    // cross-section, so the middle rows are all alike.
    DemoColour colour = ParamColour(e, "colour", 0xFF3030);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 8; x < 22; ++x)
        {
            float across = std::exp(-std::pow((static_cast<float>(x) + 0.5f - 15.0f) / 3.2f, 2.0f));
            float ends = std::clamp(std::min(static_cast<float>(y) + 0.5f, 32.0f - static_cast<float>(y) - 0.5f) / 3.0f, 0.0f, 1.0f);
            float v = across * ends;
            canvas.AddLight(x, y, HotColour(colour, across), v);
        }
}

void DrawProton(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // Head in (11, 5)-(24, 22), tail in (2, 2)-(7, 32).
    DemoColour colour = ParamColour(e, "colour", 0x30F060);
    DemoVec c{17.5f, 13.5f};
    Lights(canvas, [&](DemoVec p) {
        if (p.x >= 11 && p.x < 24 && p.y >= 5 && p.y < 22)
        {
            float v = Falloff(Length(p - c), 7.0f, 0.9f);
            return LightOf(colour, v);
        }
        return DemoColour{0, 0, 0, 0};
    });
    Strip(canvas, 2, 2, 7, 32, 4.5f, 1.8f, colour, true);
}

void DrawSonicWave(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // A wave front bulging forward (down the picture) inside (3, 3)-(57, 44).
    DemoColour colour = ParamColour(e, "colour", 0xD0E0FF);
    DemoVec c{30.0f, 4.0f};
    Lights(canvas, [&](DemoVec p) {
        if (p.x < 3 || p.x >= 57 || p.y < 3 || p.y >= 44)
            return DemoColour{0, 0, 0, 0};
        DemoVec d = p - c;
        float front = std::exp(-std::pow((Length(d) - 34.0f) / 2.5f, 2.0f));
        float ends = std::clamp(d.y / 20.0f, 0.0f, 1.0f);
        float v = front * ends;
        return LightOf(colour, v);
    });
}

void DrawTarget(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // The marker in (0, 1)-(32, 32); row 0, columns 0 to 5, is the sight
    // line's cross-section.
    DemoColour colour = ParamColour(e, "colour", 0xFF3030);
    CDemoPen pen(canvas, DemoTransform{}, true);
    DemoVec c{16, 16.5f};
    pen.Ring(c, 11, 1.3f, colour);
    for (int i = 0; i < 4; ++i)
    {
        float a = static_cast<float>(i) * DemoPi * 0.5f + DemoPi * 0.25f;
        DemoVec d{std::cos(a), std::sin(a)};
        pen.Line(c + d * 7.0f, c + d * 14.5f, 1.2f, colour);
    }
    pen.Circle(c, 2, HotColour(colour, 1.0f));
    for (int32_t x = 0; x < 5; ++x)
    {
        float v = std::exp(-std::pow((static_cast<float>(x) + 0.5f - 2.5f) / 1.5f, 2.0f));
        canvas.AddLight(x, 0, HotColour(colour, v), v);
    }
}

void DrawLightning(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // Row 0, columns 0 to 13: a bolt's cross-section about column 3; below
    // it, (0, 2)-(32, 32), a spark ball; pixel (16, 16) a single spark.
    DemoColour colour = ParamColour(e, "colour", 0x90E8FF);
    for (int32_t x = 0; x < 14; ++x)
    {
        float v = std::exp(-std::pow((static_cast<float>(x) + 0.5f - 3.5f) / 2.0f, 2.0f));
        canvas.AddLight(x, 0, HotColour(colour, v), v);
    }
    DemoVec c{16.5f, 16.5f};
    for (int32_t y = 2; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
        {
            DemoVec d = DemoVec{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - c;
            float a = std::atan2(d.y, d.x);
            float arcs = std::pow(std::max(0.0f, std::cos(a * 5.0f + Length(d) * 0.6f)), 16.0f) * Falloff(Length(d), 15.0f, 0.7f);
            float v = std::min(1.0f, Falloff(Length(d), 9.0f, 1.5f) + arcs);
            canvas.AddLight(x, y, HotColour(colour, v), v);
        }
    canvas.AddLight(16, 16, White, 1.0f);
}

void DrawFireBall(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // Drawn with the normal blend: an opaque ball with a fiery skin.
    DemoColour colour = ParamColour(e, "colour", 0xFF9020);
    DemoVec c = Centre(canvas);
    float r = std::min(c.x, c.y) - 1.0f;
    CDemoPen pen(canvas);
    pen.Circle(c, r, [&](DemoVec p) {
        DemoVec d = p - c;
        float swirl = FractalNoise(d.x / 4.0f + std::atan2(d.y, d.x), d.y / 4.0f, 3, 17u);
        float heat = 1.0f - Length(d) / r;
        return Mix(Scaled(colour, 0.6f + swirl * 0.6f), Rgb(0xFFF4C0), heat * heat * 1.5f);
    });
}

void DrawLightningBall(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CentredLight(e, canvas, 0x70E0FF, 0.0f, [](DemoVec d, float r) {
        float a = std::atan2(d.y, d.x);
        float arcs = std::pow(std::max(0.0f, std::sin(a * 3.0f + std::sin(Length(d) * 0.7f) * 1.5f)), 20.0f);
        return Falloff(Length(d), r * 0.55f, 1.2f) + arcs * Falloff(Length(d), r, 0.5f);
    });
}

void DrawRing(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CentredLight(e, canvas, 0xFF70FF, 6.0f, [](DemoVec d, float r) { return std::exp(-std::pow((Length(d) - r) / 2.2f, 2.0f)); });
}

void DrawPhotonFlame(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    float turn = LoopPhase(e, frame) * 2.0f * DemoPi / 3.0f; // three arms: a third of a turn loops
    CentredLight(e, canvas, 0xB070FF, 0.0f, [turn](DemoVec d, float r) {
        float a = std::atan2(d.y, d.x);
        float arms = std::pow(0.5f + 0.5f * std::cos(3.0f * (a - turn) + Length(d) * 0.35f), 3.0f);
        return arms * Falloff(Length(d), r, 0.8f) + Falloff(Length(d), r * 0.4f, 1.2f);
    });
}

void DrawRocket(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // Flies toward the bottom of the picture: nose down, fins at the top.
    DemoColour colour = ParamColour(e, "colour", 0xD0D0D8);
    DemoColour accent = ParamColour(e, "accent", 0xE04020);
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    float mid = w * 0.5f;
    CDemoPen pen(canvas);
    pen.Polygon({{mid - 3, 4}, {mid - 7.5f, 1}, {mid - 7.5f, 9}, {mid - 3, 11}}, accent);
    pen.Polygon({{mid + 3, 4}, {mid + 3, 11}, {mid + 7.5f, 9}, {mid + 7.5f, 1}}, accent);
    pen.Rect(mid - 3, 2, mid + 3, h - 8, HorizontalGradient(Mix(colour, White, 0.4f), Scaled(colour, 0.55f), mid - 3, mid + 3));
    pen.Polygon({{mid - 3, h - 8}, {mid + 3, h - 8}, {mid, h - 1}}, accent);
    pen.Rect(mid - 3, h * 0.45f, mid + 3, h * 0.45f + 2.5f, accent);
    pen.Rect(mid - 2, 0.5f, mid + 2, 2.5f, Rgb(0x303030));
}

void DrawMissilePack(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    DemoColour colour = ParamColour(e, "colour", 0x8890A0);
    DemoColour accent = ParamColour(e, "accent", 0xFFC040);
    float h = static_cast<float>(e.height);
    CDemoPen pen(canvas);
    for (int i = 0; i < 3; ++i)
    {
        float x = 5.0f + 7.0f * static_cast<float>(i);
        pen.Rect(x - 2, 6, x + 2, h - 7, HorizontalGradient(Rgb(0xE8E8F0), Rgb(0x8088A0), x - 2, x + 2));
        pen.Polygon({{x - 2, h - 7}, {x + 2, h - 7}, {x, h - 2}}, accent);
    }
    pen.Box({12, 10}, {11, 3.5f}, 1.5f, colour);
    pen.Box({12, h - 14}, {11, 2.5f}, 1.0f, colour);
}

void DrawNukeBomb(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // Falls nose first; the game turns it by its heading, pi when nose down:
    // the nose is at the top of the picture.
    DemoColour colour = ParamColour(e, "colour", 0x606858);
    DemoColour accent = ParamColour(e, "accent", 0xFFE020);
    CDemoPen pen(canvas);
    pen.Polygon({{5, 38}, {19, 38}, {23, 47}, {1, 47}}, Scaled(colour, 0.6f));
    pen.Ellipse({12, 20}, {8, 18}, RoundShade(colour, {12, 18}, 18));
    pen.Rect(4.5f, 28, 19.5f, 31, accent);
    DemoVec c{12, 16};
    pen.Circle(c, 5, accent);
    for (int i = 0; i < 3; ++i)
    {
        float a = static_cast<float>(i) * 2.0f * DemoPi / 3.0f - DemoPi * 0.5f;
        pen.Polygon({c, c + DemoVec{std::cos(a - 0.5f), std::sin(a - 0.5f)} * 4.6f, c + DemoVec{std::cos(a + 0.5f), std::sin(a + 0.5f)} * 4.6f},
                    Rgb(0x202020));
    }
    pen.Circle(c, 1.2f, accent);
}

void DrawMinesPack(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    DemoColour colour = ParamColour(e, "colour", 0x90A040);
    DemoColour accent = ParamColour(e, "accent", 0xFF3020);
    DemoVec c = Centre(canvas);
    float phase = LoopPhase(e, frame);
    CDemoPen pen(canvas, DemoTransform::Turned(c, phase * DemoPi * 0.5f));
    for (int i = 0; i < 4; ++i)
    {
        float a = static_cast<float>(i) * DemoPi * 0.5f;
        DemoVec d{std::cos(a), std::sin(a)};
        pen.Polygon({d * 15.0f, d * 8.0f + DemoVec{-d.y, d.x} * 3.0f, d * 8.0f - DemoVec{-d.y, d.x} * 3.0f}, Scaled(colour, 0.6f));
    }
    CDemoPen flat(canvas, DemoTransform::Offset(c));
    flat.Circle({0, 0}, 9.5f, RoundShade(colour, {0, 0}, 9.5f));
    float blink = 0.5f + 0.5f * std::cos(phase * 2.0f * DemoPi);
    flat.Circle({0, 0}, 3, Scaled(accent, 0.3f + 0.7f * blink));
    flat.Glow({0, 0}, 8, WithAlpha(accent, 0.6f * blink));
}

void DrawSpaceMine(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CentredLight(e, canvas, 0x40FF60, 0.0f, [](DemoVec d, float r) {
        float spikes = std::pow(std::max(0.0f, std::cos(std::atan2(d.y, d.x) * 3.0f)), 6.0f);
        return spikes * Falloff(Length(d), r, 1.0f) + Falloff(Length(d), r * 0.45f, 1.0f);
    });
}

void DrawExplosion(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // A ball of fire that swells and burns out over the frames.
    DemoColour colour = ParamColour(e, "colour", 0xFFA030);
    bool heavy = e.params.Integer("heavy", 0) != 0;
    float t = Progress(e, frame);
    DemoVec c = Centre(canvas);
    float full = std::min(c.x, c.y) - 2.0f;
    float radius = full * (0.25f + 0.75f * std::pow(t, 0.55f));
    float strength = t < 0.55f ? 1.0f : 1.0f - (t - 0.55f) / 0.45f;
    uint32_t seed = heavy ? 91u : 57u;
    Lights(canvas, [&](DemoVec p) {
        DemoVec d = p - c;
        float n = FractalNoise(d.x / (full * 0.25f) + t * 2.0f, d.y / (full * 0.25f) - t * 1.5f, 4, seed);
        float edge = radius * (0.75f + 0.5f * n);
        float inside = std::clamp(1.0f - Length(d) / edge, 0.0f, 1.0f);
        float heat = inside * (1.2f - t);
        DemoColour c1 = Mix(Rgb(heavy ? 0x801008 : 0xA02808), colour, std::clamp(heat * 2.0f, 0.0f, 1.0f));
        DemoColour c2 = Mix(c1, Rgb(0xFFF8E0), std::clamp(heat * 1.6f - 0.6f, 0.0f, 1.0f));
        float v = std::clamp(std::pow(inside, 0.6f) * strength * (0.6f + 0.5f * n), 0.0f, 1.0f);
        return WithAlpha(c2, v);
    });
    if (heavy)
    {
        // Sparks thrown out with the blast.
        CDemoPen pen(canvas, DemoTransform{}, true);
        for (int i = 0; i < 14; ++i)
        {
            float a = Hash01(i, 0, seed) * 2.0f * DemoPi;
            float reach = full * (0.3f + 0.7f * t) * (0.6f + 0.4f * Hash01(i, 1, seed));
            pen.Circle(c + DemoVec{std::cos(a), std::sin(a)} * reach, 1.5f, WithAlpha(Rgb(0xFFE0A0), strength));
        }
    }
}

void DrawDebris(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    DemoColour colour = ParamColour(e, "colour", 0x808890);
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    CDemoPen pen(canvas);
    if (e.params.Text("shape") == "bar")
    {
        pen.Polygon({{1, 4}, {w - 2, 2}, {w - 1, h - 5}, {3, h - 2}}, VerticalGradient(Mix(colour, White, 0.3f), Scaled(colour, 0.5f), 2, h - 2));
        pen.Line({6, h * 0.5f}, {w - 6, h * 0.5f - 1}, 0.8f, Scaled(colour, 0.4f));
        return;
    }
    std::vector<DemoVec> plate = {{2, 7}, {10, 1}, {21, 4}, {22, 15}, {15, 22}, {4, 19}};
    pen.Polygon(plate, RoundShade(colour, {12, 12}, 12));
    pen.Circle({8, 9}, 1.5f, Scaled(colour, 0.4f));
    pen.Circle({16, 15}, 1.5f, Scaled(colour, 0.4f));
}

void DrawFlamerFire(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // A jet from the bottom middle upward: it reaches out over the first 16
    // frames and dies away from frame 22.
    DemoColour colour = ParamColour(e, "colour", 0xFF9030);
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    float f = static_cast<float>(frame);
    float reach = std::clamp((f + 1.0f) / 16.0f, 0.0f, 1.0f) * (h - 2.0f);
    float fade = f < 22.0f ? 1.0f : std::max(0.0f, 1.0f - (f - 21.0f) / 6.0f);
    Lights(canvas, [&](DemoVec p) {
        float along = h - p.y;
        if (along > reach)
            return DemoColour{0, 0, 0, 0};
        float k = along / std::max(reach, 1.0f);
        float half = 2.5f + (w * 0.5f - 3.0f) * std::sqrt(k);
        float across = std::clamp(1.0f - std::fabs(p.x - w * 0.5f) / half, 0.0f, 1.0f);
        float flicker = 0.6f + 0.4f * FractalNoise(p.x / 5.0f, (p.y + f * 9.0f) / 6.0f, 3, 23u);
        float v = across * (1.0f - 0.6f * k) * flicker * fade;
        return WithAlpha(HotColour(colour, v * (1.0f - k)), v);
    });
}

void DrawVortex(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    DemoVec c = Centre(canvas);
    float r = std::min(c.x, c.y);
    DemoColour inner = Rgb(0xC0F0FF);
    DemoColour outer = Rgb(0x8040FF);
    Lights(canvas, [&](DemoVec p) {
        DemoVec d = p - c;
        float a = std::atan2(d.y, d.x);
        float arms = std::pow(0.5f + 0.5f * std::cos(3.0f * a + Length(d) * 0.12f), 2.0f);
        float v = std::min(1.0f, arms * Falloff(Length(d), r, 1.2f) + Falloff(Length(d), r * 0.3f, 1.5f));
        return WithAlpha(Mix(outer, inner, Falloff(Length(d), r, 1.0f)), v);
    });
}
