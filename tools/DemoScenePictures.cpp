// The worlds' tiles and backgrounds, the fixtures' sheets and the large
// pictures of the menus, the world map and the story.

#include "tools/DemoRecipes.h"

namespace
{
const DemoColour White = Rgb(0xFFFFFF);
const std::string TitleFace = "DejaVuSansCondensed-Bold.ttf";

// The stuff a world is built of, at a picture point.  The grain repeats
// every 64 pixels, so that tiles of it lie side by side without a seam.
DemoColour Material(const DemoPalette& palette, const std::string& theme, DemoVec p)
{
    // The third argument is the period in cells: 64 / 32 = 2, 64 / 16 = 4, 64 / 4 = 16. A cell
    // size must divide 64, or the cast drops a fraction and the pattern no longer closes at the
    // tile's edge.
    auto grain = [&](float cell, int octaves, uint32_t seed) {
        return PeriodicFractalNoise(p.x / cell, p.y / cell, static_cast<int>(64.0f / cell), octaves, seed);
    };
    if (theme == "sp")
    {
        // Worn metal plates.
        float n = grain(32.0f, 3, palette.seed);
        float scratches = grain(4.0f, 1, palette.seed + 7u);
        return Scaled(palette.base, 0.78f + 0.22f * n + 0.06f * scratches);
    }
    if (theme == "un")
    {
        float n = grain(16.0f, 4, palette.seed);
        // The distance of the noise from its half value is zero along winding contour lines.
        // Keeping only what lies below 0.025 leaves thin threads, which are darkened to look like
        // cracks.
        float crack = std::fabs(grain(32.0f, 2, palette.seed + 3u) - 0.5f);
        DemoColour rock = Mix(palette.dark, palette.base, n);
        return crack < 0.025f ? Scaled(rock, 0.55f) : rock;
    }
    // Sandstone in layers.
    float n = grain(16.0f, 3, palette.seed);
    // One layer is 16 pixels high, so four fit a tile and the sine closes at its edge. The grain
    // shifts the phase by three times its value, which bends the layers.
    float strata = 0.5f + 0.5f * std::sin(p.y * 2.0f * DemoPi / 16.0f + n * 3.0f);
    return Scaled(Mix(palette.base, palette.light, strata * 0.35f), 0.85f + 0.25f * n);
}

// Light on the upper left, shade on the lower right of a block.
DemoColour Bevel(const DemoColour& c, DemoVec p, float left, float top, float right, float bottom, float width)
{
    // The lit edges are tested first, so the two corners where light and shade meet come out lit:
    // in a 64 pixel block with width 2, the point (63, 1) takes 1.25 and not 0.62.
    if (p.x - left < width || p.y - top < width)
        return Scaled(c, 1.25f);
    if (right - p.x < width || bottom - p.y < width)
        return Scaled(c, 0.62f);
    return c;
}

// A star's values depend on its index, a channel number and the seed, so raising the count adds
// stars and leaves the others in place. Callers paint sky or clouds first, since those repaint the
// canvas.
void Stars(CDemoCanvas& canvas, int count, uint32_t seed, float top, float bottom, float brightness)
{
    CDemoPen pen(canvas, DemoTransform{}, true);
    float w = static_cast<float>(canvas.Width());
    for (int i = 0; i < count; ++i)
    {
        DemoVec p{Hash01(i, 1, seed) * w, top + Hash01(i, 2, seed) * (bottom - top)};
        // Squared below, so small stars outnumber large ones: 0.5 gives a radius of 1.825, 1 gives
        // 3.7.
        float size = Hash01(i, 3, seed);
        pen.Glow(p, 1.2f + 2.5f * size * size, Rgb(0xFFFFFF, brightness * (0.4f + 0.6f * Hash01(i, 4, seed))), 1.5f);
    }
}

// A small ship seen from above, for the story pictures.
void ShipSilhouette(CDemoCanvas& canvas, DemoVec centre, float heading, float scale, const DemoColour& colour, bool flame)
{
    // In the ship's own space the nose is at +y and the engine at -y; the body transform places,
    // turns and scales it.
    CDemoPen pen(canvas, DemoTransform::Body(centre, heading, scale));
    if (flame)
    {
        // A second pen with the same transform keeps the flame fixed to the hull. It is drawn
        // before the hull, which then covers the flame's root.
        CDemoPen light(canvas, DemoTransform::Body(centre, heading, scale), true);
        light.Polygon({{-4, -13}, {4, -13}, {0, -40}}, Rgb(0x80C0FF, 0.8f));
        light.Glow({0, -16}, 10, Rgb(0xC0E0FF, 0.9f));
    }
    pen.Polygon({{0, 16}, {3.5f, 10}, {5, 0}, {14, -8}, {15.5f, -14}, {5, -11}, {3, -14}, {0, -12}, {-3, -14}, {-5, -11},
                 {-15.5f, -14}, {-14, -8}, {-5, 0}, {-3.5f, 10}},
                colour);
    pen.Ellipse({0, 5}, {2.6f, 4.6f}, Rgb(0x90E8FF));
}

void Pyramid(CDemoPen& pen, float x, float base, float halfWidth, const DemoColour& lit, const DemoColour& shade)
{
    float top = base - halfWidth * 0.9f;
    pen.Polygon({{x - halfWidth, base}, {x, top}, {x, base}}, lit);
    pen.Polygon({{x, top}, {x + halfWidth, base}, {x, base}}, shade);
}

// Overwrites the whole canvas without regard to what was there, so it has to come first. horizonY
// must be greater than zero, as it divides.
void SkyGradient(CDemoCanvas& canvas, const DemoColour& top, const DemoColour& horizon, float horizonY)
{
    // The power holds the upper colour longer: halfway to the horizon only 0.33 of the horizon
    // colour is mixed in. Below the horizon the clamp keeps that colour unchanged.
    canvas.Recolour([&](DemoVec p, DemoColour) { return Mix(top, horizon, std::pow(std::clamp(p.y / horizonY, 0.0f, 1.0f), 1.6f)); });
}

// Blends clouds over the existing picture, so it needs a filled background and should run before
// the stars, which it would veil by up to 0.8.
void Nebula(CDemoCanvas& canvas, const DemoColour& a, const DemoColour& b, float cell, uint32_t seed)
{
    canvas.Recolour([&](DemoVec p, DemoColour base) {
        float n = FractalNoise(p.x / cell, p.y / cell, 5, seed);
        float m = FractalNoise(p.x / cell + 7.0f, p.y / cell - 3.0f, 4, seed + 5u);
        DemoColour cloud = Mix(a, b, m);
        return Mix(base, cloud, std::clamp((n - 0.42f) * 1.6f, 0.0f, 0.8f));
    });
}

void Planet(CDemoCanvas& canvas, DemoVec centre, float radius, const DemoColour& colour, uint32_t seed)
{
    CDemoPen pen(canvas);
    pen.Glow(centre, radius * 1.15f, WithAlpha(Mix(colour, White, 0.4f), 0.5f), 3.0f);
    pen.Circle(centre, radius, [&](DemoVec p) {
        DemoVec d = (p - centre) * (1.0f / radius);
        float bands = FractalNoise(d.x * 2.0f, d.y * 7.0f, 4, seed);
        // Light comes from the upper left: the disc's centre gets 0.25 + 0.9 * 0.6 = 0.79, while
        // the far lower right falls toward the floor of 0.08, so the night side keeps a trace of
        // colour.
        float lit = std::clamp(0.25f + 0.9f * (-d.x * 0.6f - d.y * 0.5f + 0.6f), 0.08f, 1.2f);
        return Scaled(Mix(Scaled(colour, 0.6f), Mix(colour, White, 0.3f), bands), lit);
    });
}

// Stalactites hanging from y down, seeded per picture.
void Spikes(CDemoPen& pen, float width, float y, float length, bool down, const DemoColour& colour, uint32_t seed)
{
    float x = 0.0f;
    int i = 0;
    // Each step is 0.8 of the spike's width, so neighbours overlap at the root and leave no gap.
    // The width is at least 20, so x grows by 16 or more and the loop ends.
    while (x < width)
    {
        float w = 20.0f + 40.0f * Hash01(i, 0, seed);
        float l = length * (0.3f + 0.7f * Hash01(i, 1, seed));
        float tipY = down ? y + l : y - l;
        pen.Polygon({{x, y}, {x + w, y}, {x + w * (0.4f + 0.2f * Hash01(i, 2, seed)), tipY}},
                    VerticalGradient(colour, Scaled(colour, 0.5f), y, tipY));
        x += w * 0.8f;
        ++i;
    }
}
} // namespace

// The styles brick, pillar, the two slopes and light each return on their own; whatever is left,
// an unknown name included, reaches the plain block at the end. The shapes are laid out for a 64
// pixel square, and only the light style uses the frame.
void DrawTile(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    std::string theme = e.params.Text("theme");
    std::string style = e.params.Text("style", "block");
    DemoPalette palette = ThemePalette(theme);
    bool far = e.params.Integer("far", 0) != 0;
    const float size = 64.0f;
    auto material = [&](DemoVec p) { return Material(palette, theme, p); };
    // Seen through the far layer's haze: darker, pulled toward the sky.
    auto finish = [&](DemoColour c) { return far ? Mix(Scaled(c, 0.42f), Scaled(palette.dark, 0.4f), 0.35f) : c; };
    CDemoPen pen(canvas);
    if (style == "brick")
    {
        canvas.Recolour([&](DemoVec p, DemoColour) {
            DemoColour c = material(p);
            if (theme == "sp")
            {
                // Plates with seams and rivets.
                float u = std::fmod(p.x, 32.0f);
                float v = std::fmod(p.y, 32.0f);
                // A 32 pixel plate carries its seam on the left and top only; the next plate, or
                // the next tile, supplies the other two sides. The rivets sit at 4 and 30 in both
                // directions, since 30 wraps to 4 at the modulus of 26.
                if (u < 1.5f || v < 1.5f)
                    c = Scaled(c, 0.45f);
                else if (Length(DemoVec{std::fmod(u, 26.0f) - 4.0f, std::fmod(v, 26.0f) - 4.0f}) < 1.6f)
                    c = Scaled(c, 1.4f);
                else
                    c = Bevel(c, {u, v}, 1.5f, 1.5f, 32.0f, 32.0f, 1.5f);
            }
            else
            {
                // Odd rows move by half a brick. At (20, 18) the row is 1, the shift 16, u = 36 -
                // 32 = 4 and v = 2. Two bricks across and four rows down fill a tile, so the bond
                // continues into the next one.
                float row = std::floor(p.y / 16.0f);
                float shift = std::fmod(row, 2.0f) * 16.0f;
                float u = std::fmod(p.x + shift, 32.0f);
                float v = std::fmod(p.y, 16.0f);
                float mortar = theme == "un" ? 2.0f : 1.5f;
                c = u < mortar || v < mortar ? Scaled(palette.dark, 0.8f) : Bevel(c, {u, v}, mortar, mortar, 32.0f, 16.0f, 1.5f);
            }
            return finish(c);
        });
        return;
    }
    if (style == "pillar")
    {
        // Only the columns 16 to 48 are painted; the rest of the tile stays empty, so what lies
        // behind shows beside the pillar.
        pen.Rect(16, 0, 48, size, [&](DemoVec p) {
            // Falls from 1 on the axis to 0 at either side, like light on a round shaft: at x = 40
            // it is 0.75, which gives a brightness of 0.55 + 0.45 = 1.
            float round = 1.0f - std::pow((p.x - 32.0f) / 16.0f, 2.0f);
            DemoColour c = Scaled(material(p), 0.55f + 0.6f * round);
            if (theme == "eg" && std::fmod(p.x - 16.0f, 8.0f) < 1.2f)
                c = Scaled(c, 0.7f);
            if (theme == "sp" && std::fmod(p.y, 32.0f) < 3.0f)
                c = palette.accent;
            return finish(c);
        });
        return;
    }
    if (style == "slopeleft" || style == "sloperight")
    {
        bool left = style == "slopeleft";
        std::vector<DemoVec> triangle = left ? std::vector<DemoVec>{{0, 0}, {size, size}, {0, size}}
                                             : std::vector<DemoVec>{{size, 0}, {size, size}, {0, size}};
        pen.Polygon(triangle, [&](DemoVec p) {
            // How far the point lies below the sloping edge, measured straight down. Less than 4
            // counts as the sunlit rim; (10, 12) on a left slope gives 2 and is lit.
            float edge = left ? (p.y - p.x) : (p.y - (size - p.x));
            DemoColour c = material(p);
            return finish(edge < 4.0f ? Scaled(Mix(c, palette.light, 0.4f), 1.15f) : c);
        });
        return;
    }
    if (style == "light")
    {
        float phase = LoopPhase(e, frame);
        canvas.Recolour([&](DemoVec p, DemoColour) { return finish(Bevel(material(p), p, 0, 0, size, size, 2.0f)); });
        CDemoPen light(canvas, DemoTransform{}, true);
        if (theme == "eg")
        {
            // A torch on the wall, its flame flickering.
            pen.Rect(29, 30, 35, 52, Rgb(0x4A3018));
            pen.Polygon({{25, 30}, {39, 30}, {36, 36}, {28, 36}}, Rgb(0x806030));
            // Two full waves per loop, between 0.6 and 1, while the flame's tip sways once. Whole
            // numbers of waves are needed, otherwise the flame jumps when the loop restarts.
            float flicker = 0.8f + 0.2f * std::sin(phase * 2.0f * DemoPi * 2.0f);
            light.Polygon({{26, 30}, {38, 30}, {32 + 3.0f * std::sin(phase * 6.2831855f), 12 - 4.0f * flicker}}, Rgb(0xFFB040));
            light.Glow({32, 24}, 18.0f * flicker, Rgb(0xFFA030, 0.7f));
        }
        else if (theme == "sp")
        {
            // A warning lamp that blinks.
            float on = phase < 0.5f ? 1.0f : 0.15f;
            pen.Box({32, 32}, {12, 12}, 3, Rgb(0x202430));
            // Switched off, the lamp keeps 0.3 + 0.7 * 0.15 = 0.405 of its colour, so it can still
            // be seen.
            pen.Circle({32, 32}, 8, Scaled(palette.accent, 0.3f + 0.7f * on));
            light.Glow({32, 32}, 22, WithAlpha(palette.accent, 0.6f * on));
        }
        else
        {
            // Lava seeping from a crack, glowing brighter and dimmer.
            float glow = 0.6f + 0.4f * std::sin(phase * 2.0f * DemoPi);
            // The shape is a signed distance, negative inside: a band 6 pixels high along a sine
            // wave. It spans y 21 to 43, so the bounds of 16 to 48 do not cut it.
            pen.Shape([](DemoVec p) { return std::fabs(p.y - 32.0f - 8.0f * std::sin(p.x * 0.15f)) - 3.0f; },
                      Solid(Mix(palette.accent, Rgb(0xFFE060), glow)), {0, 16}, {64, 48});
            light.Glow({32, 32}, 28, WithAlpha(palette.accent, 0.45f * glow));
        }
        return;
    }
    // block, floor, ceiling
    canvas.Recolour([&](DemoVec p, DemoColour) {
        DemoColour c = Bevel(material(p), p, 0, 0, size, size, 2.0f);
        bool surface = (style == "floor" && p.y < 12.0f) || (style == "ceiling" && p.y > size - 12.0f);
        if (surface)
        {
            // Depth from the open edge, which lets floor and ceiling share the same patterns
            // mirrored. In space the first 8 rows carry slanted warning stripes with a period of
            // 16, which divides 64 and so runs on across tiles.
            float d = style == "floor" ? p.y : size - p.y;
            if (theme == "eg")
                c = Mix(palette.light, palette.base, d / 12.0f + 0.15f * std::sin(p.x * 0.4f));
            else if (theme == "sp")
                c = d < 8.0f ? (std::fmod(p.x + d, 16.0f) < 8.0f ? Rgb(0xE8C020) : Rgb(0x202020)) : Scaled(palette.base, 0.6f);
            else
                c = Mix(palette.accent2, Scaled(palette.accent2, 0.5f), d / 12.0f + 0.2f * ValueNoise(p.x / 3.0f, 0, 9u));
        }
        return finish(c);
    });
}

void DrawBackground(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    std::string theme = e.params.Text("theme");
    DemoPalette palette = ThemePalette(theme);
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    CDemoPen pen(canvas);
    if (theme == "sp")
    {
        canvas.Clear(Rgb(0x02030A));
        Nebula(canvas, Rgb(0x402080), Rgb(0x104070), 220.0f, 41u);
        Stars(canvas, 500, 43u, 0, h, 0.9f);
        Planet(canvas, {w * 0.78f, h * 0.72f}, 150, Rgb(0x6080C0), 44u);
        pen.Shape([&](DemoVec p) {
            DemoVec d = p - DemoVec{w * 0.78f, h * 0.72f};
            // Equals 1 on an ellipse of 260 by 46, the middle of the ring. Points within 0.06 of
            // it are inside; the factor 40 brings the ratio roughly to pixel scale.
            float k = Length({d.x / 260.0f, d.y / 46.0f});
            // The 100 pushes points out of the shape where the ring's upper half crosses the
            // planet's disc, so that half seems to pass behind it.
            return (std::fabs(k - 1.0f) - 0.06f) * 40.0f + (d.y < 0.0f && Length(d) < 150.0f ? 100.0f : 0.0f);
        },
                  Solid(Rgb(0xC0B0E0, 0.6f)), {0, 0}, {w, h});
        return;
    }
    if (theme == "un")
    {
        canvas.Recolour([&](DemoVec p, DemoColour) {
            float n = FractalNoise(p.x / 90.0f, p.y / 90.0f, 5, 51u);
            // Zero at 45 percent of the height and growing both ways, so the middle of the cave
            // lies darkest: brightness runs from 0.55 there to about 1.06 at the top and 1.24 at
            // the bottom.
            float depth = std::pow(std::fabs(p.y / h - 0.45f) * 2.0f, 1.5f);
            return Scaled(Mix(Rgb(0x120A06), Scaled(palette.base, 0.55f), n), 0.55f + 0.6f * depth);
        });
        Spikes(pen, w, 0, 170, true, Scaled(palette.dark, 0.9f), 52u);
        Spikes(pen, w, h, 120, false, Scaled(palette.dark, 0.8f), 53u);
        CDemoPen light(canvas, DemoTransform{}, true);
        light.Rect(0, h - 90, w, h, VerticalGradient(Rgb(0xFF5010, 0.0f), Rgb(0xFF6010, 0.7f), h - 90, h));
        for (int i = 0; i < 12; ++i)
        {
            DemoVec crystal{Hash01(i, 1, 54u) * w, h * 0.2f + Hash01(i, 2, 54u) * h * 0.5f};
            light.Glow(crystal, 10.0f + 10.0f * Hash01(i, 3, 54u), WithAlpha(palette.accent2, 0.5f));
        }
        return;
    }
    // Egyptian: dusk over the desert.
    SkyGradient(canvas, Rgb(0x241848), Rgb(0xF08838), h * 0.72f);
    Stars(canvas, 90, 61u, 0, h * 0.35f, 0.6f);
    CDemoPen light(canvas, DemoTransform{}, true);
    light.Glow({w * 0.68f, h * 0.62f}, 150, Rgb(0xFFC060, 0.6f));
    pen.Circle({w * 0.68f, h * 0.62f}, 52, Rgb(0xFFE8A0));
    Pyramid(pen, w * 0.25f, h * 0.8f, 190, Rgb(0x9A6838), Rgb(0x5A3A20));
    Pyramid(pen, w * 0.55f, h * 0.8f, 120, Rgb(0x8A5C30), Rgb(0x4A3018));
    Pyramid(pen, w * 0.88f, h * 0.8f, 80, Rgb(0x7A5028), Rgb(0x422A14));
    canvas.Recolour([&](DemoVec p, DemoColour c) {
        // Two waves of about 524 and 203 pixels add up to an uneven crest, at most 28 pixels off
        // its mean height. Points above it keep the picture painted so far.
        float dune = h * 0.78f + 18.0f * std::sin(p.x * 0.012f) + 10.0f * std::sin(p.x * 0.031f + 1.0f);
        if (p.y < dune)
            return c;
        float n = FractalNoise(p.x / 40.0f, p.y / 12.0f, 3, 62u);
        return Scaled(Mix(palette.base, palette.dark, (p.y - dune) / (h - dune)), 0.8f + 0.3f * n);
    });
}

void DrawStarfield(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // Tiled over the menu: every shape repeats across the edges.
    int32_t size = e.width;
    // The width serves as the period in both directions, so the picture has to be square to tile.
    float period = static_cast<float>(size);
    const int cells = 6;
    canvas.Recolour([&](DemoVec p, DemoColour) {
        // Position runs from 0 to 6 across the picture and the noise repeats after 6 cells, so the
        // right edge meets the left.
        float n = PeriodicFractalNoise(p.x / period * cells, p.y / period * cells, cells, 5, 71u);
        float m = PeriodicFractalNoise(p.x / period * cells + 3.0f, p.y / period * cells + 1.0f, cells, 3, 72u);
        DemoColour space = Rgb(0x03040E);
        DemoColour cloud = Mix(Rgb(0x3A1E78), Rgb(0x0E4A80), m);
        return Mix(space, cloud, std::clamp((n - 0.4f) * 1.5f, 0.0f, 0.75f));
    });
    CDemoPen pen(canvas, DemoTransform{}, true);
    for (int i = 0; i < 700; ++i)
    {
        DemoVec p{Hash01(i, 1, 73u) * period, Hash01(i, 2, 73u) * period};
        float s = Hash01(i, 3, 73u);
        // Cubed, so large stars are rare: 0.5 gives 1.575, 1 gives 4.2.
        float r = 1.2f + 3.0f * s * s * s;
        DemoColour colour = Mix(Rgb(0xA0C0FF), Rgb(0xFFF0D0), Hash01(i, 4, 73u));
        // A star near an edge is also drawn one period over, so the half cut off here appears on
        // the opposite side. At x = 1 with radius 3 and a period of 512, the copy at 513 fills the
        // right edge.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                DemoVec q = p + DemoVec{static_cast<float>(dx) * period, static_cast<float>(dy) * period};
                if (q.x > -r && q.y > -r && q.x < period + r && q.y < period + r)
                    pen.Glow(q, r, WithAlpha(colour, 0.5f + 0.5f * Hash01(i, 5, 73u)), 1.5f);
            }
    }
}

void DrawStarGate(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext& context)
{
    // Over the turning star field: the menu's gate and the game's name; the
    // rest is see-through.
    float w = static_cast<float>(e.width);
    // A fixed point, while the name is centred on the row's width; the two line up at a width of
    // 800.
    DemoVec c{400, 345};
    float radius = 205.0f;
    CDemoPen pen(canvas);
    pen.Circle(c, radius - 14.0f, [&](DemoVec p) {
        float n = FractalNoise(p.x / 60.0f, p.y / 60.0f, 3, 81u);
        return Rgb(0x3080FF, 0.10f + 0.18f * n);
    });
    pen.Ring(c, radius, 20, [&](DemoVec p) {
        DemoVec d = p - c;
        // The quotient is the cosine of the angle to the upper left, 1 there and -1 at the lower
        // right, so the final brightness runs from 1.35 down to 0.55.
        float lit = 0.6f + 0.4f * (-d.x - d.y) / (Length(d) * 1.414f);
        float ridge = std::fabs(Length(d) - radius) / 20.0f;
        return Scaled(Mix(Rgb(0xB8C0D0), Rgb(0x505868), ridge), lit + 0.35f);
    });
    pen.Ring(c, radius, 1.5f, Rgb(0x303848));
    for (int i = 0; i < 9; ++i)
    {
        // Starts at the top, since y counts downward, and steps by 40 degrees.
        float a = -DemoPi * 0.5f + static_cast<float>(i) * 2.0f * DemoPi / 9.0f;
        DemoVec d{std::cos(a), std::sin(a)};
        DemoVec n{-d.y, d.x};
        DemoVec at = c + d * (radius + 12.0f);
        pen.Polygon({at + n * 11.0f, at - n * 11.0f, c + d * (radius - 14.0f)}, Rgb(0xE06018));
        pen.Polygon({at + n * 6.0f, at - n * 6.0f, c + d * (radius - 4.0f)}, Rgb(0xFFC050));
        pen.Glow(c + d * (radius - 4.0f), 14, Rgb(0xFF9030, 0.5f));
    }
    // The gate is painted by now, so on failure the canvas is not empty; only the error text tells
    // the caller that the name is absent.
    if (!context.text.Ready(TitleFace))
    {
        context.error = context.text.Error();
        return;
    }
    auto paint = [](DemoVec p) { return Mix(Rgb(0xFFF6C0), Rgb(0xE07818), (p.y - 40.0f) / 60.0f); };
    context.text.DrawCentred(canvas, TitleFace, 78.0f, w * 0.5f, 104.0f, "CRESTWING", paint, Rgb(0x1A0C02, 0.95f));
}

void DrawWorldMap(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext& context)
{
    canvas.Recolour([&](DemoVec p, DemoColour) {
        float n = FractalNoise(p.x / 120.0f, p.y / 120.0f, 4, 91u);
        DemoColour c = Mix(Rgb(0x0A1424), Rgb(0x1A2A40), n);
        if (std::fmod(p.x, 50.0f) < 1.0f || std::fmod(p.y, 50.0f) < 1.0f)
            c = Mix(c, Rgb(0x4A6A90), 0.35f);
        return c;
    });
    // The world map screen draws the 23 levels' dots at these points; the
    // road joins them, over the lands of the three worlds: the desert with
    // its palms at the start, the caves in the middle, space by the globe.
    const DemoVec dots[23] = {{80, 209},  {107, 209}, {132, 194}, {159, 186}, {180, 189}, {199, 195},
                              {219, 203}, {242, 218}, {263, 235}, {335, 350}, {360, 362}, {386, 380},
                              {411, 402}, {441, 413}, {472, 409}, {500, 393}, {481, 108}, {521, 102},
                              {557, 112}, {588, 136}, {618, 121}, {655, 110}, {697, 124}};
    struct Land
    {
        DemoVec centre;
        DemoVec radii;
        const char* theme;
        const char* name;
    };
    const Land lands[3] = {{{172, 212}, {150, 72}, "eg", "EGYPTIAN"},
                           {{418, 382}, {130, 62}, "un", "UNDERGROUND"},
                           {{590, 116}, {160, 66}, "sp", "SPACE"}};
    CDemoPen pen(canvas);
    for (const Land& land : lands)
    {
        DemoPalette palette = ThemePalette(land.theme);
        // Noise between 0 and 1 moves the coast by up to 20 pixels either way, and the bounds
        // reach 30 beyond the ellipse so that no bulge is cut. The material is sampled at half
        // scale, which doubles its grain.
        pen.Shape(
            [&](DemoVec p) {
                float n = FractalNoise(p.x / 50.0f, p.y / 50.0f, 3, palette.seed + 90u);
                return SdEllipse(p, land.centre, land.radii) + (n - 0.5f) * 40.0f;
            },
            [&](DemoVec p) { return Scaled(Material(palette, land.theme, p * 0.5f), 0.9f); }, land.centre - land.radii - DemoVec{30, 30},
            land.centre + land.radii + DemoVec{30, 30});
    }
    for (size_t i = 0; i + 1 < std::size(dots); ++i)
    {
        float length = Length(dots[i + 1] - dots[i]);
        // Pieces of about 8 pixels, of which every second is drawn. The first stretch is 27 long,
        // so it has 3 pieces and shows 0 to 9 and 18 to 27. The minimum of 1 guards the divisions
        // below against zero.
        int dashes = std::max(1, static_cast<int>(length / 8.0f));
        for (int k = 0; k < dashes; k += 2)
        {
            DemoVec a = dots[i] + (dots[i + 1] - dots[i]) * (static_cast<float>(k) / static_cast<float>(dashes));
            DemoVec b = dots[i] + (dots[i + 1] - dots[i]) * (static_cast<float>(k + 1) / static_cast<float>(dashes));
            pen.Line(a, b, 1.8f, Rgb(0xF0E0B0, 0.85f));
        }
    }
    if (!context.text.Ready(TitleFace))
    {
        context.error = context.text.Error();
        return;
    }
    for (const Land& land : lands)
        context.text.DrawCentred(canvas, TitleFace, 24.0f, land.centre.x, land.centre.y + land.radii.y + 40.0f, land.name,
                                 Solid(Rgb(0xF0E8D0)), Rgb(0x000000, 0.85f));
}

void DrawGlobe(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    DemoVec c = Centre(canvas);
    float r = static_cast<float>(e.width) * 0.5f - 6.0f;
    CDemoPen pen(canvas);
    pen.Glow(c, r + 6.0f, Rgb(0x80C0FF, 0.6f), 1.0f);
    pen.Circle(c, r, [&](DemoVec p) {
        DemoVec d = (p - c) * (1.0f / r);
        float land = FractalNoise(d.x * 3.0f + 5.0f, d.y * 3.0f, 5, 95u);
        // Noise above 0.52 is land, green at the shore and turning to sand as it rises, fully so
        // at 0.77.
        DemoColour surface = land > 0.52f ? Mix(Rgb(0x3A8030), Rgb(0xC8A060), (land - 0.52f) * 4.0f) : Rgb(0x1A4A9A);
        float lit = std::clamp(1.1f - Length(d - DemoVec{-0.4f, -0.4f}) * 0.8f, 0.15f, 1.1f);
        return Scaled(surface, lit);
    });
}

void DrawTree(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // A palm swaying in the wind, its foot at the bottom middle.
    float sway = std::sin(LoopPhase(e, frame) * 2.0f * DemoPi) * 0.09f;
    CDemoPen pen(canvas);
    DemoVec p{32, 95};
    float angle = 0.0f;
    for (int i = 0; i < 8; ++i)
    {
        // The angle adds up from piece to piece, so the foot stays put and the crown moves
        // farthest: eight pieces lean 0.32 in all, plus or minus 0.252 by the wind.
        angle += 0.04f + sway * 0.35f;
        DemoVec q = p + DemoVec{std::sin(angle), -std::cos(angle)} * 8.0f;
        pen.Line(p, q, 3.4f - 0.2f * static_cast<float>(i), i % 2 ? Rgb(0x7A5028) : Rgb(0x6A4420));
        // After the loop p is the top of the trunk, from which the fronds grow.
        p = q;
    }
    for (int i = 0; i < 7; ++i)
    {
        // Runs from -0.95 pi over 0 to 0.95 pi, so the seven fronds fan out around the crown, with
        // twice the sway added to each.
        float a = -DemoPi * 0.95f + static_cast<float>(i) * DemoPi * 0.95f / 3.0f + sway * 2.0f;
        DemoVec d{std::cos(a), std::sin(a) * 0.6f + 0.15f};
        DemoVec tip = p + d * 28.0f + DemoVec{0, 8};
        DemoVec n{-d.y, d.x};
        pen.Polygon({p, p + d * 14.0f + n * 5.0f, tip, p + d * 14.0f - n * 2.0f}, i % 2 ? Rgb(0x2E8A30) : Rgb(0x3EA040));
    }
}

void DrawShot(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // The story in seven pictures.
    int32_t scene = e.params.Integer("scene", 1);
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    CDemoPen pen(canvas);
    CDemoPen light(canvas, DemoTransform{}, true);
    // Each scene first fills the whole canvas and then paints from back to front, so the order of
    // the calls within a case matters.
    switch (scene)
    {
    case 1: // leaving home at dawn
        SkyGradient(canvas, Rgb(0x0A1030), Rgb(0xE07040), h);
        Stars(canvas, 120, 101u, 0, h * 0.5f, 0.7f);
        // A circle of radius 1000 centred 900 below the picture leaves a gently curved ground, 100
        // pixels high in the middle.
        pen.Circle({w * 0.5f, h + 900.0f}, 1000.0f, [&](DemoVec p) {
            return Scaled(Rgb(0x305830), 0.6f + 0.4f * FractalNoise(p.x / 60.0f, p.y / 20.0f, 3, 102u));
        });
        light.Glow({w * 0.5f, h}, 260, Rgb(0xFFB060, 0.6f));
        ShipSilhouette(canvas, {w * 0.62f, h * 0.42f}, DemoPi * 0.85f, 2.2f, Rgb(0x3070E0), true);
        break;
    case 2: // the fleet of the enemy
        canvas.Clear(Rgb(0x02030A));
        Nebula(canvas, Rgb(0x802040), Rgb(0x301060), 160.0f, 111u);
        Stars(canvas, 300, 112u, 0, h, 0.9f);
        for (int i = 0; i < 12; ++i)
        {
            DemoVec at{w * (0.15f + 0.7f * Hash01(i, 1, 113u)), h * (0.15f + 0.7f * Hash01(i, 2, 113u))};
            float s = 1.0f + 1.5f * Hash01(i, 3, 113u);
            CDemoPen ship(canvas, DemoTransform::Body(at, DemoPi * 1.5f, s));
            ship.Polygon({{0, 24}, {4, 12}, {20, -12}, {20, -19}, {8, -13}, {0, -15}, {-8, -13}, {-20, -19}, {-20, -12}, {-4, 12}},
                         Rgb(0x8A3828));
            ship.Ellipse({0, 9}, {2.4f, 5}, Rgb(0xFFA020));
        }
        break;
    case 3: // over the desert
        SkyGradient(canvas, Rgb(0x3050A0), Rgb(0xF0C080), h * 0.8f);
        light.Glow({w * 0.2f, h * 0.3f}, 120, Rgb(0xFFF0C0, 0.7f));
        Pyramid(pen, w * 0.35f, h, 220, Rgb(0xC89050), Rgb(0x805830));
        Pyramid(pen, w * 0.7f, h, 150, Rgb(0xB88048), Rgb(0x704C28));
        ShipSilhouette(canvas, {w * 0.55f, h * 0.3f}, DemoPi * 0.5f, 2.0f, Rgb(0x3070E0), true);
        break;
    case 4: // among the stars
        canvas.Clear(Rgb(0x010208));
        Stars(canvas, 400, 121u, 0, h, 1.0f);
        Planet(canvas, {w * 0.25f, h * 0.6f}, 120, Rgb(0xA06040), 122u);
        for (int i = 0; i < 20; ++i)
        {
            DemoVec at{w * (0.45f + 0.5f * Hash01(i, 1, 123u)), h * Hash01(i, 2, 123u)};
            float r = 6.0f + 18.0f * Hash01(i, 3, 123u);
            // Noise dents the circle by up to 0.3 of its radius; the bounds at 1.5 radii leave
            // room for the bulges.
            pen.Shape([&](DemoVec p) { return SdCircle(p, at, r) + (FractalNoise(p.x / 6.0f, p.y / 6.0f, 2, 124u) - 0.5f) * r * 0.6f; },
                      RoundShade(Rgb(0x706058), at, r), at - DemoVec{r * 1.5f, r * 1.5f}, at + DemoVec{r * 1.5f, r * 1.5f});
        }
        ShipSilhouette(canvas, {w * 0.6f, h * 0.55f}, DemoPi * 0.6f, 2.0f, Rgb(0x3070E0), true);
        break;
    case 5: // into the caves
        canvas.Recolour([&](DemoVec p, DemoColour) {
            float n = FractalNoise(p.x / 70.0f, p.y / 70.0f, 5, 131u);
            return Mix(Rgb(0x100804), Rgb(0x5A3A22), n * (0.5f + 0.5f * p.y / h));
        });
        Spikes(pen, w, 0, 120, true, Rgb(0x2A1A0E), 132u);
        light.Rect(0, h - 70, w, h, VerticalGradient(Rgb(0xFF5010, 0.0f), Rgb(0xFF7010, 0.8f), h - 70, h));
        ShipSilhouette(canvas, {w * 0.45f, h * 0.5f}, DemoPi * 0.5f, 2.0f, Rgb(0x3070E0), true);
        break;
    case 6: // the guardian
        canvas.Clear(Rgb(0x050208));
        Nebula(canvas, Rgb(0x600818), Rgb(0x200830), 120.0f, 141u);
        pen.Ellipse({w * 0.5f, h * 0.65f}, {260, 180}, Rgb(0x0A0608));
        pen.Polygon({{w * 0.5f - 200, h * 0.4f}, {w * 0.5f - 260, 0}, {w * 0.5f - 150, h * 0.35f}}, Rgb(0x0A0608));
        pen.Polygon({{w * 0.5f + 200, h * 0.4f}, {w * 0.5f + 260, 0}, {w * 0.5f + 150, h * 0.35f}}, Rgb(0x0A0608));
        for (int side = -1; side <= 1; side += 2)
        {
            DemoVec eye{w * 0.5f + static_cast<float>(side) * 70.0f, h * 0.55f};
            pen.Ellipse(eye, {26, 10}, Rgb(0xFF3010));
            light.Glow(eye, 70, Rgb(0xFF2010, 0.6f));
        }
        break;
    default: // home again
        SkyGradient(canvas, Rgb(0x2050A0), Rgb(0xFFD890), h);
        for (int i = 0; i < 12; ++i)
        {
            float a = static_cast<float>(i) / 12.0f * 2.0f * DemoPi;
            DemoVec d{std::cos(a), std::sin(a)};
            DemoVec sun{w * 0.5f, h * 0.85f};
            light.Polygon({sun, sun + d * 900.0f + DemoVec{-d.y, d.x} * 60.0f, sun + d * 900.0f - DemoVec{-d.y, d.x} * 60.0f},
                          Rgb(0xFFF0C0, 0.12f));
        }
        light.Glow({w * 0.5f, h * 0.85f}, 180, Rgb(0xFFF0C0, 0.9f));
        ShipSilhouette(canvas, {w * 0.5f, h * 0.45f}, DemoPi, 2.4f, Rgb(0x3070E0), true);
        break;
    }
}

void DrawGateSheet(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // Cut by the gates: upper leaf (103, 13)-(162, 243), lower leaf (6, 8)-
    // (65, 238); the button up (193, 48)-(242, 81) and pressed (193, 112)-
    // (242, 143).  A leaf's solid part is 46 pixels wide.
    std::string theme = e.params.Text("theme");
    DemoPalette palette = ThemePalette(theme);
    CDemoPen pen(canvas);
    auto leaf = [&](float left, float top, float bottom) {
        pen.Rect(left, top, left + 46, bottom, [&](DemoVec p) {
            DemoColour c = Bevel(Material(palette, theme, p), p, left, top, left + 46, bottom, 2.5f);
            // Counted from the leaf's own top, so the bands fall alike on both leaves although
            // they start at 23 and 8.
            float y = p.y - top;
            if (theme == "eg" && std::fmod(y, 40.0f) < 5.0f)
                c = Mix(Rgb(0xE8B830), c, 0.2f);
            if (theme == "sp" && (y < 14.0f || bottom - p.y < 14.0f))
                c = std::fmod(p.x + y, 14.0f) < 7.0f ? Rgb(0xE8C020) : Rgb(0x202020);
            if (theme == "un" && (std::fmod(y, 30.0f) < 2.0f))
                c = Scaled(c, 0.5f);
            return c;
        });
        pen.Rect(left + 46, top + 4, left + 52, bottom - 4, Scaled(palette.dark, 0.8f));
        DemoVec middle{left + 23, (top + bottom) * 0.5f};
        if (theme == "eg")
        {
            pen.Ring(middle - DemoVec{0, 14}, 7, 2.2f, palette.accent);
            pen.Rect(middle.x - 2, middle.y - 7, middle.x + 2, middle.y + 22, palette.accent);
            pen.Rect(middle.x - 11, middle.y - 1, middle.x + 11, middle.y + 3, palette.accent);
        }
        else if (theme == "sp")
        {
            pen.Rect(middle.x - 3, middle.y - 50, middle.x + 3, middle.y + 50, Scaled(palette.accent, 0.8f));
        }
        else
            for (float y = top + 12; y < bottom - 8; y += 30)
                for (float x = left + 8; x < left + 44; x += 30)
                    pen.Circle({x, y}, 2.2f, Scaled(palette.dark, 1.2f));
    };
    // Both leaves are 200 high. The upper one leaves 10 empty rows above and 20 below within its
    // cut, the lower one none above and 30 below.
    leaf(103, 23, 223); // the upper leaf's solid part
    leaf(6, 8, 208);    // the lower leaf's
    for (int pressed = 0; pressed < 2; ++pressed)
    {
        float top = pressed ? 112.0f : 48.0f;
        float left = 193.0f;
        pen.Box({left + 24, top + 6}, {23, 5}, 2, Scaled(palette.dark, 1.1f));
        DemoColour cap = pressed ? Rgb(0x30E050) : Rgb(0xE03020);
        // Either cap begins 10 pixels below top, at the edge of the plate, and only its free end
        // moves: to 28 when out, to 18 when pressed.
        float capY = pressed ? top + 14.0f : top + 19.0f;
        pen.Box({left + 24, capY}, {13, pressed ? 4.0f : 9.0f}, 4, RoundShade(cap, {left + 24, capY}, 12));
        CDemoPen glow(canvas, DemoTransform{}, true);
        glow.Glow({left + 24, capY}, 14, WithAlpha(cap, 0.4f));
    }
}

void DrawSwingerSheet(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // A rod (hung from its left end) and the heavy body with blades at both
    // ends, at the rectangles the swingers cut.
    std::string theme = e.params.Text("theme");
    DemoPalette palette = ThemePalette(theme);
    bool space = theme == "sp";
    // The space body is 16 pixels taller, so its rod lies lower in the sheet. The numbers must
    // match the rectangles the swingers cut.
    float rodTop = space ? 91.0f : 72.0f;
    float bodyLeft = space ? 2.0f : 4.0f;
    float bodyRight = space ? 255.0f : 253.0f;
    float bodyBottom = space ? 80.0f : 64.0f;
    CDemoPen pen(canvas);
    float rodMid = rodTop + 7.5f;
    for (float x = 10; x < 250; x += 14)
        pen.Box({x, rodMid}, {7, 3.5f}, 3, RoundShade(palette.dark, {x, rodMid}, 7));
    pen.Ring({8, rodMid}, 5, 2, palette.light);
    pen.Rect(bodyLeft + 23, 1, bodyRight - 23, bodyBottom, [&](DemoVec p) {
        return Bevel(Material(palette, theme, p), p, bodyLeft + 23, 1, bodyRight - 23, bodyBottom, 3.0f);
    });
    pen.Rect(bodyLeft + 23, bodyBottom * 0.45f, bodyRight - 23, bodyBottom * 0.45f + 5, palette.accent);
    for (int side = 0; side < 2; ++side)
    {
        float outer = side == 0 ? bodyLeft : bodyRight;
        float inner = side == 0 ? bodyLeft + 23 : bodyRight - 23;
        for (float y = 2; y < bodyBottom - 4; y += 12)
            pen.Polygon({{inner, y}, {inner, y + 12}, {outer, y + 6}}, VerticalGradient(Rgb(0xE8ECF0), Rgb(0x70788A), y, y + 12));
    }
}

void DrawHummer(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // A column down to a heavy head; its reference point is the head's
    // bottom middle.
    std::string theme = e.params.Text("theme");
    DemoPalette palette = ThemePalette(theme);
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    CDemoPen pen(canvas);
    // Reaches 2 pixels into the head, which is drawn later and hides the joint.
    pen.Rect(w * 0.5f - 12, 0, w * 0.5f + 12, h - 70, [&](DemoVec p) {
        float round = 1.0f - std::pow((p.x - w * 0.5f) / 12.0f, 2.0f);
        DemoColour c = Scaled(palette.dark, 0.7f + 0.7f * round);
        return std::fmod(p.y, 24.0f) < 3.0f ? Scaled(c, 0.6f) : c;
    });
    pen.Rect(0, h - 72, w, h - 10, [&](DemoVec p) { return Bevel(Material(palette, theme, p), p, 0, h - 72, w, h - 10, 3.0f); });
    pen.Rect(2, h - 50, w - 2, h - 44, palette.accent);
    // Teeth 10 pixels wide whose tips touch the bottom row, the reference point's; the last one
    // ends flush when the width is a multiple of 10.
    for (float x = 0; x < w; x += 10)
        pen.Polygon({{x, h - 10}, {x + 10, h - 10}, {x + 5, h}}, Scaled(palette.light, 0.9f));
}

void DrawHatch(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // The tow chain in (1, 1)-(84, 9), stretched along its length by the
    // ship; the hatch itself in (6, 13)-(84, 45).
    CDemoPen pen(canvas);
    for (float x = 2; x < 84; x += 8)
        pen.Box({x + 3.5f, 5}, {4, 2.5f}, 2.5f, Rgb(0xB8C0CC));
    pen.Rect(1, 4.4f, 84, 5.6f, Rgb(0x606878));
    pen.Box({45, 31}, {38, 13}, 4, VerticalGradient(Rgb(0xA0A8B8), Rgb(0x505868), 18, 44));
    pen.Shape([](DemoVec p) { return std::max(SdBox(p, {45, 31}, {36, 4}), 0.0f); },
              [](DemoVec p) { return std::fmod(p.x - p.y, 10.0f) < 5.0f ? Rgb(0xF0C020) : Rgb(0x202020); }, {8, 26}, {82, 36});
    pen.Ring({45, 17}, 3.5f, 1.4f, Rgb(0xD0D8E0));
    pen.Circle({20, 31}, 3, Rgb(0x40FF60));
    pen.Circle({70, 31}, 3, Rgb(0x40FF60));
}

// One loop turns the swirl by a third of a circle. The three arms look alike, so that already
// leads back to the first frame.
void DrawHole(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // The vortex hole in the floor: its top edge is the reference point's
    // row (10), the swirl turns over the frames.
    float turn = LoopPhase(e, frame) * 2.0f * DemoPi / 3.0f; // three arms
    DemoVec c{64, 24};
    CDemoPen pen(canvas);
    pen.Ellipse(c, {60, 14}, [&](DemoVec p) {
        DemoVec d = p - c;
        // Squeezes the ellipse to a unit circle, so that the swirl is flattened with the hole's
        // perspective.
        DemoVec q{d.x / 60.0f, d.y / 14.0f};
        float a = std::atan2(q.y, q.x);
        // The factor 3 makes the arms and also hides the jump of the angle at pi, since 3 times a
        // full turn is whole turns again. The added length winds the arms into a spiral.
        float arms = 0.5f + 0.5f * std::cos(3.0f * (a - turn) + Length(q) * 6.0f);
        return Mix(Rgb(0x200840), Mix(Rgb(0x6020C0), Rgb(0x80F0FF), arms), 1.0f - Length(q) * 0.6f);
    });
    pen.Shape([&](DemoVec p) { return std::fabs(SdEllipse(p, c, {60, 14})) - 2.2f; }, Solid(Rgb(0x9098A8)), {0, 6}, {128, 42});
    for (int i = 0; i < 6; ++i)
    {
        // The lights stand 60 degrees apart and move 120 per loop, so each one ends on another's
        // place.
        float a = static_cast<float>(i) / 6.0f * 2.0f * DemoPi + turn;
        pen.Circle(c + DemoVec{std::cos(a) * 60.0f, std::sin(a) * 14.0f}, 2, Rgb(0x80F0FF));
    }
}

void DrawHoleClosed(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // The same ellipse as in DrawHole, so the two pictures can be swapped without a shift.
    DemoVec c{64, 24};
    CDemoPen pen(canvas);
    pen.Ellipse(c, {60, 14}, VerticalGradient(Rgb(0x9098A8), Rgb(0x404858), 10, 38));
    pen.Shape([&](DemoVec p) { return std::fabs(SdEllipse(p, c, {60, 14})) - 2.2f; }, Solid(Rgb(0xC0C8D0)), {0, 6}, {128, 42});
    pen.Rect(20, 22.5f, 108, 25.5f, Rgb(0x303640));
    pen.Circle(c, 4, Rgb(0x40FF60));
}
