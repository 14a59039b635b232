// Ships, ground units and the bosses' parts of the demo pictures.

#include "tools/DemoRecipes.h"

namespace
{
// Draws one frame of a craft, ground unit or boss part by layering simple shapes on a canvas with
// a CDemoPen. Each Draw function takes the picture's entry and a frame number, reads colours and
// variant names from the entry's parameters, turns the frame number into a pose and paints from
// back to front, so the order of the pen calls decides what hides what. DrawCraft and
// DrawAnimatedCraft share CraftBody and differ in the transform and phase they give it. No state
// is kept between frames, so frames can be drawn in any order.
const DemoColour White = Rgb(0xFFFFFF);

// A polygon symmetric about the v axis from its right half, listed from a
// point on the axis to another point on the axis.
std::vector<DemoVec> Symmetric(const std::vector<DemoVec>& right)
{
    // The given points are kept as they are, then the inner ones are added in reverse with x
    // negated, which keeps the outline in order round the shape. The first and last points lie on
    // the axis and are not repeated, so 8 points become 14. The list must not be empty, because
    // size() - 1 is unsigned.
    std::vector<DemoVec> all = right;
    for (size_t i = right.size() - 1; i-- > 1;)
        all.push_back({-right[i].x, right[i].y});
    return all;
}

// Lit from the front: brighter toward the nose (v up to `length`).
CDemoPen::Paint HullShade(const DemoColour& colour, float length)
{
    // The closure copies colour and length because it is used after this call has returned.
    // Brightness is 0.6 plus up to 0.45 toward the nose and up to 0.25 toward the axis: on the
    // axis it is 1.3 at v = length, 1.075 at v = 0 and 0.85 at v = -length.
    return [=](DemoVec p) {
        float t = std::clamp(p.y / length * 0.5f + 0.5f, 0.0f, 1.0f);
        float edge = std::clamp(1.0f - std::fabs(p.x) / (length * 0.9f), 0.0f, 1.0f);
        return Scaled(colour, 0.6f + 0.45f * t + 0.25f * edge);
    };
}

// Small cracks across a broken part.
void Cracks(CDemoPen& pen, DemoVec centre, float radius, uint32_t seed)
{
    // Five cracks start on a small ring around the centre and run outward in four steps each. The
    // angles come from Hash01, so one seed gives the same cracks in every frame and they do not
    // flicker in an animation.
    for (int i = 0; i < 5; ++i)
    {
        float a = Hash01(i, 0, seed) * 2.0f * DemoPi;
        DemoVec p = centre + DemoVec{std::cos(a), std::sin(a)} * (radius * 0.15f);
        for (int k = 0; k < 4; ++k)
        {
            // The bend, up to 0.7 radians either way, is taken from the crack's first direction a
            // and not from the previous step, so a crack zigzags but cannot curl back. Its
            // farthest reach is 0.15 + 4 x 0.22 = 1.03 times the radius.
            float turn = a + (Hash01(i, k + 1, seed) - 0.5f) * 1.4f;
            DemoVec q = p + DemoVec{std::cos(turn), std::sin(turn)} * (radius * 0.22f);
            pen.Line(p, q, 0.9f, Rgb(0x0A0604, 0.9f));
            p = q;
        }
    }
}

// The ships and fliers in their own frame: u to starboard, v forward (the
// nose), about 24 units from the centre for a 64-pixel frame.
void CraftBody(CDemoPen& pen, const std::string& design, const DemoColour& colour, const DemoColour& accent, float phase)
{
    DemoColour dark = Scaled(colour, 0.45f);
    // Swings between 0.5 and 1 over one loop and is 0.75 at phase 0, the value the pre-turned
    // sprites get.
    float pulse = 0.75f + 0.25f * std::sin(phase * 2.0f * DemoPi);
    // The named designs return from their own blocks, so the code after the last block serves
    // "fighter" and also any name not listed here. A new design needs its block, with its return,
    // before that point.
    if (design == "player")
    {
        // Short and wide: the main flame leaves at v = -13, the braking
        // flames come out beside the nose.
        pen.Polygon(Symmetric({{0, 16}, {3.5f, 10}, {5, 0}, {14, -8}, {15.5f, -14}, {5, -11}, {3, -14}, {0, -12}}),
                    HullShade(colour, 16));
        pen.Polygon(Symmetric({{0, 13}, {1.6f, 8}, {2, -9}, {0, -10}}), Mix(colour, White, 0.55f));
        pen.Box({-4, -13}, {1.8f, 1.5f}, 0.5f, dark);
        pen.Box({4, -13}, {1.8f, 1.5f}, 0.5f, dark);
        pen.Polygon({{12, -8}, {15.5f, -14}, {13.5f, -14}, {10.5f, -9}}, accent);
        pen.Polygon({{-12, -8}, {-15.5f, -14}, {-13.5f, -14}, {-10.5f, -9}}, accent);
        pen.Ellipse({0, 5}, {2.6f, 4.6f}, VerticalGradient(Rgb(0x103050), Rgb(0x90E8FF), 0, 9));
        pen.Polygon({{0, 16}, {1.4f, 13}, {-1.4f, 13}}, Rgb(0xFF5030));
        return;
    }
    if (design == "scanner")
    {
        pen.Polygon(Symmetric({{0, 22}, {9, 8}, {19, -12}, {17, -18}, {7, -14}, {0, -16}}), HullShade(colour, 22));
        pen.Polygon(Symmetric({{0, 18}, {4, 8}, {5, -10}, {0, -12}}), Scaled(colour, 1.25f));
        pen.Line({-14, -12}, {-18, -22}, 1.0f, dark);
        pen.Line({14, -12}, {18, -22}, 1.0f, dark);
        pen.Circle({0, 9}, 5.5f, Rgb(0x101010));
        pen.Circle({0, 9}, 4.2f, Scaled(accent, pulse));
        pen.Glow({0, 10}, 7.0f, WithAlpha(accent, 0.6f * pulse));
        return;
    }
    // Both names share one body; the turning look of "orbiterturn" comes from the squeezed
    // transform in DrawAnimatedCraft.
    if (design == "orbiter" || design == "orbiterturn")
    {
        pen.Box({-8, 15}, {2.2f, 7}, 1.5f, dark);
        pen.Box({8, 15}, {2.2f, 7}, 1.5f, dark);
        pen.Circle({0, -2}, 17, RoundShade(colour, {0, -2}, 17, {-0.3f, 0.4f}));
        pen.Ring({0, -2}, 12.5f, 1.2f, dark);
        for (int i = 0; i < 6; ++i)
        {
            // The six lights sit 60 degrees apart and move by 120 degrees while phase goes from 0
            // to 1. That is two whole places, so the ring ends looking as it began and the loop
            // has no jump.
            float a = static_cast<float>(i) * DemoPi / 3.0f + phase * DemoPi / 1.5f;
            pen.Circle(DemoVec{std::cos(a), std::sin(a)} * 14.8f + DemoVec{0, -2}, 1.4f, Scaled(accent, pulse));
        }
        pen.Circle({0, 7}, 5, Rgb(0x101010));
        pen.Circle({0, 7.5f}, 3.6f, accent);
        pen.Glow({0, 8}, 6.0f, WithAlpha(accent, 0.5f));
        return;
    }
    if (design == "minesship")
    {
        pen.Ellipse({-15, -3}, {6, 13}, RoundShade(dark, {-15, -3}, 13));
        pen.Ellipse({15, -3}, {6, 13}, RoundShade(dark, {15, -3}, 13));
        pen.Box({0, 1}, {11, 19}, 6, HullShade(colour, 20));
        pen.Box({0, 18}, {6, 4}, 3, Rgb(0x102030));
        pen.Box({0, 18.5f}, {4.5f, 2.6f}, 2, Mix(accent, White, 0.3f));
        for (int i = 0; i < 3; ++i)
        {
            DemoVec m{0, -12.0f + 7.0f * static_cast<float>(i)};
            pen.Circle(m, 3, Rgb(0x202418));
            // One of the three mines is bright at a time, stepping from the tail forward: phase
            // 0.4 gives index 1, the one at v = -5. The remainder keeps the index in range if
            // phase reaches 1.
            pen.Circle(m, 1.6f, Scaled(accent, i == static_cast<int>(phase * 3.0f) % 3 ? 1.0f : 0.45f));
        }
        return;
    }
    // "fighter": an arrowhead with swept wings.
    pen.Polygon(Symmetric({{0, 24}, {4, 12}, {7, 2}, {20, -12}, {20, -19}, {8, -13}, {4, -19}, {0, -15}}),
                HullShade(colour, 24));
    pen.Polygon(Symmetric({{0, 20}, {2, 10}, {3, -12}, {0, -13}}), Scaled(colour, 1.3f));
    pen.Polygon({{17, -12}, {20, -12}, {20, -19}, {17, -17}}, accent);
    pen.Polygon({{-17, -12}, {-20, -12}, {-20, -19}, {-17, -17}}, accent);
    pen.Ellipse({0, 9}, {2.4f, 5}, VerticalGradient(Rgb(0x101418), Scaled(accent, pulse), 4, 14));
}

// A ground unit's base plate, standing on the floor at y.
void BasePlate(CDemoPen& pen, float centreX, float y, float halfWidth, const DemoColour& colour)
{
    // The plate runs from y - 8 down to y + 2, with its top edge three quarters as wide as its
    // foot. Callers draw it last, so it covers the lower ends of what stands on it.
    pen.Polygon({{centreX - halfWidth, y + 2}, {centreX + halfWidth, y + 2}, {centreX + halfWidth * 0.75f, y - 8},
                 {centreX - halfWidth * 0.75f, y - 8}},
                VerticalGradient(Scaled(colour, 1.1f), Scaled(colour, 0.5f), y - 8, y + 2));
    for (int i = -1; i <= 1; i += 2)
        pen.Circle({centreX + static_cast<float>(i) * halfWidth * 0.6f, y - 3}, 1.3f, Scaled(colour, 0.3f));
}
} // namespace

// Draws one pre-turned frame. The phase passed on is always 0, so the frames differ in heading
// alone and the lights stay the same while the craft turns.
void DrawCraft(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // Frame k faces the heading whose fmod(a + 3 pi / 2, 2 pi) is k steps.
    float heading = TurnedFrameHeading(frame, e.frames);
    // One body unit is one pixel in a 64-pixel frame, but for the player in a 48-pixel frame,
    // where 48 / 64 x 64 / 48 = 1. The player's body is smaller to match: its farthest corner,
    // (15.5, -14), is about 21 units from the centre and stays inside a 48-pixel frame at any
    // heading.
    float scale = static_cast<float>(e.width) / 64.0f * (e.params.Text("design") == "player" ? 64.0f / 48.0f : 1.0f);
    CDemoPen pen(canvas, DemoTransform::Body(Centre(canvas), heading, scale));
    CraftBody(pen, e.params.Text("design"), ParamColour(e, "colour", 0x808080), ParamColour(e, "accent", 0xFFFFFF), 0.0f);
}

// Here the heading is fixed and the frame number drives the lights, the bobbing or the swing
// instead, through the phase given to CraftBody.
void DrawAnimatedCraft(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // Unturned these face right.
    std::string design = e.params.Text("design");
    float phase = LoopPhase(e, frame);
    DemoVec centre = Centre(canvas);
    DemoTransform t = DemoTransform::Body(centre, DemoPi * 0.5f, static_cast<float>(e.width) / 64.0f);
    if (design == "orbiter")
        t.origin.y += std::sin(phase * 2.0f * DemoPi) * 2.0f;
    if (design == "orbiterturn")
    {
        // Squeezed to an edge and back as it swings round; the game mirrors
        // the picture half-way through.
        float squeeze = std::max(0.15f, std::fabs(std::cos(Progress(e, frame) * DemoPi)));
        // The x parts of both axes shrink together, so the picture narrows while its height stays.
        // The factor falls from 1 to its floor at half progress and returns to 1; the floor of
        // 0.15 keeps the body from collapsing to zero width when the cosine passes through 0.
        t.ex.x *= squeeze;
        t.ey.x *= squeeze;
    }
    CDemoPen pen(canvas, t);
    CraftBody(pen, design, ParamColour(e, "colour", 0x808080), ParamColour(e, "accent", 0xFFFFFF), phase);
}

// Two pens share the centre: one turns the spikes, the other stays upright so that the body's
// shading, the stripes and the eye do not turn with them.
void DrawMine(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    DemoVec c = Centre(canvas);
    float phase = LoopPhase(e, frame);
    DemoColour colour = ParamColour(e, "colour", 0x909090);
    DemoColour accent = ParamColour(e, "accent", 0xFF2020);
    // One loop turns the spikes by 45 degrees, exactly the gap between neighbours, so the last
    // frame leads into the first without a jump.
    CDemoPen pen(canvas, DemoTransform::Turned(c, phase * DemoPi * 0.25f));
    for (int i = 0; i < 8; ++i)
    {
        float a = static_cast<float>(i) * DemoPi * 0.25f;
        DemoVec d{std::cos(a), std::sin(a)};
        // A triangle with its tip 21 pixels out and its base 11 pixels out. The base corners are
        // about 11.4 pixels from the centre, so the body of radius 13 drawn afterwards hides them.
        pen.Polygon({d * 21.0f, d * 11.0f + DemoVec{-d.y, d.x} * 3.0f, d * 11.0f - DemoVec{-d.y, d.x} * 3.0f},
                    Scaled(colour, 0.7f));
    }
    CDemoPen flat(canvas, DemoTransform::Offset(c));
    flat.Circle({0, 0}, 13, RoundShade(colour, {0, 0}, 13));
    std::string kind = e.params.Text("kind");
    // Brightest, 1, at phase 0 and fully out, 0, at phase 0.5.
    float blink = 0.5f + 0.5f * std::cos(phase * 2.0f * DemoPi);
    if (kind == "exploder")
    {
        // The larger of two distances is the overlap of two shapes: here a band 7 pixels high cut
        // to the body's circle, so the stripes end at its edge.
        flat.Shape(
            [](DemoVec p) { return std::max(std::fabs(p.y) - 3.5f, Length(p) - 13.0f); },
            [&](DemoVec p) {
                // Stripes of 3 pixels alternate. Adding 20 keeps the value given to fmod positive
                // across the body, where a negative one would give a negative remainder and a
                // wider stripe: x = -13 gives fmod(7, 6) = 1, the accent colour.
                return std::fmod(p.x + 20.0f, 6.0f) < 3.0f ? accent : Rgb(0x202020);
            },
            {-14, -5}, {14, 5});
        flat.Circle({0, -8}, 2.5f, Scaled(accent, 0.5f + 0.5f * blink));
    }
    else if (kind == "follower")
    {
        // The pupil goes once round per loop. Its centre is 2.5 pixels out and its radius 3.2, so
        // it reaches 5.7 pixels and stays within the white of radius 6.5.
        float look = phase * 2.0f * DemoPi;
        flat.Circle({0, 0}, 6.5f, Rgb(0xE8ECF0));
        flat.Circle(DemoVec{std::cos(look), std::sin(look)} * 2.5f, 3.2f, accent);
        flat.Circle(DemoVec{std::cos(look), std::sin(look)} * 2.5f, 1.3f, Rgb(0x000000));
    }
    else
    {
        flat.Circle({0, 0}, 4, Rgb(0x300000));
        flat.Circle({0, 0}, 3, Scaled(accent, 0.35f + 0.65f * blink));
    }
    flat.Glow({0, 0}, 9, WithAlpha(accent, 0.45f * blink));
}

// The light and the ball are painted before the two shell halves, and the base last, so the shell
// lies over the ball and the base over the shell's lower edge.
void DrawPhotonTurret(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // The reference point (32, 44) sits on the floor; the dome opens from
    // closed (frame 0) to open (frame 29).
    float open = Progress(e, frame);
    DemoColour colour = ParamColour(e, "colour", 0xC89850);
    DemoColour accent = ParamColour(e, "accent", 0xB070FF);
    CDemoPen pen(canvas);
    DemoVec dome{32, 38};
    // The opening sets both the reach and the strength: closed, the alpha is 0 and nothing shines;
    // fully open, the glow reaches 18 pixels.
    pen.Glow(dome - DemoVec{0, 4}, 6.0f + 12.0f * open, WithAlpha(accent, open));
    pen.Circle(dome - DemoVec{0, 3}, 4.0f + 3.0f * open, Mix(Scaled(accent, 0.3f), Mix(accent, White, 0.5f), open));
    for (int side = -1; side <= 1; side += 2)
    {
        // The halves turn by up to one radian in opposite senses, each about its own pivot 2
        // pixels to its side of the middle.
        float turn = static_cast<float>(side) * open * 1.0f;
        CDemoPen half(canvas, DemoTransform::Turned(dome + DemoVec{static_cast<float>(side) * 2.0f, 2}, -turn));
        half.Shape(
            [side](DemoVec p) {
                float circle = Length(p) - 15.0f;
                // Three limits combined by max leave a quarter disc above the pivot on the half's
                // own side. For side 1, the point (5, -5) gives max(-7.9, -5, -5) = -5, inside,
                // while (-5, -5) gives 5, outside.
                return std::max(std::max(circle, p.y), -static_cast<float>(side) * p.x);
            },
            RoundShade(colour, {0, -4}, 15), {-16, -16}, {16, 1});
        half.Line({0, 0}, {static_cast<float>(side) * 14.0f, 0}, 1.0f, Scaled(colour, 0.5f));
    }
    BasePlate(pen, 32, 48, 24, Scaled(colour, 0.8f));
}

void DrawTurretSheet(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // Sheets cut by rectangle: a swivelling head (its pivot off to the left
    // of its rectangle, the barrel pointing right) and a base.
    std::string kind = e.params.Text("kind");
    DemoColour colour = ParamColour(e, "colour", 0x708090);
    DemoColour accent = ParamColour(e, "accent", 0xFF3030);
    DemoColour dark = Scaled(colour, 0.5f);
    CDemoPen pen(canvas);
    // Positions are fixed sheet pixels and do not follow the entry's size, so a shape that is
    // moved must stay within the rectangle noted for its part. Any kind other than the two named
    // gets the last layout.
    if (kind == "rotatcannon")
    {
        // Head (1, 6)-(56, 23), base (0, 25)-(64, 64).
        pen.Box({10, 14.5f}, {9, 8}, 3, RoundShade(colour, {10, 14.5f}, 9));
        pen.Rect(18, 10.5f, 54, 18.5f, VerticalGradient(Scaled(colour, 1.2f), dark, 10.5f, 18.5f));
        pen.Rect(50, 9.5f, 56, 19.5f, dark);
        pen.Circle({10, 14.5f}, 3, accent);
        // The circle is centred at y = 64, the lower edge of its box, so its upper half shows as a
        // dome with its top at y = 34.
        pen.Shape([](DemoVec p) { return std::max(SdCircle(p, {32, 64}, 30), 27.0f - p.y); },
                  RoundShade(colour, {32, 50}, 30), {0, 25}, {64, 64});
        pen.Rect(4, 58, 60, 64, dark);
    }
    else if (kind == "securitylaser")
    {
        // Head (25, 5)-(42, 26), base (0, 44)-(64, 64).
        pen.Box({32, 15.5f}, {7.5f, 9.5f}, 3, RoundShade(colour, {32, 15.5f}, 10));
        pen.Box({39, 15.5f}, {2.5f, 4}, 1, Rgb(0x200000));
        pen.Circle({40, 15.5f}, 2.2f, accent);
        pen.Glow({40, 15.5f}, 5, WithAlpha(accent, 0.7f));
        pen.Polygon({{2, 64}, {62, 64}, {52, 46}, {12, 46}}, VerticalGradient(Scaled(colour, 1.1f), dark, 46, 64));
        pen.Rect(20, 50, 44, 53, accent);
    }
    else
    {
        // Barrel (11, 14)-(51, 25), base (0, 51)-(68, 65).
        pen.Rect(11, 15, 48, 24, VerticalGradient(Scaled(colour, 1.2f), dark, 15, 24));
        pen.Rect(44, 14, 51, 25, Scaled(colour, 0.7f));
        pen.Rect(11, 18.5f, 48, 20.5f, Scaled(colour, 0.4f));
        pen.Polygon({{0, 65}, {68, 65}, {62, 52}, {6, 52}}, VerticalGradient(Scaled(colour, 1.1f), dark, 52, 65));
        for (int i = 0; i < 5; ++i)
            pen.Circle({10.0f + 12.0f * static_cast<float>(i), 59}, 1.5f, dark);
        pen.Rect(6, 55, 62, 56, WithAlpha(accent, 0.6f));
    }
}

void DrawTurretHead(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // Frame i aims at -pi / 2 + i pi / 11; aim 0 points up, a positive aim
    // to the left (the game's turn is counter-clockwise).
    float aim = -DemoPi * 0.5f + static_cast<float>(frame) * DemoPi / static_cast<float>(std::max(e.frames - 1, 1));
    DemoColour colour = ParamColour(e, "colour", 0x806040);
    DemoColour accent = ParamColour(e, "accent", 0xF07020);
    DemoVec c = Centre(canvas);
    // The minus signs turn an aim into picture directions with y down: aim 0 gives (0, -1), up,
    // and aim pi / 2 gives (-1, 0), left. Frame 0, at -pi / 2, therefore points right and the last
    // of several frames points left.
    DemoVec d{-std::sin(aim), -std::cos(aim)};
    CDemoPen pen(canvas);
    // The barrel starts at the centre and is drawn before the head, which hides its first 15
    // pixels and leaves about 6 showing.
    pen.Line(c, c + d * 21.0f, 3.5f, Scaled(colour, 0.6f));
    pen.Circle(c, 15, RoundShade(colour, c, 15));
    pen.Ring(c, 11, 1.0f, Scaled(colour, 0.5f));
    pen.Circle(c + d * 7.0f, 3, Rgb(0x100800));
    pen.Circle(c + d * 7.0f, 2, accent);
}

// The parts are placed from the reference point, so the tube mouths stay in line with the launch
// flashes when the picture's anchor changes.
void DrawLauncher(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    DemoPalette palette = ThemePalette(e.params.Text("theme"));
    // The anchor is the offset from the reference point to the picture's corner; negated, it gives
    // the reference point in picture pixels.
    float refX = static_cast<float>(-e.anchorX);
    float refY = static_cast<float>(-e.anchorY);
    float k = static_cast<float>(e.width) / 96.0f;
    CDemoPen pen(canvas);
    // Tubes end at the launch flashes: 39 ahead, 31 to one side, 22 to the other.
    std::vector<DemoVec> muzzles;
    if (e.params.Text("theme") == "eg")
        muzzles = {{refX - 11, refY - 34}, {refX + 11, refY - 34}};
    else
    {
        // These offsets are for a picture 96 pixels wide and grow with the width through k: at 192
        // pixels the 31 becomes 62. The "eg" offsets above are plain pixels and do not scale.
        muzzles = {{refX - 31 * k, refY - 39 * k}, {refX + 22 * k, refY - 39 * k}};
        if (e.params.Text("theme") == "un")
            muzzles.push_back({refX, refY - 57 * k});
    }
    for (const DemoVec& m : muzzles)
    {
        // Tubes run from the muzzle down to refY - 10. The body, painted next, covers refY - 22 to
        // refY - 2 and so hides their lower ends.
        pen.Rect(m.x - 6, m.y, m.x + 6, refY - 10, HorizontalGradient(palette.light, palette.dark, m.x - 6, m.x + 6));
        pen.Rect(m.x - 7, m.y - 1, m.x + 7, m.y + 3, palette.dark);
        pen.Circle({m.x, m.y + 1}, 3.5f, Rgb(0x100800));
    }
    pen.Box({refX, refY - 12}, {static_cast<float>(e.width) * 0.36f, 10}, 4, RoundShade(palette.base, {refX, refY - 16}, 30));
    pen.Rect(refX - static_cast<float>(e.width) * 0.3f, refY - 14, refX + static_cast<float>(e.width) * 0.3f, refY - 11, palette.accent);
    BasePlate(pen, refX, refY + 4, static_cast<float>(e.width) * 0.42f, palette.dark);
}

// Progress drives the heat at the nozzle and, for the "eg" theme, the doors; the rest of the
// machine is the same in every frame.
void DrawFlamer(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // The flame leaves the nozzle's mouth, 24 (Egyptian) or 45 pixels above
    // the reference point.
    std::string theme = e.params.Text("theme");
    DemoPalette palette = ThemePalette(theme);
    float refX = static_cast<float>(-e.anchorX);
    float refY = static_cast<float>(-e.anchorY);
    float mouth = refY - (theme == "eg" ? 24.0f : 45.0f);
    float t = Progress(e, frame);
    CDemoPen pen(canvas);
    pen.Rect(refX - 5, mouth, refX + 5, refY - 10, HorizontalGradient(palette.light, palette.dark, refX - 5, refX + 5));
    pen.Rect(refX - 7, mouth - 1, refX + 7, mouth + 3, Rgb(0x202020));
    // Theme "un" heats up and cools down again within the animation, "eg" climbs steadily to full
    // heat, and any other theme keeps a constant 0.3. The value is both the glow's alpha and its
    // growth from 6 to 14 pixels.
    float heat = theme == "un" ? std::sin(t * DemoPi) : theme == "eg" ? t : 0.3f;
    pen.Glow({refX, mouth + 1}, 6.0f + 8.0f * heat, Rgb(0xFF8020, heat));
    float bodyHalf = theme == "eg" ? 16.0f : 26.0f;
    pen.Box({refX, refY - 10}, {bodyHalf, 9}, 4, RoundShade(palette.base, {refX, refY - 14}, bodyHalf));
    if (theme == "eg")
        // Two doors slide open with the warm-up.
        for (int side = -1; side <= 1; side += 2)
        {
            // At the start the door centres are 3 pixels from the middle and each door is 8 wide,
            // so they overlap by 2 and cover the mouth. At the end they are 12 away, their inner
            // edges 8 out, clear of the lip that reaches 7.
            float x = refX + static_cast<float>(side) * (3.0f + 9.0f * t);
            pen.Rect(x - 4, mouth - 3, x + 4, mouth + 1, palette.accent);
        }
    pen.Rect(refX - bodyHalf + 3, refY - 12, refX + bodyHalf - 3, refY - 10, palette.accent2);
    BasePlate(pen, refX, refY + 4, bodyHalf + 6, palette.dark);
}

void DrawJumper(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // Frames 0 to 20 crouch, 20 to 29 stretch the legs out in the air.
    float f = static_cast<float>(frame);
    // Crouch reaches 1 at frame 20 and stays there, while stretch runs from 0 to 1 over the next
    // nine frames. The body thus sinks from y = 28 to 36 and then rises to 30, as the feet go from
    // y = 48 to 56.
    float crouch = std::min(f, 20.0f) / 20.0f;
    float stretch = f > 20.0f ? (f - 20.0f) / 9.0f : 0.0f;
    DemoColour colour = ParamColour(e, "colour", 0xC8A058);
    DemoColour accent = ParamColour(e, "accent", 0x30B0B8);
    float ground = 48.0f + stretch * 8.0f;
    float bodyY = 28.0f + crouch * 8.0f - stretch * 6.0f;
    CDemoPen pen(canvas);
    for (int i = -1; i <= 1; ++i)
        for (int side = -1; side <= 1; side += 2)
        {
            float s = static_cast<float>(side);
            DemoVec hip{32 + s * (4.0f + 3.0f * static_cast<float>(i + 1)), bodyY + 4};
            // The three feet on a side stand 10, 18 and 26 pixels out; full stretch draws them in
            // by 40 percent, the outer one to 15.6.
            DemoVec foot{32 + s * (10.0f + 8.0f * static_cast<float>(i + 1)) * (1.0f - 0.4f * stretch), ground};
            // Crouching pushes the knee outward and up. At full crouch the hip is at y = 40 and
            // the foot at 48, so the knee goes to 40 - 6 + 2 = 36, above the hip.
            DemoVec knee{(hip.x + foot.x) * 0.5f + s * (6.0f * crouch), std::min(hip.y, foot.y) - 6.0f * crouch + 2.0f};
            pen.Line(hip, knee, 1.6f, Scaled(colour, 0.5f));
            pen.Line(knee, foot, 1.3f, Scaled(colour, 0.45f));
        }
    pen.Ellipse({32, bodyY}, {15, 10}, RoundShade(colour, {32, bodyY}, 15));
    pen.Line({32, bodyY - 9}, {32, bodyY + 9}, 0.8f, Scaled(colour, 0.4f));
    pen.Circle({32, bodyY - 10}, 4, accent);
    pen.Glow({32, bodyY - 11}, 6, WithAlpha(accent, 0.6f));
}

void DrawGoliath(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // A two-legged walker facing right; its feet on the floor at y = 72.
    bool walking = e.params.Text("action") != "fire";
    float phase = walking ? LoopPhase(e, frame) * 2.0f * DemoPi : 0.0f;
    float fire = walking ? 0.0f : Progress(e, frame);
    DemoColour colour = ParamColour(e, "colour", 0x708090);
    DemoColour accent = ParamColour(e, "accent", 0xFF5030);
    DemoColour dark = Scaled(colour, 0.5f);
    // The absolute value gives two rises per loop, one for each step. Everything above the feet
    // subtracts bob, so a new upper part must do so too or it will drift against the body.
    float bob = walking ? std::fabs(std::sin(phase)) * 2.0f : 0.0f;
    DemoVec hip{48, 46 - bob};
    CDemoPen pen(canvas);
    for (int leg = 0; leg < 2; ++leg)
    {
        // The legs are half a cycle apart, so one swings forward as the other goes back, by at
        // most 0.45 radians or about 11 pixels at the foot. Leg 0 is drawn first in the dark shade
        // and so reads as the far leg.
        float swing = std::sin(phase + static_cast<float>(leg) * DemoPi) * 0.45f;
        DemoVec foot{hip.x + std::sin(swing) * 26.0f, 71};
        DemoVec knee{(hip.x + foot.x) * 0.5f + 5.0f, (hip.y + foot.y) * 0.5f};
        DemoColour c = leg == 0 ? dark : colour;
        pen.Line(hip, knee, 3.5f, c);
        pen.Line(knee, foot, 3.0f, c);
        pen.Box(foot + DemoVec{2, -1}, {7, 2.5f}, 1, c);
    }
    pen.Box({48, 30 - bob}, {17, 15}, 5, RoundShade(colour, {48, 28}, 18));
    pen.Box({61, 24 - bob}, {6, 4}, 2, Mix(accent, White, 0.2f));
    // Rocket pods on the shoulders, raised to fire.
    float lift = fire * 8.0f;
    for (int side = 0; side < 2; ++side)
    {
        float x = side == 0 ? 36.0f : 54.0f;
        pen.Box({x, 12 - lift - bob}, {6, 5}, 2, dark);
        pen.Circle({x + 3, 9 - lift - bob}, 2, Rgb(0x100800));
        // The flash waits until the pods are mostly raised, then brightens from nothing to full:
        // at fire = 0.8 its alpha is 0.2 x 2.5 = 0.5.
        if (fire > 0.6f)
            pen.Glow({x + 3, 6 - lift - bob}, 8, WithAlpha(accent, (fire - 0.6f) * 2.5f));
    }
}

void DrawThrower(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // A catapult: the arm swings from behind (frame 0) over the top and
    // throws at frame 6, then comes back.
    float t = Progress(e, frame);
    // The swing climbs to 1 at t = 0.55 and falls back to 0 at t = 1. Both pieces give 1 at the
    // joint, so the arm does not jump there.
    float swing = t < 0.55f ? t / 0.55f : 1.0f - (t - 0.55f) / 0.45f;
    // Picture angles (y down): 2.68 lies back and low, 5.23 forward and high.
    float angle = 2.68f + swing * 2.55f;
    DemoColour colour = ParamColour(e, "colour", 0x7A5030);
    DemoColour accent = ParamColour(e, "accent", 0xFF7020);
    DemoVec pivot{48, 44};
    // The arm's end travels from about (21, 57), behind and below the pivot, to about (63, 18),
    // ahead and above it. The angle grows through 4.71, straight up, which takes the arm over the
    // top.
    DemoVec end = pivot + DemoVec{std::cos(angle), std::sin(angle)} * 30.0f;
    CDemoPen pen(canvas);
    pen.Polygon({{30, 60}, {66, 60}, {52, 40}, {44, 40}}, Scaled(colour, 0.7f));
    pen.Line(pivot, end, 3.0f, Mix(colour, White, 0.2f));
    pen.Circle(end, 6, Scaled(colour, 0.6f));
    // The load is shown in the first half of the frames only, so the arm comes back empty; with 12
    // frames it is held in frames 0 to 5.
    if (frame < e.frames / 2)
    {
        pen.Circle(end, 4, Mix(accent, White, 0.3f));
        pen.Glow(end, 9, WithAlpha(accent, 0.7f));
    }
    pen.Circle(pivot, 4, Scaled(colour, 0.4f));
    BasePlate(pen, 48, 66, 36, Scaled(colour, 0.8f));
}

// One branch per part name, each ending in a return; an unknown name falls through to the plain
// plate at the end. Some parts use fixed pixel positions and others follow the picture's width and
// height, so a change of size suits only the latter. Where a part supports the cracked state,
// Cracks comes last so that the lines lie over the finished part.
void DrawBossPart(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    std::string part = e.params.Text("part");
    DemoColour colour = ParamColour(e, "colour", 0x808080);
    DemoColour accent = ParamColour(e, "accent", 0xFF3030);
    DemoColour dark = Scaled(colour, 0.5f);
    bool cracked = e.params.Integer("cracked", 0) != 0;
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    DemoVec c = Centre(canvas);
    float phase = LoopPhase(e, frame);
    CDemoPen pen(canvas);
    if (part == "ugbody")
    {
        pen.Polygon({{8, 110}, {248, 110}, {236, 44}, {170, 20}, {60, 24}, {20, 50}}, VerticalGradient(Scaled(colour, 1.2f), dark, 20, 110));
        pen.Rect(6, 108, 250, 140, Scaled(colour, 0.6f));
        for (int i = 0; i < 4; ++i)
        {
            DemoVec v{70.0f + 38.0f * static_cast<float>(i), 60};
            pen.Box(v, {12, 9}, 3, Rgb(0x180C04));
            pen.Box(v, {10, 7}, 2, Mix(accent, Rgb(0xFFE080), 0.3f));
            pen.Glow(v, 16, WithAlpha(accent, 0.4f));
        }
        for (float x = 16; x < 244; x += 16)
            pen.Circle({x, 116}, 2, dark);
        return;
    }
    if (part == "wheel")
    {
        float r = w * 0.5f - 1.0f;
        pen.Circle(c, r, dark);
        pen.Circle(c, r * 0.78f, colour);
        for (int i = 0; i < 6; ++i)
        {
            float a = static_cast<float>(i) * DemoPi / 3.0f;
            // The floor of 1 keeps the spokes of a small wheel visible; the share of the radius
            // takes over above r = 12.5.
            pen.Line(c, c + DemoVec{std::cos(a), std::sin(a)} * (r * 0.75f), std::max(1.0f, r * 0.08f), dark);
        }
        pen.Circle(c, r * 0.25f, accent);
        return;
    }
    if (part == "chain")
    {
        pen.Box(c, {w * 0.5f - 1, h * 0.5f - 1}, h * 0.5f - 1, dark);
        // Links are 8 pixels apart and one loop moves them by 8, so each ends where the next
        // began. Starting one link left of the edge fills the gap that opens there: at phase 0.5
        // the links start at x = -4, 4, 12 and so on.
        float offset = phase * 8.0f;
        for (float x = -8.0f + offset; x < w; x += 8.0f)
            pen.Rect(x, 2, x + 5, h - 2, VerticalGradient(accent, Scaled(colour, 0.7f), 2, h - 2));
        return;
    }
    if (part == "drill")
    {
        // The bit turns as its stripes move along it.
        pen.Box({22, 34}, {20, 22}, 5, RoundShade(colour, {22, 34}, 24));
        std::vector<DemoVec> cone = {{40, 6}, {230, 34}, {40, 62}};
        pen.Polygon(cone, [&](DemoVec p) {
            // Stripes repeat every 2 units, one light and one dark, about 17 pixels along x, and
            // the y term slants them. Adding 100 keeps the value positive so that fmod does not
            // return a negative remainder.
            float stripe = std::fmod(p.x * 0.12f + p.y * 0.35f - phase * 6.2831855f * 0.5f + 100.0f, 2.0f);
            return stripe < 1.0f ? Mix(colour, White, 0.35f) : Scaled(colour, 0.6f);
        });
        pen.Rect(38, 8, 44, 60, accent);
        return;
    }
    if (part == "gun" || part == "pod" || part == "egpod")
    {
        float refX = static_cast<float>(-e.anchorX);
        float refY = static_cast<float>(-e.anchorY);
        if (part == "gun")
        {
            pen.Box({refX + 4, refY}, {20, h * 0.5f - 1}, 5, RoundShade(colour, {refX, refY}, 24));
            // The barrel and its collar are measured from the right edge, so the gun reaches the
            // end of the picture at any width.
            pen.Rect(refX + 20, refY - 5, w - 3, refY + 5, VerticalGradient(Scaled(colour, 1.2f), dark, refY - 5, refY + 5));
            pen.Rect(w - 6, refY - 7, w - 1, refY + 7, dark);
            pen.Circle({refX + 4, refY}, 5, accent);
        }
        else
        {
            pen.Box(c, {w * 0.5f - 2, h * 0.5f - 2}, 7, RoundShade(colour, c, w * 0.5f));
            for (int i = 0; i < 3; ++i)
            {
                // The mouths are spread evenly between 10 pixels from the top and 10 from the
                // bottom: a height of 40 gives y = 10, 20 and 30.
                DemoVec m{w - 12.0f, 10.0f + (h - 20.0f) * 0.5f * static_cast<float>(i)};
                pen.Circle(m, 4.5f, Rgb(0x100800));
                pen.Circle(m, 2.2f, accent);
            }
            pen.Rect(8, h * 0.5f - 1.5f, w - 24, h * 0.5f + 1.5f, dark);
        }
        if (cracked)
            Cracks(pen, c, w * 0.5f, 11u);
        return;
    }
    if (part == "spbody" || part == "sphead" || part == "egbody")
    {
        // The shorter side sets the radius, so the circle and everything sized from it fit a
        // picture that is not square.
        float r = std::min(w, h) * 0.5f - 2.0f;
        if (part == "egbody")
            pen.Ellipse(c, {w * 0.5f - 3, h * 0.5f - 3}, RoundShade(colour, c, h * 0.5f));
        else
            pen.Circle(c, r, RoundShade(colour, c, r));
        if (part == "egbody")
        {
            pen.Line({c.x, 6}, {c.x, h - 6}, 1.2f, dark);
            // Bands of blue across the shell.
            for (int i = 1; i <= 3; ++i)
                pen.Shape(
                    [&, i](DemoVec p) {
                        // The distance to a ring of radius 13, 26 or 39, less 2.5, gives a band 5
                        // pixels wide. The max with an ellipse slightly smaller than the shell
                        // then cuts the outer bands off before the shell's edge.
                        float band = std::fabs(Length(p - c) - static_cast<float>(i) * 13.0f) - 2.5f;
                        return std::max(band, SdEllipse(p, c, {w * 0.5f - 5, h * 0.5f - 5}));
                    },
                    Solid(accent), {0, 0}, {w, h});
        }
        else if (part == "spbody")
        {
            pen.Ring(c, r * 0.7f, 2, dark);
            // The cracked state dims the core to 0.4 and drops its glow, so the part looks dead as
            // well as broken.
            pen.Circle(c, r * 0.35f, cracked ? Scaled(accent, 0.4f) : accent);
            if (!cracked)
                pen.Glow(c, r * 0.7f, WithAlpha(accent, 0.5f));
        }
        else
        {
            // Eyes look forward (down the picture), horns behind.
            pen.Polygon({{c.x - r * 0.6f, c.y - r * 0.5f}, {c.x - r * 0.95f, c.y - r * 1.0f}, {c.x - r * 0.25f, c.y - r * 0.75f}}, dark);
            pen.Polygon({{c.x + r * 0.6f, c.y - r * 0.5f}, {c.x + r * 0.95f, c.y - r * 1.0f}, {c.x + r * 0.25f, c.y - r * 0.75f}}, dark);
            for (int side = -1; side <= 1; side += 2)
            {
                DemoVec eye{c.x + static_cast<float>(side) * r * 0.35f, c.y + r * 0.25f};
                pen.Ellipse(eye, {r * 0.16f, r * 0.11f}, cracked ? Rgb(0x202020) : accent);
                if (!cracked)
                    pen.Glow(eye, r * 0.3f, WithAlpha(accent, 0.6f));
            }
        }
        if (cracked)
            Cracks(pen, c, r, 23u);
        return;
    }
    if (part == "horn")
    {
        pen.Polygon({{8, h - 6}, {w - 10, h - 14}, {w * 0.62f, 6}}, VerticalGradient(colour, dark, 6, h));
        if (cracked)
            Cracks(pen, c, w * 0.4f, 31u);
        return;
    }
    if (part == "segment")
    {
        float r = w * 0.5f - 1.5f;
        pen.Circle(c, r, RoundShade(colour, c, r));
        pen.Ring(c, r * 0.6f, 1.0f, accent);
        return;
    }
    if (part == "claw")
    {
        for (int i = -1; i <= 1; ++i)
        {
            float a = static_cast<float>(i) * 0.5f;
            DemoVec d{std::cos(a), std::sin(a)};
            // Each prong is a triangle 22 pixels long whose base passes through the centre; the
            // hub of radius 11 drawn afterwards hides the base and joins the three.
            pen.Polygon({c + DemoVec{-d.y, d.x} * 4.0f, c + d * 22.0f, c - DemoVec{-d.y, d.x} * 4.0f}, accent);
        }
        pen.Circle(c, 11, RoundShade(colour, c, 11));
        return;
    }
    if (part == "turbine")
    {
        pen.Box(c, {w * 0.5f - 6, h * 0.5f - 2}, 10, RoundShade(colour, c, w * 0.5f));
        float r = w * 0.32f;
        pen.Circle(c, r, Rgb(0x101418));
        for (int i = 0; i < 8; ++i)
        {
            float a = static_cast<float>(i) * DemoPi * 0.25f;
            pen.Line(c, c + DemoVec{std::cos(a), std::sin(a)} * (r - 1.0f), 2.0f, cracked ? Rgb(0x303030) : dark);
        }
        pen.Ring(c, r, 1.5f, cracked ? Rgb(0x402020) : accent);
        if (!cracked)
            pen.Glow(c, r, WithAlpha(accent, 0.4f));
        if (cracked)
            Cracks(pen, c, w * 0.5f, 41u);
        return;
    }
    if (part == "tentacles")
    {
        for (int i = 0; i < 5; ++i)
        {
            float x0 = 14.0f + 17.0f * static_cast<float>(i);
            DemoVec p{x0, 4};
            for (int k = 1; k <= 6; ++k)
            {
                float y = 4.0f + static_cast<float>(k) * 9.5f;
                // Phase enters as a whole turn, so the motion loops. The i term sets neighbouring
                // tentacles out of step and the k term sends the wave down each one.
                float sway = std::sin(phase * 2.0f * DemoPi + static_cast<float>(i) * 1.3f + static_cast<float>(k) * 0.6f);
                // The sway grows with k, so the root stays fixed and the tip moves most, up to 6 x
                // 1.4 = 8.4 pixels. The half-width shrinks at the same time from 3.7 to 1.2.
                DemoVec q{x0 + sway * static_cast<float>(k) * 1.4f, y};
                pen.Line(p, q, 4.2f - 0.5f * static_cast<float>(k), Mix(colour, accent, static_cast<float>(k) / 8.0f));
                p = q;
            }
        }
        return;
    }
    if (part == "eghead")
    {
        // A headdress of gold and blue bands over a face that looks down the
        // picture; the reference point sits 10 pixels from the top.
        std::vector<DemoVec> cloth = {{4, 2}, {48, 2}, {51, 50}, {40, 70}, {12, 70}, {1, 50}};
        // Bands 8 pixels high, half colour and half accent, run level across the cloth: y = 10
        // gives 2, the colour, and y = 14 gives 6, the accent.
        pen.Polygon(cloth, [&](DemoVec p) { return std::fmod(p.y, 8.0f) < 4.0f ? colour : accent; });
        pen.Box({26, 44}, {12, 18}, 6, Mix(colour, Rgb(0x9A6A38), 0.6f));
        if (!cracked)
            for (int side = -1; side <= 1; side += 2)
                pen.Ellipse({26 + static_cast<float>(side) * 6.0f, 46}, {3, 2}, Rgb(0x102040));
        if (cracked)
            Cracks(pen, {26, 40}, 30, 53u);
        return;
    }
    if (part == "leg")
    {
        // From the reference point (0, 14) outward to the right.
        DemoVec joints[4] = {{2, 14}, {44, 10}, {88, 16}, {124, 14}};
        for (int i = 0; i < 3; ++i)
            pen.Line(joints[i], joints[i + 1], 6.0f - static_cast<float>(i) * 1.2f, VerticalGradient(colour, dark, 6, 22));
        // The joints are drawn in a second pass so that they cover the ends of the segments on
        // both sides. The fourth point is the tip and gets no joint.
        for (int i = 0; i < 3; ++i)
            pen.Circle(joints[i], 5.0f - static_cast<float>(i), accent);
        if (cracked)
            Cracks(pen, {60, 14}, 40, 61u);
        return;
    }
    // Anything else: a plain armoured plate.
    pen.Box(c, {w * 0.5f - 2, h * 0.5f - 2}, 6, RoundShade(colour, c, w * 0.5f));
}

void DrawNet(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    DemoColour colour = ParamColour(e, "colour", 0xE8D8A0);
    DemoVec c = Centre(canvas);
    float r = static_cast<float>(e.width) * 0.5f - 2.0f;
    CDemoPen pen(canvas);
    pen.Shape(
        [&](DemoVec p) {
            DemoVec d = p - c;
            // Folds the diagonal coordinate into -6 to 6 with 0 on a strand, one strand every 12:
            // sums of 0 and 12 both give 0, and 5 gives 5. The absolute value keeps fmod's input
            // positive on the other side of the centre.
            float u = std::fmod(std::fabs(d.x + d.y) + 6.0f, 12.0f) - 6.0f;
            float v = std::fmod(std::fabs(d.x - d.y) + 6.0f, 12.0f) - 6.0f;
            // The smaller value joins the two crossing sets of strands into one net, and the max
            // below trims it to the circle. The ring drawn afterwards covers the cut ends.
            float strand = std::min(std::fabs(u), std::fabs(v)) - 0.9f;
            return std::max(strand, Length(d) - r);
        },
        Solid(colour), c - DemoVec{r, r}, c + DemoVec{r, r});
    pen.Ring(c, r - 1.0f, 1.6f, Scaled(colour, 0.7f));
}

void DrawHarpoon(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // The Archanoid: a crawling machine on eight legs.
    DemoColour colour = ParamColour(e, "colour", 0x503828);
    DemoColour accent = ParamColour(e, "accent", 0xFF3020);
    DemoVec c = Centre(canvas);
    float phase = LoopPhase(e, frame) * 2.0f * DemoPi;
    CDemoPen pen(canvas);
    for (int i = 0; i < 4; ++i)
        for (int side = -1; side <= 1; side += 2)
        {
            float s = static_cast<float>(side);
            // Each pair of legs is 1.6 radians behind the one before, and the right leg is half a
            // turn from the left, so the two sides step alternately.
            float step = std::sin(phase + static_cast<float>(i) * 1.6f + (side > 0 ? DemoPi : 0.0f)) * 0.25f;
            float a = (-0.9f + 0.6f * static_cast<float>(i) + step);
            // Only x is mirrored by s, so both sides use the same angles, from -0.9 to 0.9 before
            // the step is added. The legs start at the centre and the body painted afterwards
            // hides their roots.
            DemoVec knee = c + DemoVec{s * std::cos(a) * 13.0f, std::sin(a) * 13.0f - 4.0f};
            DemoVec foot = c + DemoVec{s * std::cos(a) * 21.0f, std::sin(a) * 18.0f + 6.0f};
            pen.Line(c, knee, 1.4f, Scaled(colour, 1.3f));
            pen.Line(knee, foot, 1.1f, Scaled(colour, 1.1f));
        }
    pen.Ellipse(c, {9, 7}, RoundShade(colour, c, 9));
    pen.Circle(c + DemoVec{-3, 3}, 1.6f, accent);
    pen.Circle(c + DemoVec{3, 3}, 1.6f, accent);
    pen.Glow(c + DemoVec{0, 3}, 6, WithAlpha(accent, 0.5f));
}
