/*
 * Turns a picture entry from the demo list into finished frames. DrawDemoPicture looks up the
 * entry's draw name in one table, gives each frame a fresh canvas, runs the drawing function found
 * there and collects the result. The drawing functions return nothing; a failure travels back
 * through context.error, which ends the run with a message naming the entry's line. What the
 * drawing functions share, such as palettes, animation phase, framed panels, outlines and symbols,
 * sits in small helpers. Most of the drawing is layered: the larger or darker shape goes down
 * first and later calls cover its middle, so the order of the calls is part of the picture.
 */
#include "tools/DemoPictures.h"

#include "engine/graphics/FontImpact.h"
#include "engine/graphics/FullInfoFont.h"
#include "engine/graphics/MainFont.h"
#include "engine/graphics/MainFontWhite.h"
#include "engine/graphics/SmallBlueScreenFont.h"
#include "tools/DemoRecipes.h"

#include <map>

namespace
{
// The table is built on the first call and kept for the rest of the run, so it does not depend on
// the order in which global objects are constructed. Names are matched exactly, including case.
const std::map<std::string, DemoRecipe>& Recipes()
{
    // The key is what an entry gives as its draw name. A name listed twice would compile without
    // complaint and only one of the two functions would be reachable, so a new key has to be
    // checked against the others.
    static const std::map<std::string, DemoRecipe> recipes = {
        {"font", DrawFont},
        {"logo", DrawLogo},
        {"publisher", DrawPublisher},
        {"pointer", DrawPointer},
        {"button", DrawButton},
        {"dialogframe", DrawDialogFrame},
        {"promptband", DrawPromptBand},
        {"checkbox", DrawCheckBox},
        {"sliderknob", DrawSliderKnob},
        {"sliderbar", DrawSliderBar},
        {"emptysave", DrawEmptySave},
        {"helparrow", DrawHelpArrow},
        {"loadingsplash", DrawLoadingSplash},
        {"howtoplay", DrawHowToPlay},
        {"loadingcd", DrawLoadingCd},
        {"hudmain", DrawHudMain},
        {"hudscore", DrawHudScore},
        {"hudweapons", DrawHudWeapons},
        {"hudinfo", DrawHudInfo},
        {"hudarrow", DrawHudArrow},
        {"crosshair", DrawCrossHair},
        {"icon", DrawIcon},
        {"item", DrawItem},
        {"mapdot", DrawMapDot},
        {"maparrow", DrawMapArrow},
        {"mapstrip", DrawMapStrip},
        {"craft", DrawCraft},
        {"animcraft", DrawAnimatedCraft},
        {"mine", DrawMine},
        {"photonturret", DrawPhotonTurret},
        {"turretsheet", DrawTurretSheet},
        {"turrethead", DrawTurretHead},
        {"launcher", DrawLauncher},
        {"flamer", DrawFlamer},
        {"jumper", DrawJumper},
        {"goliath", DrawGoliath},
        {"thrower", DrawThrower},
        {"bosspart", DrawBossPart},
        {"net", DrawNet},
        {"harpoon", DrawHarpoon},
        {"glow", DrawGlow},
        {"flame", DrawFlame},
        {"star", DrawStar},
        {"shield", DrawShield},
        {"burst", DrawBurst},
        {"smoke", DrawSmoke},
        {"splinter", DrawSplinter},
        {"bullet", DrawBullet},
        {"plasma", DrawPlasma},
        {"laserbolt", DrawLaserBolt},
        {"proton", DrawProton},
        {"sonicwave", DrawSonicWave},
        {"target", DrawTarget},
        {"lightning", DrawLightning},
        {"fireball", DrawFireBall},
        {"lightningball", DrawLightningBall},
        {"ring", DrawRing},
        {"photonflame", DrawPhotonFlame},
        {"rocket", DrawRocket},
        {"missilepack", DrawMissilePack},
        {"nukebomb", DrawNukeBomb},
        {"minespack", DrawMinesPack},
        {"spacemine", DrawSpaceMine},
        {"explosion", DrawExplosion},
        {"debris", DrawDebris},
        {"flamerfire", DrawFlamerFire},
        {"vortex", DrawVortex},
        {"tile", DrawTile},
        {"background", DrawBackground},
        {"starfield", DrawStarfield},
        {"stargate", DrawStarGate},
        {"worldmap", DrawWorldMap},
        {"globe", DrawGlobe},
        {"tree", DrawTree},
        {"shot", DrawShot},
        {"gatesheet", DrawGateSheet},
        {"swingersheet", DrawSwingerSheet},
        {"hummer", DrawHummer},
        {"hatch", DrawHatch},
        {"hole", DrawHole},
        {"holeclosed", DrawHoleClosed},
    };
    return recipes;
}

const std::string TitleFace = "DejaVuSansCondensed-Bold.ttf";
const std::string TextFace = "DejaVuSans.ttf";
const std::string BoldFace = "DejaVuSans-Bold.ttf";

const DemoColour White = Rgb(0xFFFFFF);

// The frame of menus and panels: a light rim around a dark, slightly
// see-through body, both rounded boxes about the same centre.
void Panel(CDemoPen& pen, float left, float top, float right, float bottom, float radius, const DemoColour& rim,
           const DemoColour& bodyTop, const DemoColour& bodyBottom, float rimWidth = 2.0f)
{
    // Callers give edges, but Box wants a centre and half sizes. Edges 1, 1, 31, 31 become the
    // centre (16, 16) with half sizes of 15.
    DemoVec centre{(left + right) * 0.5f, (top + bottom) * 0.5f};
    DemoVec half{(right - left) * 0.5f, (bottom - top) * 0.5f};
    // The rim is a whole filled box, not a hollow one, and the body is laid over it. The order
    // therefore matters, and a body colour with alpha below one has the rim colour beneath it.
    pen.Box(centre, half, radius, rim);
    // Taking the rim width off the corner radius as well keeps both curves about the same points,
    // so the rim is equally wide round the corners. A radius of 14 with a rim of 2.5 gives the
    // body 11.5; a rim wider than the radius gives square inner corners instead of a negative
    // radius.
    pen.Box(centre, half - DemoVec{rimWidth, rimWidth}, std::max(radius - rimWidth, 0.0f),
            VerticalGradient(bodyTop, bodyBottom, top, bottom));
}

// The fraction runs from 0 at from to 1 at to, so between 100 and 150 a point at y 125 gets an
// even mix. It is passed to Mix unclamped for points outside that span, and from and to must
// differ because their difference is the divisor.
CDemoTextRenderer::Paint TextGradient(const DemoColour& top, const DemoColour& bottom, float from, float to)
{
    // The colours and limits are captured by value because the returned paint is used after this
    // call has ended.
    return [=](DemoVec p) { return Mix(top, bottom, (p.y - from) / (to - from)); };
}

// The polygon with an outline of the given width around it.
void Outlined(CDemoPen& pen, const std::vector<DemoVec>& corners, const DemoColour& fill, const DemoColour& outline,
              float width)
{
    // The bounds start from the first corner, so the list must not be empty.
    DemoVec lo = corners[0], hi = corners[0];
    for (const DemoVec& c : corners)
    {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    // Subtracting width from a signed distance moves the edge outwards by that much, which gives a
    // larger polygon with rounded corners. It is filled whole and the real polygon then covers its
    // middle. The box grows by width plus one, leaving a unit of room for the edge itself.
    pen.Shape([&](DemoVec p) { return SdPolygon(p, corners) - width; }, Solid(outline), lo - DemoVec{width + 1, width + 1},
              hi + DemoVec{width + 1, width + 1});
    pen.Polygon(corners, fill);
}

// Finds the glyph table by the sprite name the font class itself uses, so a font picture is laid
// out from the same rectangles as the class that reads it. The result still belongs to the font
// class, and a name none of the five classes uses gives nullptr.
const GlyphTable* GlyphsOf(const std::string& sprite)
{
    if (sprite == CMainFontWhite::SpriteName)
        return &CMainFontWhite::Glyphs();
    if (sprite == CMainFont::SpriteName)
        return &CMainFont::Glyphs();
    if (sprite == CSmallBlueScreenFont::SpriteName)
        return &CSmallBlueScreenFont::Glyphs();
    if (sprite == CFontImpact::SpriteName)
        return &CFontImpact::Glyphs();
    if (sprite == CFullInfoFont::SpriteName)
        return &CFullInfoFont::Glyphs();
    return nullptr;
}
} // namespace

// On failure error names the entry's line. An unknown draw name leaves frames untouched, while a
// failure later on leaves the frames finished before it. An entry with a frame count of zero or
// less succeeds with an empty list.
bool DrawDemoPicture(const DemoPictureEntry& entry, CDemoTextRenderer& text, std::vector<PackPicture>& frames,
                     std::string& error)
{
    auto found = Recipes().find(entry.draw);
    if (found == Recipes().end())
    {
        error = "line " + std::to_string(entry.line) + ": no generator draws '" + entry.draw + "'";
        return false;
    }
    // One context serves all frames of the entry. Its error text starts empty and needs no reset
    // between frames, since the first message ends the loop.
    DemoRecipeContext context{text, {}};
    frames.clear();
    for (int32_t frame = 0; frame < entry.frames; ++frame)
    {
        // A new canvas for each frame means nothing drawn in one frame can show in the next;
        // animation has to come from the frame number alone.
        CDemoCanvas canvas(entry.width, entry.height);
        found->second(entry, frame, canvas, context);
        // The error text is the only sign of failure a drawing function gives. The half-drawn
        // canvas is dropped here, so those functions may return at any point once they have set
        // it.
        if (!context.error.empty())
        {
            error = "line " + std::to_string(entry.line) + " (" + entry.name + "): " + context.error;
            return false;
        }
        frames.push_back(canvas.ToPicture());
    }
    return true;
}

// Two theme names have their own palettes, and any other text, the empty one included, gets the
// last. A misspelt theme therefore shows up as wrong colours and not as an error.
DemoPalette ThemePalette(const std::string& theme)
{
    if (theme == "sp")
        return {Rgb(0x6878A0), Rgb(0x283048), Rgb(0xB8C8E8), Rgb(0x30D8F8), Rgb(0xA050E0), 2u};
    if (theme == "un")
        return {Rgb(0x7A5638), Rgb(0x3A2616), Rgb(0xB08860), Rgb(0xF07020), Rgb(0x78A040), 3u};
    return {Rgb(0xC8A060), Rgb(0x7A5A2A), Rgb(0xEED8A0), Rgb(0x2F9FA8), Rgb(0x2A4FA0), 1u};
}

DemoColour ParamColour(const DemoPictureEntry& entry, const std::string& key, uint32_t fallback)
{
    return Rgb(entry.params.Colour(key, fallback));
}

// For animations that run once: the first frame gives 0 and the last exactly 1, so five frames
// give 0, 0.25, 0.5, 0.75 and 1. A single frame gives 0, which also avoids dividing by zero.
float Progress(const DemoPictureEntry& entry, int32_t frame)
{
    return entry.frames > 1 ? static_cast<float>(frame) / static_cast<float>(entry.frames - 1) : 0.0f;
}

// For animations that repeat: the last frame stops one step short of 1, so four frames give 0,
// 0.25, 0.5 and 0.75. Reaching 1 would show the first frame's phase twice in a row at the join.
float LoopPhase(const DemoPictureEntry& entry, int32_t frame)
{
    return static_cast<float>(frame) / static_cast<float>(std::max(entry.frames, 1));
}

// This is the middle of the area, not of a pixel: a width of 32 gives 16, the border between
// pixels 15 and 16. Pixel middles lie at whole numbers plus a half.
DemoVec Centre(const CDemoCanvas& canvas)
{
    return {static_cast<float>(canvas.Width()) * 0.5f, static_cast<float>(canvas.Height()) * 0.5f};
}

// Fills the cells of a font's glyph table with letters from a typeface. The table is fixed by the
// font class, so the letter size is worked out from the cells and not the other way round. The
// checks for a missing table, a picture too small and an unusable face all come before the first
// letter is drawn.
void DrawFont(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext& context)
{
    const GlyphTable* table = GlyphsOf(e.name);
    if (!table)
    {
        context.error = "no font class draws from this sprite";
        return;
    }
    int32_t right = 0;
    int32_t bottom = 0;
    bool uniform = true;
    // The 'A' cell is the yardstick for letter size, baseline and gradient, so the table must hold
    // a real rectangle for 'A'.
    const platform::Rect& a = (*table)['A'];
    int32_t cellHeight = a.bottom - a.top;
    // A right edge of zero marks a code without a glyph. Such entries are left out, or their zero
    // height would make the table look uneven.
    for (const platform::Rect& g : *table)
        if (g.right != 0)
        {
            right = std::max(right, g.right);
            bottom = std::max(bottom, g.bottom);
            uniform = uniform && g.bottom - g.top == cellHeight;
        }
    // Checked before any drawing, so that a picture whose size does not match its table fails with
    // the size it needs instead of losing letters at the edge.
    if (right > e.width || bottom > e.height)
    {
        context.error = "the glyph table reaches " + std::to_string(right) + " x " + std::to_string(bottom) +
                        ", beyond the picture";
        return;
    }
    std::string face = e.params.Text("face", TitleFace);
    // The face has to be ready before it is measured below, not just before it is drawn.
    if (!context.text.Ready(face))
    {
        context.error = context.text.Error();
        return;
    }
    bool outlined = e.params.Has("outline");
    // DrawInBox takes an outline colour either way; without an outline it gets one with zero
    // alpha. With an outline, one pixel is kept free above and below each letter to hold it.
    DemoColour outline = outlined ? ParamColour(e, "outline", 0) : DemoColour{0, 0, 0, 0};
    float pad = outlined ? 1.0f : 0.0f;
    // Ink heights are measured at size 100 and divided by 100 to give height per unit of size,
    // from which the size that fills a cell can be solved directly.
    float above = context.text.InkAbove(face, 100.0f, 'd') / 100.0f;
    float below = context.text.InkBelow(face, 100.0f, 'g') / 100.0f;
    // Every glyph of one height: the tallest letter and the deepest tail
    // fill the cell.  Heights that differ (taller cells for the tails and
    // the tall marks): the letters' tops and the baseline fill the 'A' cell.
    float room = static_cast<float>(cellHeight) - 2.0f * pad - 1.0f;
    // With a cell of 20, no outline, 0.75 above and 0.25 below, room is 19. In the uniform case
    // the size is 19, the baseline falls at 14.75 and the tails end at 19.5, half a pixel inside
    // the cell. In the other case only the part above counts: the size is about 25.3 and the
    // baseline is at 19.5, so tails hang into the extra height of the taller cells.
    float size = uniform ? room / (above + below) : room / above;
    float baseline = pad + 0.5f + above * size;
    DemoColour top = ParamColour(e, "top", 0xFFFFFF);
    DemoColour bottomColour = ParamColour(e, "bottom", 0xFFFFFF);
    for (int32_t code = 0; code < GlyphTableSize; ++code)
    {
        const platform::Rect& g = (*table)[static_cast<size_t>(code)];
        if (g.right == 0)
            continue;
        // The gradient covers the height of the 'A' cell from this glyph's own top, even where the
        // cell is taller. Letters thus change colour at the same height above the baseline,
        // whatever cell they sit in.
        float from = static_cast<float>(g.top);
        float to = from + static_cast<float>(cellHeight);
        // The baseline is counted from the glyph's own top, as the cells may lie in several rows.
        // The cell's edges go along as the box for the letter.
        context.text.DrawInBox(canvas, face, size, static_cast<unsigned char>(code), g.left, g.top, g.right, g.bottom,
                               static_cast<float>(g.top) + baseline, TextGradient(top, bottomColour, from, to), outline);
    }
}

// The coordinates are fixed and centred on x 200; the entry's size is not consulted.
void DrawLogo(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext& context)
{
    if (!context.text.Ready(TitleFace))
    {
        context.error = context.text.Error();
        return;
    }
    // Shown on the splash's white background: dark colours.
    CDemoPen pen(canvas);
    DemoColour deep = Rgb(0x1A2E5A);
    DemoColour wing = Rgb(0x2F5FA8);
    // A bird's spread wings over the name.
    CDemoPen wings(canvas, DemoTransform::Offset({200, 0}));
    // The second pen puts its local zero at x 200 so that mirroring u happens about the middle of
    // the picture. The wing tip at u -116 lands at x 84 and its twin at x 316. The offset has no
    // vertical part, so the gradient limits are picture rows too.
    wings.MirroredPolygon({{0, 62}, {-50, 20}, {-108, 12}, {-72, 34}, {-116, 30}, {-76, 50}, {-104, 54}, {-30, 70}},
                          VerticalGradient(wing, deep, 10, 70));
    // This goes back to the first pen, whose coordinates are plain picture pixels, and covers the
    // place where the wings meet.
    pen.Polygon({{200, 46}, {212, 66}, {200, 92}, {188, 66}}, Rgb(0xE8A020));
    auto paint = TextGradient(Rgb(0x2A4A88), deep, 100, 150);
    context.text.DrawCentred(canvas, TitleFace, 54.0f, 200.0f, 150.0f, "KESTROVA", paint);
    context.text.DrawCentred(canvas, TitleFace, 24.0f, 200.0f, 184.0f, "S T U D I O S", Solid(Rgb(0xC07818)));
}

void DrawPublisher(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext& context)
{
    if (!context.text.Ready(TitleFace))
    {
        context.error = context.text.Error();
        return;
    }
    canvas.Clear(White);
    CDemoPen pen(canvas);
    DemoVec c{400, 250};
    pen.Circle(c, 120, RoundShade(Rgb(0x8A1C1C), c, 120));
    // The ring spans radii 99 to 109 and the star's long points reach 100, so they just overlap
    // its inner edge. The star is drawn later and lies on top there.
    pen.Ring(c, 104, 5, Rgb(0xF0D8A0));
    // A four-pointed star cut from the disc: a placeholder emblem.
    pen.Polygon({{400, 150}, {422, 228}, {500, 250}, {422, 272}, {400, 350}, {378, 272}, {300, 250}, {378, 228}},
                Rgb(0xF8F0E0));
    context.text.DrawCentred(canvas, TitleFace, 64.0f, 400.0f, 470.0f, "PRESENTS", TextGradient(Rgb(0x9A2020), Rgb(0x4A0C0C), 410, 470));
    pen.Rect(250, 505, 550, 509, Rgb(0x8A1C1C));
}

void DrawPointer(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CDemoPen pen(canvas);
    // The tip stands at 1.5 and not at 0 to make room for the outline: 1.2 wide, it ends 0.3 short
    // of the picture's edge.
    Outlined(pen, {{1.5f, 1.5f}, {1.5f, 22}, {6.5f, 17.5f}, {10.5f, 26.5f}, {13.5f, 25}, {9.8f, 16}, {16.5f, 16}},
             Rgb(0xF4F8FF), Rgb(0x101820), 1.2f);
    pen.Polygon({{3, 5}, {3, 15}, {9, 14}}, Rgb(0x90C8FF));
}

// Draws one state of a button; the lit state is a separate entry with highlight set. The shape
// follows the entry's size, so the same code serves buttons of any height.
void DrawButton(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext& context)
{
    CDemoPen pen(canvas);
    bool lit = e.params.Integer("highlight", 0) != 0;
    std::string style = e.params.Text("style", "generic");
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    DemoColour rim = lit ? Rgb(0xFFC050) : Rgb(0x7890B8);
    DemoColour topColour = lit ? Rgb(0x4A6EA8) : Rgb(0x2C3E60);
    DemoColour bottomColour = lit ? Rgb(0x1E3460) : Rgb(0x121A2C);
    float radius = style == "arrow" ? 3.0f : h * 0.25f;
    // The half-pixel inset keeps the outer edge of the rim inside the picture.
    Panel(pen, 0.5f, 0.5f, w - 0.5f, h - 0.5f, radius, rim, topColour, bottomColour, style == "arrow" ? 1.5f : 2.0f);
    // A sheen across the upper half.
    pen.Box({w * 0.5f, h * 0.3f}, {w * 0.5f - 4.0f, h * 0.16f}, h * 0.12f, WithAlpha(White, lit ? 0.16f : 0.08f));
    if (style == "arrow")
    {
        bool left = e.params.Text("direction", "left") == "left";
        // The sign mirrors one triangle about the middle. For a width of 20 the left arrow has its
        // tip at x 5.5 and its back at 13.5; the right arrow has them at 14.5 and 6.5. Any
        // direction other than "left" points right.
        float s = left ? -1.0f : 1.0f;
        DemoColour colour = lit ? Rgb(0xFFE090) : Rgb(0xD8E4F8);
        pen.Polygon({{w * 0.5f + s * 4.5f, h * 0.5f}, {w * 0.5f - s * 3.5f, h * 0.5f - 5.0f}, {w * 0.5f - s * 3.5f, h * 0.5f + 5.0f}},
                    colour);
        // Arrow buttons end here, so a caption given to one is ignored and no typeface is needed.
        return;
    }
    std::string caption = e.params.Text("caption");
    // Without a caption the blank button is the finished picture, not an error.
    if (caption.empty())
        return;
    if (!context.text.Ready(TitleFace))
    {
        context.error = context.text.Error();
        return;
    }
    float size = h * 0.5f;
    // Capitals are centred by their ink. If an 'N' is 14 high on a button of 40, the baseline goes
    // to 27 and the letter fills rows 13 to 27, evenly about 20.
    float baseline = h * 0.5f + context.text.InkAbove(TitleFace, size, 'N') * 0.5f;
    auto paint = lit ? TextGradient(Rgb(0xFFFFFF), Rgb(0xFFE080), h * 0.2f, h * 0.8f)
                     : TextGradient(Rgb(0xFFF0A0), Rgb(0xE08A20), h * 0.2f, h * 0.8f);
    context.text.DrawCentred(canvas, TitleFace, size, w * 0.5f, baseline, caption, paint,
                             lit ? Rgb(0x803000, 0.9f) : Rgb(0x000000, 0.8f));
}

void DrawDialogFrame(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // Cut into nine pieces whose middle row and column are stretched: every
    // shape is a rounded box about the centre, so those stay uniform.
    CDemoPen pen(canvas);
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    // Top and bottom of the body have the same colour because a gradient would not survive the
    // stretching of the middle row.
    Panel(pen, 0, 0, w, h, 14.0f, Rgb(0x8CB0E0), Rgb(0x101A2E, 0.9f), Rgb(0x101A2E, 0.9f), 3.0f);
    pen.Shape([&](DemoVec p) { return std::fabs(SdBox(p, {w * 0.5f, h * 0.5f}, {w * 0.5f - 6.0f, h * 0.5f - 6.0f}, 9.0f)) - 0.6f; },
              Solid(Rgb(0x4A78B8, 0.9f)), {0, 0}, {w, h});
}

void DrawPromptBand(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CDemoPen pen(canvas);
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    pen.Rect(0, 0, w, h, VerticalGradient(Rgb(0x18284A, 0.88f), Rgb(0x080E1C, 0.88f), 0, h));
    pen.Rect(0, 0, w, 3, Rgb(0x8CC8FF));
    pen.Rect(0, h - 3, w, h, Rgb(0x8CC8FF));
    // Faint lines of one pixel every four rows, kept 8 pixels away from both edges. A band 40 high
    // gets six, at 8, 12, 16, 20, 24 and 28.
    for (float y = 8; y < h - 8; y += 4)
        pen.Rect(0, y, w, y + 1, Rgb(0xFFFFFF, 0.035f));
}

void DrawCheckBox(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CDemoPen pen(canvas);
    // The two states lie side by side in cells of 16 pixels: the empty box from x 0, the ticked
    // one from x 16.
    for (int cell = 0; cell < 2; ++cell)
    {
        float x = 16.0f * static_cast<float>(cell);
        Panel(pen, x + 1, 1, x + 15, 15, 2.5f, Rgb(0x8CB0E0), Rgb(0x182640), Rgb(0x0C1220), 1.5f);
        if (cell == 1)
        {
            // The two strokes of the tick share the point (x + 7, 11.5), so they join without a
            // gap.
            pen.Line({x + 4, 8}, {x + 7, 11.5f}, 1.4f, Rgb(0x60FF80));
            pen.Line({x + 7, 11.5f}, {x + 12.5f, 4}, 1.4f, Rgb(0x60FF80));
        }
    }
}

void DrawSliderKnob(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CDemoPen pen(canvas);
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    Panel(pen, 0.5f, 0.5f, w - 0.5f, h - 0.5f, 3.0f, Rgb(0x303848), Rgb(0xF0F4FF), Rgb(0x8890A8), 1.2f);
    // Three grip lines about the middle; the comparison includes the end so that the third is
    // drawn. A knob 20 high has them at 6, 10 and 14.
    for (float y = h * 0.5f - 4; y <= h * 0.5f + 4; y += 4)
        pen.Rect(3, y, w - 3, y + 1, Rgb(0x505868));
}

void DrawSliderBar(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CDemoPen pen(canvas);
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    // The radius equals half the height of the inset box, which makes the ends full half circles:
    // at a height of 16 the box is 15 high and the radius 7.5. The body is darker at the top than
    // at the bottom, which reads as a groove.
    Panel(pen, 0.5f, 0.5f, w - 0.5f, h - 0.5f, h * 0.5f - 0.5f, Rgb(0x8CB0E0), Rgb(0x050810), Rgb(0x1C2840), 1.2f);
}

void DrawEmptySave(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext& context)
{
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    // The old colour is ignored, so this fills the whole canvas. The grain depends only on the
    // pixel's position and a fixed seed; a noise value of 0.5 gives a grey of 0.18, with blue
    // raised by 15 percent.
    canvas.Recolour([](DemoVec p, DemoColour) {
        float n = Hash01(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), 77u);
        float v = 0.10f + n * 0.16f;
        return DemoColour{v, v, v * 1.15f, 1.0f};
    });
    CDemoPen pen(canvas);
    // An unfilled frame two pixels thick: the absolute distance to a box set in by 3 keeps the
    // band from 2 to 4 pixels off the edge.
    pen.Shape([&](DemoVec p) { return std::fabs(SdBox(p, {w * 0.5f, h * 0.5f}, {w * 0.5f - 3, h * 0.5f - 3})) - 1.0f; },
              Solid(Rgb(0x607090)), {0, 0}, {w, h});
    if (!context.text.Ready(TitleFace))
    {
        context.error = context.text.Error();
        return;
    }
    context.text.DrawCentred(canvas, TitleFace, 30.0f, w * 0.5f, h * 0.5f + 11.0f, "EMPTY SLOT", Solid(Rgb(0xC8D4E8)),
                             Rgb(0x000000, 0.8f));
}

void DrawHelpArrow(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CDemoPen pen(canvas);
    DemoColour colour = Rgb(0x60E0FF);
    if (e.params.Text("shape") == "up")
    {
        float w = static_cast<float>(e.width);
        float h = static_cast<float>(e.height);
        // The shaft begins at row 14 while the head's base is at 16, so the two overlap and no
        // seam shows.
        pen.Rect(w * 0.5f - 3.5f, 14, w * 0.5f + 3.5f, h - 2, VerticalGradient(colour, Rgb(0x2060A0), 14, h));
        pen.Polygon({{w * 0.5f, 1}, {w - 1, 16}, {1, 16}}, colour);
        return;
    }
    // A quarter turn to the right over the top, its head pointing down the
    // right-hand side.
    DemoVec c{20, 22};
    pen.Shape(
        [&](DemoVec p) {
            DemoVec d = p - c;
            // Picture rows grow downwards, so y is negated to make angles grow counter-clockwise
            // on the screen. The lower half of the circle then has negative angles and falls under
            // the first cut below.
            float angle = std::atan2(-d.y, d.x); // counter-clockwise from the right
            float ring = std::fabs(Length(d) - 14.0f) - 3.0f;
            // Angles outside 0.35 to 2.8 are turned into a length along the arc by multiplying
            // with the radius of 14, so they can be compared with the ring's distance. An angle of
            // 0.25 counts as 1.4 pixels outside.
            float outside = angle < 0.35f ? (0.35f - angle) * 14.0f : angle > 2.8f ? (angle - 2.8f) * 14.0f : 0.0f;
            // The larger of two distances is the overlap of both shapes: the part of the ring that
            // also lies between the two angles.
            return std::max(ring, outside);
        },
        Solid(colour), {0, 0}, {40, 40});
    // The head is attached where the arc ends, at angle 0.35, again with y negated. That is about
    // (33.1, 17.2), so the head runs from row 14.2 to row 26.2. Changing the first cut angle means
    // changing it here as well.
    DemoVec tip{c.x + 14.0f * std::cos(0.35f), c.y - 14.0f * std::sin(0.35f)};
    pen.Polygon({{tip.x - 7, tip.y - 3}, {tip.x + 7, tip.y - 3}, {tip.x, tip.y + 9}}, colour);
}

void DrawLoadingSplash(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext& context)
{
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    CDemoPen pen(canvas);
    pen.Rect(0, 0, w, h, VerticalGradient(Rgb(0x0C1630), Rgb(0x02040A), 0, h));
    pen.Rect(0, 0, w, 2, Rgb(0x8CC8FF));
    pen.Rect(0, h - 2, w, h, Rgb(0x8CC8FF));
    // Five dots 30 pixels apart, from 60 left of the middle to 60 right of it. Their alpha climbs
    // from 0.4 to 1.0.
    for (int i = 0; i < 5; ++i)
        pen.Circle({w * 0.5f - 60.0f + 30.0f * static_cast<float>(i), h - 22.0f}, 5, Rgb(0x3070C0, 0.4f + 0.15f * static_cast<float>(i)));
    if (!context.text.Ready(TitleFace))
    {
        context.error = context.text.Error();
        return;
    }
    context.text.DrawCentred(canvas, TitleFace, 52.0f, w * 0.5f, 70.0f, "LOADING",
                             TextGradient(Rgb(0xFFF4B0), Rgb(0xE88020), 30, 70), Rgb(0x000000, 0.8f));
}

void DrawHowToPlay(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext& context)
{
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    canvas.Recolour([](DemoVec p, DemoColour) {
        float n = FractalNoise(p.x / 160.0f, p.y / 160.0f, 4, 31u);
        // Squaring the noise favours the dark colour: a value of 0.5 mixes in only a quarter of
        // the lighter one.
        return Mix(Rgb(0x040814), Rgb(0x1A1040), n * n);
    });
    CDemoPen pen(canvas);
    for (int i = 0; i < 220; ++i)
    {
        // The second argument picks a separate value of the same star: 1 and 2 for the place, 3
        // for the radius, 4 for the brightness. With one number for all of them, place and
        // brightness would be tied together.
        DemoVec star{Hash01(i, 1, 9u) * w, Hash01(i, 2, 9u) * h};
        pen.Circle(star, 0.5f + Hash01(i, 3, 9u), Rgb(0xFFFFFF, 0.3f + 0.6f * Hash01(i, 4, 9u)));
    }
    if (!context.text.Ready(TitleFace) || !context.text.Ready(TextFace))
    {
        context.error = context.text.Error();
        return;
    }
    context.text.DrawCentred(canvas, TitleFace, 46.0f, w * 0.5f, 80.0f, "HOW TO PLAY",
                             TextGradient(Rgb(0xFFF4B0), Rgb(0xE88020), 40, 80), Rgb(0x000000, 0.8f));
    // Two or more spaces in a row split a line into a key and its meaning. Plain sentences must
    // therefore use single spaces, and a line with a gap must have words after it, since the
    // second part is taken from the next character that is not a space.
    const char* lines[] = {
        "Fly your ship through the level and clear the way with your guns.",
        "Pick up the hatch, tow it on its chain into the vortex hole -",
        "or destroy the world's boss - to finish the level.",
        "",
        "Left / Right arrow        turn",
        "Up arrow                  thrust forward",
        "Down arrow                thrust backward",
        "Left Control              fire",
        "Space                     drop the selected item",
        "Left Shift                drop the hatch",
        "Tab                       select the next item",
        "",
        "With the mouse the ship turns towards the pointer.",
        "Collect weapons and items; primary weapons can be upgraded.",
    };
    float y = 150.0f;
    for (const char* line : lines)
    {
        std::string text = line;
        // In the line for the up arrow the gap starts at index 8, so "Up arrow" goes to the first
        // column at x 170 and "thrust forward" to the second at x 430. The spaces in the text only
        // mark the split; they do not set the distance.
        size_t split = text.find("  ");
        if (split == std::string::npos)
            context.text.DrawCentred(canvas, TextFace, 20.0f, w * 0.5f, y, text, Solid(Rgb(0xE8F0FF)), Rgb(0x000000, 0.7f));
        else
        {
            size_t rest = text.find_first_not_of(' ', split);
            context.text.Draw(canvas, BoldFace, 20.0f, 170.0f, y, text.substr(0, split), Solid(Rgb(0xFFD080)), Rgb(0x000000, 0.7f));
            context.text.Draw(canvas, TextFace, 20.0f, 430.0f, y, text.substr(rest), Solid(Rgb(0xE8F0FF)), Rgb(0x000000, 0.7f));
        }
        // An empty line draws no words but moves down by 16 instead of 28, which separates the
        // groups.
        y += text.empty() ? 16.0f : 28.0f;
    }
}

void DrawLoadingCd(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CDemoPen pen(canvas);
    DemoVec c = Centre(canvas);
    float r = static_cast<float>(e.width) * 0.5f - 1.5f;
    // The colours use whole multiples of the angle, so they agree where atan2 jumps from pi to
    // minus pi and no seam shows on the left of the disc.
    pen.Circle(c, r, [&](DemoVec p) {
        DemoVec d = p - c;
        float a = std::atan2(d.y, d.x);
        float sheen = 0.5f + 0.5f * std::sin(a * 3.0f);
        DemoColour rainbow{0.55f + 0.4f * std::sin(a * 2.0f), 0.6f + 0.35f * std::sin(a * 2.0f + 2.1f),
                           0.7f + 0.3f * std::sin(a * 2.0f + 4.2f), 1.0f};
        return Mix(Rgb(0xB8C0D0), rainbow, sheen * 0.6f);
    });
    // One bright sector shows the turn.
    pen.Shape(
        [&](DemoVec p) {
            DemoVec d = p - c;
            float a = std::atan2(d.y, d.x);
            // Angle times distance from the centre is a length along the arc, so the bright mark
            // keeps a width of about 10 pixels all the way out. It points along angle -1.2, which
            // is up and a little to the right, and the circle ends it 2 pixels inside the rim.
            return std::max(SdCircle(p, c, r - 2), std::fabs(a + 1.2f) * Length(d) - 5.0f);
        },
        Solid(Rgb(0xFFFFFF, 0.7f)), c - DemoVec{r, r}, c + DemoVec{r, r});
    // The hub covers the inner end of the bright mark. The hole is cut after it and is smaller,
    // 0.14 against 0.3 of the radius, so a grey ring remains. It is cut by setting pixels
    // directly, because painting with a clear colour would not remove what is already there.
    pen.Circle(c, r * 0.3f, Rgb(0x707888));
    // The hole in the middle shows what lies behind.
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x)
            if (Length(DemoVec{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - c) < r * 0.14f)
                canvas.Set(x, y, {0, 0, 0, 0});
}

void DrawHudMain(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext& context)
{
    CDemoPen pen(canvas);
    DemoColour rim = Rgb(0x6C9CD8);
    std::vector<DemoVec> body = {{0, 0}, {252, 0}, {252, 104}, {232, 124}, {0, 124}};
    pen.Shape([&](DemoVec p) { return SdPolygon(p, body); }, Solid(rim), {0, 0}, {256, 130});
    // Adding 2.5 to the signed distance shrinks the polygon by that much on all sides, so the rim
    // colour drawn just before stays visible as a border that follows the slanted corner too.
    pen.Shape([&](DemoVec p) { return SdPolygon(p, body) + 2.5f; },
              VerticalGradient(Rgb(0x1A2A48, 0.92f), Rgb(0x080E1C, 0.92f), 0, 124), {0, 0}, {256, 130});
    // Slots of the shield bar at (34, 62) and the hull bar at (42, 97).
    Panel(pen, 31, 59, 166, 79, 3, Rgb(0x4070B0), Rgb(0x02040A), Rgb(0x0A1424), 1.5f);
    Panel(pen, 39, 94, 172, 114, 3, Rgb(0xB07040), Rgb(0x0A0402), Rgb(0x24140A), 1.5f);
    // A shield sign and a spanner beside them.
    pen.Polygon({{10, 61}, {24, 61}, {24, 69}, {17, 77}, {10, 69}}, Rgb(0x60B0FF));
    pen.Line({12, 110}, {26, 98}, 2.0f, Rgb(0xFFB060));
    pen.Ring({27, 97}, 3.5f, 1.5f, Rgb(0xFFB060));
    // The lives box: a small ship and the count's place at (215, 78).
    Panel(pen, 180, 70, 246, 116, 5, rim, Rgb(0x14203A), Rgb(0x0A1020), 1.5f);
    pen.Polygon({{198, 80}, {206, 104}, {198, 99}, {190, 104}}, Rgb(0xD8E8FF));
    pen.Rect(6, 8, 240, 10, Rgb(0x6C9CD8, 0.6f));
    // Two rows of three lamps, counted from the right: number 0 is at (220, 28) and is the green
    // one, number 5 is at (184, 38).
    for (int i = 0; i < 6; ++i)
        pen.Circle({220.0f + 0.0f * static_cast<float>(i) - 18.0f * static_cast<float>(i % 3), 28.0f + 10.0f * static_cast<float>(i / 3)},
                   2.5f, i == 0 ? Rgb(0x40FF60) : Rgb(0x305080));
    if (!context.text.Ready(TitleFace))
    {
        context.error = context.text.Error();
        return;
    }
    context.text.Draw(canvas, TitleFace, 13.0f, 12, 42, "SHIELD", Solid(Rgb(0x90C8FF)));
    context.text.Draw(canvas, TitleFace, 13.0f, 100, 42, "HULL", Solid(Rgb(0xFFC090)));
    // The bars themselves, cut to length by the HUD.
    pen.Rect(3, 196, 129, 210, [](DemoVec p) {
        DemoColour c = Mix(Rgb(0xE02010), Rgb(0xFFE040), (p.x - 3.0f) / 126.0f);
        // The bar is brightest along row 201, a little above its middle, which makes it look
        // round. The factor is 0.75 at the top edge, 1.25 at row 201 and 0.35 at the bottom edge.
        // The second bar has the same profile about row 221.
        return Scaled(c, 1.25f - std::fabs(p.y - 201.0f) / 10.0f);
    });
    pen.Rect(3, 216, 131, 230, [](DemoVec p) {
        DemoColour c = Mix(Rgb(0x1040E0), Rgb(0x40F0FF), (p.x - 3.0f) / 128.0f);
        return Scaled(c, 1.25f - std::fabs(p.y - 221.0f) / 10.0f);
    });
}

void DrawHudScore(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext& context)
{
    CDemoPen pen(canvas);
    Panel(pen, 2, 3, 156, 37, 8, Rgb(0x6C9CD8), Rgb(0x1A2A48, 0.92f), Rgb(0x080E1C, 0.92f), 2.0f);
    // An inner field that is left empty here; the label stands to its right, starting at x 106.
    Panel(pen, 8, 9, 100, 31, 3, Rgb(0x30507C), Rgb(0x02040A), Rgb(0x0A1424), 1.0f);
    if (!context.text.Ready(TitleFace))
    {
        context.error = context.text.Error();
        return;
    }
    context.text.Draw(canvas, TitleFace, 13.0f, 106, 25, "SCORE", Solid(Rgb(0x90C8FF)));
}

void DrawHudWeapons(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext& context)
{
    CDemoPen pen(canvas);
    DemoColour rim = Rgb(0x6C9CD8);
    std::vector<DemoVec> body = {{20, 1}, {180, 1}, {180, 120}, {0, 120}, {0, 21}};
    pen.Shape([&](DemoVec p) { return SdPolygon(p, body); }, Solid(rim), {0, 0}, {182, 122});
    // The same polygon shrunk by 2.5 is laid over the rim-coloured one, so both have to be made
    // from the one corner list.
    pen.Shape([&](DemoVec p) { return SdPolygon(p, body) + 2.5f; },
              VerticalGradient(Rgb(0x1A2A48, 0.92f), Rgb(0x080E1C, 0.92f), 0, 120), {0, 0}, {182, 122});
    // The places of the three icons (primary, secondary, item).
    DemoVec slots[3] = {{38, 93}, {89, 88}, {141, 82}};
    for (const DemoVec& s : slots)
    {
        // A disc of 21 under one of 19.5 leaves a rim of 1.5 round each slot.
        pen.Circle(s, 21, Rgb(0x30507C));
        pen.Circle(s, 19.5f, Rgb(0x02040A, 0.9f));
    }
    if (!context.text.Ready(TitleFace))
    {
        context.error = context.text.Error();
        return;
    }
    context.text.Draw(canvas, TitleFace, 12.0f, 30, 16, "WEAPONS", Solid(Rgb(0x90C8FF)));
    // The four upgrade pips, each in the rectangle the HUD cuts.
    DemoColour pip = Rgb(0x50FF70);
    // Given as centre and half size, this pip covers x 49 to 56 and y 177 to 190. Its neighbour
    // ends at row 177, and the next two meet at or near x 42 and 23, so moving one edge can spill
    // colour into the rectangle beside it.
    pen.Box({52.5f, 183.5f}, {3.5f, 6.5f}, 1.5f, pip);
    pen.Polygon({{42, 159}, {56, 163}, {56, 177}, {42, 173}}, pip);
    pen.Polygon({{23, 154}, {42, 156}, {42, 163}, {23, 161}}, pip);
    pen.Polygon({{2, 155}, {22, 157}, {22, 163}, {2, 161}}, pip);
}

void DrawHudInfo(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    // One bar of 384 pixels in three pictures side by side; the HUD writes
    // its text at (40, 50) of the first.
    int32_t part = std::clamp(e.params.Integer("part", 1), 1, 3);
    // The whole bar is drawn on a canvas of its own for each part and then cut. Frame, gradient
    // and dashes therefore continue exactly across the borders between the three pictures.
    CDemoCanvas bar(384, 128);
    CDemoPen pen(bar);
    Panel(pen, 2, 24, 382, 98, 14, Rgb(0x40C0F0), Rgb(0x0E2038, 0.92f), Rgb(0x040A14, 0.92f), 2.5f);
    pen.Circle({20, 58}, 10, Rgb(0x40C0F0));
    pen.Circle({20, 58}, 8, Rgb(0x0E2038));
    pen.Rect(18.5f, 56, 21.5f, 64, Rgb(0x40C0F0));
    pen.Circle({20, 52.5f}, 1.8f, Rgb(0x40C0F0));
    // Dashes of 3 pixels with gaps of 3. The last starts at x 364 and ends at 367, inside the
    // panel's right edge at 382.
    for (float x = 40; x < 370; x += 6)
        pen.Rect(x, 88, x + 3, 90, Rgb(0x40C0F0, 0.35f));
    // Part 2 copies columns 128 to 255 of the bar. The piece is 128 by 128 whatever size the entry
    // gives.
    int32_t left = (part - 1) * 128;
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x)
            canvas.Set(x, y, bar.Get(left + x, y));
}

// Two separate drawings share this picture. The arrow ends at row 16 and its outline at 17, which
// leaves row 17 to 18 free above the line. The line's alpha falls from 1 at x 16 to 0 at x 2 and x
// 30.
void DrawHudArrow(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CDemoPen pen(canvas);
    // Tip at the top middle; the HUD turns it to point at the place.
    Outlined(pen, {{16, 1}, {27, 15}, {19, 13}, {19, 16}, {13, 16}, {13, 13}, {5, 15}}, Rgb(0x60E0FF), Rgb(0x002040), 1.0f);
    // Row 18 is cut out as the pointer's line: bright in the middle.
    pen.Rect(2, 18, 30, 19, [](DemoVec p) { return Rgb(0x80E8FF, 1.0f - std::fabs(p.x - 16.0f) / 14.0f); });
}

void DrawCrossHair(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CDemoPen pen(canvas);
    DemoVec c{16, 16};
    DemoColour green = Rgb(0x60FF80);
    pen.Ring(c, 10, 1.2f, green);
    // Quarter turns give the directions right, down, left and up. The strokes run from 6 to 15
    // pixels out and so cross the ring at 10, leaving the middle open for the dot.
    for (int i = 0; i < 4; ++i)
    {
        float a = static_cast<float>(i) * DemoPi * 0.5f;
        DemoVec d{std::cos(a), std::sin(a)};
        pen.Line(c + d * 6.0f, c + d * 15.0f, 1.1f, green);
    }
    pen.Circle(c, 1.5f, White);
}

// Draws the sign shared by icons and collectable items, at any size about c. Some names are
// variants that share a branch and add or change a detail. Callers get no error for an unknown
// name, just the star at the end.
void DrawSymbol(CDemoPen& pen, const std::string& symbol, DemoVec c, float size, const DemoColour& colour)
{
    float s = size / 24.0f; // the symbols are laid out on a 24-pixel square
    // Takes a layout point relative to the symbol's middle, with negative y upwards, to the pen's
    // coordinates. Lengths and radii do not pass through it and must be multiplied by s by hand.
    auto P = [&](float x, float y) { return DemoVec{c.x + x * s, c.y + y * s}; };
    DemoColour light = Mix(colour, White, 0.5f);
    DemoColour dark = Scaled(colour, 0.5f);
    if (symbol == "gun")
    {
        // Three barrels 7 units apart; the middle one sits 5 units higher than the outer two.
        for (int i = -1; i <= 1; ++i)
        {
            float x = static_cast<float>(i) * 7.0f;
            float y = i == 0 ? -2.0f : 3.0f;
            pen.Box(P(x, y + 3), {2.5f * s, 6.0f * s}, 1.0f * s, dark);
            pen.Ellipse(P(x, y - 4), {2.5f * s, 4.0f * s}, light);
        }
    }
    else if (symbol == "plasma" || symbol == "ball")
    {
        pen.Circle(c, 7.0f * s, RoundShade(colour, c, 7.0f * s));
        pen.Glow(c, 11.0f * s, WithAlpha(light, 0.8f));
        if (symbol == "ball")
            for (int i = 0; i < 4; ++i)
            {
                float a = static_cast<float>(i) * DemoPi * 0.5f + 0.4f;
                // The vector (d.y, -d.x) added to the outer end is at right angles to the spoke,
                // so all four spokes lean the same way and suggest spinning.
                DemoVec d{std::cos(a), std::sin(a)};
                pen.Line(c + d * (7.0f * s), c + d * (11.0f * s) + DemoVec{d.y, -d.x} * (2.0f * s), 0.9f * s, light);
            }
    }
    else if (symbol == "twinlaser")
    {
        pen.Box(P(-4, 0), {1.8f * s, 10.0f * s}, 1.0f * s, colour);
        pen.Box(P(4, 0), {1.8f * s, 10.0f * s}, 1.0f * s, colour);
        pen.Box(P(-4, 0), {0.7f * s, 9.0f * s}, 0.5f * s, White);
        pen.Box(P(4, 0), {0.7f * s, 9.0f * s}, 0.5f * s, White);
    }
    else if (symbol == "proton" || symbol == "fireball")
    {
        // The tail is drawn first so that the ball covers its upper end.
        pen.Polygon({P(-3, 2), P(3, 2), P(8, 11), P(-8, 11)}, WithAlpha(colour, 0.5f));
        pen.Circle(P(0, -2), 6.0f * s, RoundShade(colour, P(0, -2), 6.0f * s));
        pen.Glow(P(0, -2), 10.0f * s, WithAlpha(light, 0.7f));
    }
    else if (symbol == "wave")
    {
        for (int i = 0; i < 3; ++i)
            pen.Shape(
                [&, i](DemoVec p) {
                    // The point is taken back to layout units, measured from a centre 10 units
                    // below the middle, so the three arcs of radius 6, 11 and 16 share one centre.
                    DemoVec d = (p - c) * (1.0f / s) - DemoVec{0, 10};
                    float ring = std::fabs(Length(d) - (6.0f + 5.0f * static_cast<float>(i))) - 1.3f;
                    // The second distance keeps only the half above the centre. Multiplying by s
                    // turns the result back into the pen's units, which Shape expects; without it
                    // the edges would be wrong at other sizes.
                    return std::max(ring, d.y) * s;
                },
                Solid(colour), c - DemoVec{12 * s, 12 * s}, c + DemoVec{12 * s, 12 * s});
    }
    else if (symbol == "beam" || symbol == "guidedbeam")
    {
        if (symbol == "beam")
        {
            pen.Line(P(-9, 9), P(9, -9), 3.0f * s, WithAlpha(colour, 0.6f));
            pen.Line(P(-9, 9), P(9, -9), 1.2f * s, White);
        }
        else
            pen.Shape(
                [&](DemoVec p) {
                    // The arc's centre is at (-8, 8) and its radius is 15. Keeping only points to
                    // the right of and above that centre leaves a quarter circle from (-8, -7) to
                    // (7, 8).
                    DemoVec d = (p - c) * (1.0f / s) - DemoVec{-8, 8};
                    return std::max(std::fabs(Length(d) - 15.0f) - 1.6f, std::max(-d.x, d.y)) * s;
                },
                Solid(colour), c - DemoVec{12 * s, 12 * s}, c + DemoVec{12 * s, 12 * s});
        pen.Circle(P(9, -9), 3.0f * s, light);
    }
    else if (symbol == "rocket" || symbol == "pack")
    {
        int count = symbol == "pack" ? 3 : 1;
        for (int i = 0; i < count; ++i)
        {
            // A pack is three rockets at x -7, 0 and 7, drawn at 0.6 of the size; a single rocket
            // stands in the middle at full size.
            float x = count == 1 ? 0.0f : (static_cast<float>(i) - 1.0f) * 7.0f;
            float k = count == 1 ? 1.0f : 0.6f;
            pen.Box(P(x, 1), {2.6f * s * k, 7.0f * s * k}, 1.0f * s, Rgb(0xD8DCE4));
            pen.Polygon({P(x - 2.6f * k, -6 * k + 1), P(x + 2.6f * k, -6 * k + 1), P(x, -11 * k + 1)}, colour);
            pen.Polygon({P(x - 2.6f * k, 5 * k), P(x - 6 * k, 10 * k), P(x - 2.6f * k, 8 * k)}, colour);
            pen.Polygon({P(x + 2.6f * k, 5 * k), P(x + 2.6f * k, 8 * k), P(x + 6 * k, 10 * k)}, colour);
        }
    }
    else if (symbol == "lightning")
    {
        std::vector<DemoVec> bolt = {P(3, -11), P(-6, 1), P(0, 1), P(-3, 11), P(7, -3), P(1, -3)};
        pen.Polygon(bolt, colour);
    }
    else if (symbol == "mines")
    {
        // Eight spikes an eighth of a turn apart, drawn from the very centre. The body of radius
        // 6.5 covers their inner ends, so 3.5 units of each stick out.
        for (int i = 0; i < 8; ++i)
        {
            float a = static_cast<float>(i) * DemoPi * 0.25f;
            DemoVec d{std::cos(a), std::sin(a)};
            pen.Line(c, c + d * (10.0f * s), 1.2f * s, dark);
        }
        pen.Circle(c, 6.5f * s, RoundShade(colour, c, 6.5f * s));
    }
    else if (symbol == "bomb")
    {
        pen.Ellipse(P(0, 2), {6.0f * s, 8.0f * s}, RoundShade(colour, P(0, 2), 8.0f * s));
        pen.Polygon({P(-5, -6), P(5, -6), P(7, -11), P(-7, -11)}, dark);
        pen.Circle(P(0, 2), 2.5f * s, Rgb(0x202020));
    }
    else if (symbol == "ring")
    {
        pen.Ring(c, 8.0f * s, 2.0f * s, colour);
        pen.Glow(c, 12.0f * s, WithAlpha(light, 0.5f));
    }
    else if (symbol == "wrench")
    {
        // Two crossed boxes of the same size, one upright and one lying, form a plus sign.
        pen.Box(c, {3.0f * s, 10.0f * s}, 1.0f * s, colour);
        pen.Box(c, {10.0f * s, 3.0f * s}, 1.0f * s, colour);
    }
    else if (symbol == "shield" || symbol == "shieldstar")
    {
        pen.Polygon({P(-9, -9), P(9, -9), P(9, 1), P(0, 11), P(-9, 1)}, RoundShade(colour, c, 10.0f * s));
        if (symbol == "shieldstar")
            pen.Polygon({P(0, -7), P(2, -2), P(7, -2), P(3, 1), P(4.5f, 6), P(0, 3), P(-4.5f, 6), P(-3, 1), P(-7, -2), P(-2, -2)},
                        Rgb(0xFFE040));
    }
    else if (symbol == "oneup")
    {
        pen.Polygon({P(-3, -10), P(4, 8), P(-3, 4), P(-10, 8)}, RoundShade(colour, c, 10.0f * s));
        pen.Box(P(7, -3), {1.5f * s, 5.0f * s}, 0.5f * s, White);
        pen.Box(P(7, -3), {5.0f * s, 1.5f * s}, 0.5f * s, White);
    }
    else // "score" and anything else: a star
        pen.Polygon({P(0, -11), P(3, -4), P(11, -4), P(5, 1), P(7, 9), P(0, 4.5f), P(-7, 9), P(-5, 1), P(-11, -4), P(-3, -4)},
                    RoundShade(colour, c, 10.0f * s));
}

void DrawIcon(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CDemoPen pen(canvas);
    DemoColour colour = ParamColour(e, "colour", 0xFFFFFF);
    Panel(pen, 1, 1, 31, 31, 5, Scaled(colour, 0.6f), Rgb(0x1A2438, 0.9f), Rgb(0x080C16, 0.9f), 1.5f);
    // A size of 22 scales the layout by about 0.92, so a symbol reaching 11 units from its middle
    // spans roughly 6 to 26 and stays clear of the frame.
    DrawSymbol(pen, e.params.Text("symbol"), {16, 16}, 22.0f, colour);
}

void DrawItem(const DemoPictureEntry& e, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CDemoPen pen(canvas);
    DemoColour colour = ParamColour(e, "colour", 0xFFFFFF);
    DemoVec c{16, 16};
    // One full turn over all frames, without repeating the start. Both the light on the rim and
    // the size of the symbol follow this angle, so both join up when the animation repeats.
    float phase = LoopPhase(e, frame) * 2.0f * DemoPi;
    pen.Circle(c, 14, RoundShade(Scaled(colour, 0.35f), c, 14));
    // A light running round the rim.
    pen.Ring(c, 13, 1.5f, [&](DemoVec p) {
        float a = std::atan2(p.y - c.y, p.x - c.x);
        // This is 1 where the rim's angle equals the phase and 0 on the opposite side. Squaring it
        // narrows the light: a quarter turn away the white share is 0.25 and not 0.5. The cosine
        // also hides the jump in atan2.
        float near = 0.5f + 0.5f * std::cos(a - phase);
        return Mix(Scaled(colour, 0.7f), White, near * near);
    });
    // The symbol swells and shrinks once per loop between sizes 16 and 18. A picture with a single
    // frame has phase 0 and gets 17.
    DrawSymbol(pen, e.params.Text("symbol"), c, 17.0f + std::sin(phase) * 1.0f, colour);
}

void DrawMapDot(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CDemoPen pen(canvas);
    // The dark disc is 1.5 wider than the light one laid over it and remains as an outline that
    // sets the dot off from the map.
    pen.Circle({8, 8}, 6.5f, Rgb(0x202838));
    pen.Circle({8, 8}, 5.0f, RoundShade(White, {8, 8}, 5.0f));
}

void DrawMapArrow(const DemoPictureEntry&, int32_t, CDemoCanvas& canvas, DemoRecipeContext&)
{
    CDemoPen pen(canvas);
    // The tip points down, at (12, 23). With the outline of 1 the arrow spans x 1 to 23 and y 0 to
    // 24.
    Outlined(pen, {{12, 23}, {22, 11}, {16, 11}, {16, 1}, {8, 1}, {8, 11}, {2, 11}}, White, Rgb(0x301010), 1.0f);
}

void DrawMapStrip(const DemoPictureEntry& e, int32_t, CDemoCanvas& canvas, DemoRecipeContext& context)
{
    CDemoPen pen(canvas);
    float w = static_cast<float>(e.width);
    float h = static_cast<float>(e.height);
    Panel(pen, 1, 1, w - 1, h - 1, 10, Rgb(0xD8B060), Rgb(0x4A3010, 0.95f), Rgb(0x241404, 0.95f), 2.5f);
    if (!context.text.Ready(TitleFace))
    {
        context.error = context.text.Error();
        return;
    }
    // The baseline follows the height but the gradient limits are fixed. At a height of 48 the
    // baseline is at 34, just where the gradient ends; at other heights the letters sit
    // differently within the colours.
    context.text.DrawCentred(canvas, TitleFace, 28.0f, w * 0.5f, h * 0.5f + 10.0f, "WORLD MAP",
                             TextGradient(Rgb(0xFFF4B0), Rgb(0xE88020), 12, 34), Rgb(0x000000, 0.8f));
}
