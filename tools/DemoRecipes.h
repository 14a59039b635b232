/*
 * Declares the common shape of the demo picture generators and the helpers they draw with. Control
 * comes in through one DemoRecipe call per frame: the generator reads its settings from the
 * manifest row's parameters, turns a theme code into a palette with ThemePalette, turns the frame
 * number into an animation position with LoopPhase or Progress, and paints the canvas. The one
 * piece of state passed along beside the canvas is DemoRecipeContext, which lends the text
 * renderer and carries a failure text back. Because a generator returns void, its caller has to
 * read that text after the call.
 */
#pragma once

// The picture generators of the demo data, shared by the DemoPictures*.cpp
// files.  Each draws one frame of a manifest row into an empty canvas of
// the row's size.

#include "tools/DemoCanvas.h"
#include "tools/DemoManifest.h"
#include "tools/DemoPen.h"
#include "tools/DemoTextRenderer.h"

#include <numbers>
#include <string>

// Angles in the generators are radians built from this, as float so that the sums with picture
// coordinates stay in single precision.
constexpr float DemoPi = std::numbers::pi_v<float>;

// Built around an existing renderer, since the reference member has to be bound at construction;
// the renderer must outlive the context. The reference also means that one context cannot be
// assigned over another.
struct DemoRecipeContext
{
    // Drawing text takes two steps: Ready with the font's file name first, and DrawCentred only
    // when that returned true.
    CDemoTextRenderer& text;
    std::string error; // set by a generator that cannot draw its row
};

using DemoRecipe = void (*)(const DemoPictureEntry& entry, int32_t frame, CDemoCanvas& canvas, DemoRecipeContext& context);

// The colours of a world: "eg" Egyptian, "sp" Space, "un" Underground.
struct DemoPalette
{
    // The main tone that the wall material is shaded from; the Egyptian stone leans from here
    // toward light, the cave rock from dark toward here.
    DemoColour base;
    // Also the mortar of the brick tiles and, at 0.4 of its strength, the haze that far tiles are
    // pulled toward.
    DemoColour dark;
    // The sunlit edge of slopes and the top of an Egyptian floor.
    DemoColour light;
    // Marks what should stand out: lamps, lava, the stripes on gates and swingers.
    DemoColour accent;
    // A second highlight; the cave floor's crust and the crystals' glow take it.
    DemoColour accent2;
    // Start value for the noise of the world's material. Derived patterns add small offsets, such
    // as + 3, + 7 and + 90, so two patterns of one world do not coincide.
    uint32_t seed;
};
// Material draws codes other than "sp" and "un" as sandstone, so a new world needs a branch there
// as well as colours here.
DemoPalette ThemePalette(const std::string& theme);

// The row's colour parameters.
DemoColour ParamColour(const DemoPictureEntry& entry, const std::string& key, uint32_t fallback);
// Where frame f lies in its animation, 0 for the first, 1 for the last
// (0 for a single frame); and the same for a looping animation, where the
// last frame leads back to the first (f / frames).
float Progress(const DemoPictureEntry& entry, int32_t frame);
// With 4 frames this gives 0, 0.25, 0.5 and 0.75. A sine of a whole number of turns of it joins up
// when the animation starts over.
float LoopPhase(const DemoPictureEntry& entry, int32_t frame);
DemoVec Centre(const CDemoCanvas& canvas);

// A weapon or item symbol inside a square of the given size at a centre.
void DrawSymbol(CDemoPen& pen, const std::string& symbol, DemoVec centre, float size, const DemoColour& colour);

// Generators by area.
void DrawFont(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
// The entry points must keep exactly this parameter list and return type, or they no longer
// convert to DemoRecipe.
void DrawLogo(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawPublisher(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawPointer(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawButton(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawDialogFrame(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawPromptBand(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawCheckBox(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawSliderKnob(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawSliderBar(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawEmptySave(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawHelpArrow(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawLoadingSplash(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawHowToPlay(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawLoadingCd(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawHudMain(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawHudScore(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawHudWeapons(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawHudInfo(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawHudArrow(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawCrossHair(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawIcon(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawItem(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawMapDot(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawMapArrow(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawMapStrip(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);

// Ships, ground units, bosses (DemoCraftPictures.cpp).
void DrawCraft(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawAnimatedCraft(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawMine(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawPhotonTurret(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawTurretSheet(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawTurretHead(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawLauncher(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawFlamer(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawJumper(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawGoliath(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawThrower(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawBossPart(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawNet(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawHarpoon(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);

// Lights, shots and blasts (DemoEffectPictures.cpp).
void DrawGlow(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawFlame(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawStar(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawShield(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawBurst(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawSmoke(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawSplinter(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawBullet(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawPlasma(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawLaserBolt(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawProton(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawSonicWave(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawTarget(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawLightning(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawFireBall(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawLightningBall(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawRing(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawPhotonFlame(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawRocket(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawMissilePack(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawNukeBomb(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawMinesPack(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawSpaceMine(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawExplosion(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawDebris(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawFlamerFire(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawVortex(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);

// Worlds, fixtures and large pictures (DemoScenePictures.cpp).
void DrawTile(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
// Takes no notice of the frame number, so a row of several frames gets equal pictures.
void DrawBackground(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawStarfield(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawStarGate(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
// Takes nothing from the row: dots, lands and road stand at fixed pixel positions.
void DrawWorldMap(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawGlobe(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawTree(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
// The scene parameter picks the picture, 1 when absent; values outside 1 to 6 give the last one.
void DrawShot(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawGateSheet(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawSwingerSheet(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawHummer(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawHatch(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawHole(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
void DrawHoleClosed(const DemoPictureEntry&, int32_t, CDemoCanvas&, DemoRecipeContext&);
