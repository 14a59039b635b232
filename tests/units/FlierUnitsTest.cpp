// The ten flier units: one table of what each class fixes (type, name,
// hit points, score, radius, tuning, gun, world, pictures and flames),
// checked on new objects from the factory and on their guns after the
// level's start; their drawing on the recording device (the frame and the
// leftover turn of a heading, the flames additive at their offsets, under
// the hull for the mines ship, the orbiter's mirroring during its turn, the
// scanner turned by its heading less a quarter turn); the mines ship's
// Fire every frame.

#include "engine/app/GameSettings.h"
#include "engine/graphics/SpriteFrame.h"
#include "tests/units/FlierWorld.h"
#include "units/EgyptianFighter.h"
#include "units/EgyptianOrbiter.h"
#include "units/EgyptianScanner.h"
#include "units/SpaceFighter.h"
#include "units/SpaceMinesShip.h"
#include "units/SpaceOrbiter.h"
#include "units/SpaceScanner.h"
#include "units/UndergroundFighter.h"
#include "units/UndergroundOrbiter.h"
#include "units/UndergroundScanner.h"
#include "world/LevelResources.h"
#include "world/WorldObjectFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace
{
using DrawCall = RecordingGraphicsDevice::DrawCall;
using platform::BlendFactor;

constexpr float Pi = 3.14159265f;

// Offset of one flame within the hull's picture, in pixels, as the class's Look holds it before
// any turning.
struct Flame
{
    float x, y;
};

// One class's expected figures, written out here as literals rather than read from the class, so
// that an accidental change in a unit shows up as a failure. The rows are filled by position: a
// new field has to be added at the same place in every row.
struct UnitRow
{
    int32_t type;
    const char* className;
    int32_t theme;
    // Not a key: types 12, 15 and 30 share one name, which is why the failure traces use
    // className.
    const char* name;
    int32_t hitPoints;
    int32_t score;
    int32_t radius;
    CFlier::Tuning tuning;
    int32_t gunKind;
    float mountY;
    uint32_t gunLevel;       // the weapon's own 0 but where listed
    int32_t ammunition;      // -1 unlimited
    float cooldownMs;        // the time and its running timer
    uint32_t damage;         // after the first update at difficulty 1
    // Pre-turned classes: their frames and flames; null for 44 and 45.
    const CFlierFrames* frames;
    const char* sprite;
    Flame flames[2];
    uint32_t flameRgb;
    uint32_t glowRgb;
    bool flamesUnderHull;
};

// Shortens the rows below; all ten units are expected to keep the view angle of the base class.
constexpr float V = CFlier::ViewHalfAngle;

// The seventh tuning figure follows the hit points: a quarter of them rounded down (33 gives 8, 73
// gives 18), or half for types 15 and 30 (22 gives 11, 50 gives 25). When hit points change, look
// at that figure too. A null frames pointer marks a class without pre-turned pictures, and its
// remaining columns are then not read.
const UnitRow Units[] = {
    {12, "CEgyptianScanner", 0, "Egyptian Scout Fighter", 8, 150, 24,
     {300, 100000, 150, V, 280, 180, 2, 300, 100, 0.5f, 2.2f}, 2, 42.0f, 0, -1, 1500.0f, 7, &CEgyptianScanner::s_frames,
     "EG_Scanner", {{24, 38}, {8, 38}}, 0xFFFFFF, 0xFFFFFF, false},
    {13, "CEgyptianOrbiter", 0, "E_Orbiter", 15, 300, 21, {300, 100000, 300, V, 300, 220, 3, 150, 500, 0.2f, 1.1f},
     2, 14.0f, 1, -1, 1300.0f, 10, &CEgyptianOrbiter::s_frames, "EG_Orbiter", {{22, 40}, {10, 40}}, 0xF7FE32, 0xFFFFFF, false},
    {15, "CEgyptianFighter", 0, "Egyptian Scout Fighter", 22, 400, 24,
     {400, 100000, 150, V, 280, 200, 11, 300, 100, 0.3f, 1.0f}, 3, 42.0f, 0, -1, 1500.0f, 15, &CEgyptianFighter::s_frames,
     "Eg_Fighter", {{19, 30}, {13, 30}}, 0x15FF09, 0x15FF09, false},
    {30, "CSpaceFighter", 1, "Egyptian Scout Fighter", 50, 450, 24,
     {400, 100000, 150, V, 280, 200, 25, 300, 100, 0.3f, 1.0f}, 10, 42.0f, 0, -1, 4000.0f, 40, &CSpaceFighter::s_frames,
     "Sp_Fighter", {{24, 33}, {8, 33}}, 0xFFFFFF, 0xFFFFFF, false},
    {31, "CSpaceScanner", 1, "S_Scanner", 40, 600, 24, {300, 100000, 150, V, 280, 180, 10, 300, 100, 0.5f, 2.2f}, 5,
     42.0f, 0, -1, 600.0f, 10, &CSpaceScanner::s_frames, "Sp_Scanner", {{19, 30}, {13, 30}}, 0x15FF09, 0x15FF09, false},
    {32, "CSpaceOrbiter", 1, "S_Orbiter", 60, 500, 21, {300, 100000, 300, V, 300, 220, 15, 150, 50, 0.2f, 1.1f}, 4,
     14.0f, 1, -1, 1300.0f, 15, &CSpaceOrbiter::s_frames, "Sp_Orbiter", {{25, 36}, {7, 36}}, 0xF7FE32, 0xFFFFFF, false},
    {33, "CSpaceMinesShip", 1, "S_MinesShip", 104, 500, 24, {1, 1, 150, V, 280, 180, 26, 300, 100, 0.3f, 1.0f}, 20,
     42.0f, 0, -1, 1500.0f, 52, &CSpaceMinesShip::s_frames, "Sp_MinesShip", {{24, 18}, {8, 18}}, 0x15FF09, 0x15FF09, true},
    {41, "CUndergroundFighter", 2, "Un_Fighter", 33, 200, 21, {300, 100000, 300, V, 300, 220, 8, 150, 50, 0.2f, 1.1f},
     6, 14.0f, 0, -1, 1300.0f, 20, &CUndergroundFighter::s_frames, "Un_Fighter", {{22, 40}, {10, 40}}, 0xF7FE32, 0xFFFFFF, false},
    {44, "CUndergroundOrbiter", 2, "Un_Orbiter", 73, 450, 21, {150, 10000, 300, V, 200, 50, 18, 150, 50, 0.05f, 0.05f},
     13, 14.0f, 0, -1, 2500.0f, 109, nullptr, nullptr, {}, 0, 0, false},
    {45, "CUndergroundScanner", 2, "Un_Scanner", 22, 300, 21, {300, 100000, 300, V, 300, 60, 5, 150, 50, 0.2f, 0.3f},
     8, 42.0f, 0, -1, 1500.0f, 33, nullptr, nullptr, {}, 0, 0, false},
};

// True when the theme's table lists the class with a sprite loader and a release function but no
// sound loader. The first row of that name decides. False can mean either that the class is absent
// or that its row has another shape. The names are compared as text, not as pointers.
bool HasResources(int32_t theme, const char* className)
{
    for (const ClassResources& row : ClassResourcesOf(theme))
        if (std::string(row.className) == className)
            return row.loadSprites && row.release && !row.loadSounds;
    return false;
}

// Compares field by field, so a failure names the figure that differs, and goes on after a
// mismatch to report the others as well. The floats are compared exactly, which works because both
// sides come from literals or the same constant.
void ExpectTuning(const CFlier::Tuning& actual, const CFlier::Tuning& expected)
{
    EXPECT_EQ(actual.calmSearchRadius, expected.calmSearchRadius);
    EXPECT_EQ(actual.engagedSearchRadius, expected.engagedSearchRadius);
    EXPECT_EQ(actual.provokeRadius, expected.provokeRadius);
    EXPECT_EQ(actual.viewHalfAngle, expected.viewHalfAngle);
    EXPECT_EQ(actual.fireRange, expected.fireRange);
    EXPECT_EQ(actual.closeRadius, expected.closeRadius);
    EXPECT_EQ(actual.evadeDamage, expected.evadeDamage);
    EXPECT_EQ(actual.evadeSpan, expected.evadeSpan);
    EXPECT_EQ(actual.evadeMinimum, expected.evadeMinimum);
    EXPECT_EQ(actual.calmThrustFactor, expected.calmThrustFactor);
    EXPECT_EQ(actual.engagedThrustFactor, expected.engagedThrustFactor);
}

// Looks at objects fresh from the factory, with no level around them, so only what the constructor
// and the factory's Reset set up is visible here. Guns come later and have their own test.
TEST(FlierUnits, EachClassFixesItsTableRow)
{
    for (const UnitRow& row : Units)
    {
        SCOPED_TRACE(row.className);
        std::unique_ptr<CWorldObject> obj(CreateWorldObject(row.type));
        auto* flier = dynamic_cast<CFlier*>(obj.get());
        // A fatal check, because everything below goes through the pointer; it ends the whole
        // test, so the rows after a failing one are not tried.
        ASSERT_NE(flier, nullptr);
        EXPECT_STREQ(WorldObjectClassName(row.type), row.className);
        EXPECT_EQ(flier->GetTypeId(), row.type);
        EXPECT_STREQ(flier->GetName(), row.name);
        EXPECT_EQ(flier->GetFullHitPoints(), row.hitPoints);
        EXPECT_EQ(flier->m_hitPoints, row.hitPoints) << "the factory's Reset";
        EXPECT_EQ(flier->GetScoreValue(), row.score);
        EXPECT_EQ(flier->GetListIndex(), 0);
        EXPECT_EQ(flier->GetSide(), SIDE_ENEMY);
        EXPECT_EQ(flier->m_radius, row.radius);
        // The square is stored beside the radius, so the two must change together: 24 goes with
        // 576, 21 with 441.
        EXPECT_EQ(flier->m_radiusSquared, row.radius * row.radius);
        ExpectTuning(flier->m_tuning, row.tuning);
        EXPECT_EQ(flier->GetWaypointList(), &flier->m_patrolList);
        EXPECT_EQ(flier->m_pGun, nullptr) << "made by OnInit";
        // Exactly one theme may list the class: its own row must be there and the other two must
        // not have one like it. The list shared by all themes is asked separately below.
        for (int32_t theme = 0; theme < 3; ++theme)
            EXPECT_EQ(HasResources(theme, row.className), theme == row.theme) << "theme " << theme;
        EXPECT_FALSE(HasResources(AllThemes, row.className));
        // Types 44 and 45 have no pre-turned frames, so there is no Look to compare.
        if (!row.frames)
            continue;
        const CFlierFrames::Look& look = row.frames->m_look;
        EXPECT_STREQ(look.spriteName, row.sprite);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(look.flames[i][0], row.flames[i].x);
            EXPECT_EQ(look.flames[i][1], row.flames[i].y);
        }
        EXPECT_EQ(look.flameRgb, row.flameRgb);
        EXPECT_EQ(look.glowRgb, row.glowRgb);
        EXPECT_EQ(look.flamesUnderHull, row.flamesUnderHull);
    }
}

// A level started at a difficulty, whose weapons scale by it.
void StartAt(FlierWorld& play, int32_t difficulty)
{
    // Set before the start, so that the guns made by OnInit and their first update already run at
    // this difficulty.
    play.world.Game().m_playerSettings.m_difficulty = difficulty;
    play.Start();
}

// Placing a unit leaves it without a gun; the level's start calls OnInit, which makes and attaches
// it. What the gun holds right after that is checked first, and its damage only after one update.
TEST(FlierUnits, OnInitMakesEachUnitsGunOnItsCentreLine)
{
    for (const UnitRow& row : Units)
    {
        SCOPED_TRACE(row.className);
        // A new world for each row, so that no unit meets the one before it.
        FlierWorld play;
        auto* flier = dynamic_cast<CFlier*>(play.PlaceType(row.type, 800.0f, 600.0f));
        ASSERT_NE(flier, nullptr);
        StartAt(play, 1);
        CWeapon* gun = flier->m_pGun;
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->GetKind(), row.gunKind);
        EXPECT_EQ(gun->m_pOwner, flier);
        EXPECT_EQ(gun->m_side, SIDE_ENEMY);
        EXPECT_EQ(gun->m_mountX, 0.0f);
        EXPECT_EQ(gun->m_mountY, row.mountY);
        EXPECT_EQ(gun->m_level, row.gunLevel);
        EXPECT_EQ(gun->m_ammunition, row.ammunition);
        EXPECT_EQ(gun->m_cooldownTime, row.cooldownMs);
        // 45 keeps its pod's own time and lets its timer be.
        EXPECT_EQ(gun->m_cooldownTimer, row.type == 45 ? 0.0f : row.cooldownMs);
        // The damage is scaled by the gun's first update, not when the gun is made, so it can be
        // compared with the table only after this frame.
        play.Frame(*flier, 10.0f);
        EXPECT_EQ(gun->m_damage, row.damage);
    }
}

// Runs the same gun at each difficulty, with the table's 33 for type 45 as the middle case. The
// second frame is the point of the test: a scale applied at every update would compound, and the
// damage would drift away from 26 or 39.
TEST(FlierUnits, AnEnemyGunsDamageScalesWithTheDifficulty)
{
    const struct
    {
        int32_t difficulty;
        uint32_t damage;
    } cases[] = {{0, 26}, {1, 33}, {2, 39}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.difficulty);
        FlierWorld play("theme underground\n" + OpenFlierMap());
        auto* scanner = play.PlaceFlier<CUndergroundScanner>(800.0f, 600.0f);
        StartAt(play, c.difficulty);
        play.Frame(*scanner, 10.0f);
        EXPECT_EQ(scanner->m_pGun->m_damage, c.damage);
        play.Frame(*scanner, 10.0f);
        EXPECT_EQ(scanner->m_pGun->m_damage, c.damage) << "scaled once";
    }
}

// The times, in ms of 10 ms frames, at which a flier's gun reached its
// shot (its cycle entering the cooldown), and whether its ammunition ever
// ran out.
struct ShotTimes
{
    std::vector<int> at;
    // Stays set once the ammunition has been seen at 0. Unlimited ammunition is held as -1, so it
    // does not count as empty.
    bool ranDry = false;
};

// Steps the flier alone and notes the frames at which its gun's state changes to 3. Times count
// from the call, in steps of 10 ms, so a shot in the first frame is noted as 10. The gun must
// exist already, so the level has to be started first.
ShotTimes TimeShots(FlierWorld& play, CFlier& flier, int ms)
{
    ShotTimes shots;
    // Taken before the first frame, so a gun that is already cooling down is not counted as having
    // just shot.
    int32_t state = flier.m_pGun->m_fireState;
    for (int t = 10; t <= ms; t += 10)
    {
        play.Frame(flier, 10.0f);
        const CWeapon& gun = *flier.m_pGun;
        // Only the change into state 3 counts; the gun stays in it for many frames, and testing
        // the state alone would note a shot at each of them.
        if (gun.m_fireState == 3 && state != 3)
            shots.at.push_back(t);
        state = gun.m_fireState;
        shots.ranDry = shots.ranDry || gun.m_ammunition == 0;
    }
    return shots;
}

// The gaps have only a lower bound, since a shot may also wait for the fighter's aim or state; the
// mines ship below, which asks for a shot at every frame, has an upper one too.
TEST(FlierUnits, TheSpaceFighterShootsAtMostOncePerCooldownAndNeverRunsDry)
{
    FlierWorld play("theme space\n" + OpenFlierMap());
    // Close in front of it: it fires at every frame.
    play.PlaceShip(800.0f, 700.0f);
    // The ship is 100 px away, inside both the fighter's close radius of 200 and its fire range of
    // 280.
    auto* fighter = play.PlaceFlier<CSpaceFighter>(800.0f, 600.0f);
    play.Start();
    const ShotTimes shots = TimeShots(play, *fighter, 13000);
    EXPECT_EQ(fighter->m_aiState, CFlier::Close);
    // At 4000 ms a shot, 13000 ms have room for a first shot and three more. Asking for three
    // gives at least two gaps to measure and makes the index below valid.
    ASSERT_GE(shots.at.size(), 3u);
    // The gun starts with its timer at the full 4000 ms, which means the cooldown is already over,
    // not that it still has to pass.
    EXPECT_LE(shots.at[0], 100) << "ready from the start";
    for (size_t i = 1; i < shots.at.size(); ++i)
        EXPECT_GE(shots.at[i] - shots.at[i - 1], 4000) << "shot " << i;
    EXPECT_FALSE(shots.ranDry);
}

// The player's ship is about 1200 px away and the mines ship's search radius is 1, so it stays on
// patrol and lays its mines without a target.
TEST(FlierUnits, TheMinesShipLaysAMineEveryCooldownAndTwoOrThreeFramesWithTheShipFarAway)
{
    FlierWorld play("theme space\n" + OpenFlierMap());
    play.PlaceShip(100.0f, 100.0f);
    auto* ship = play.PlaceFlier<CSpaceMinesShip>(1200.0f, 600.0f, {{1200.0f, 900.0f}, {1500.0f, 600.0f}});
    play.Start();
    const ShotTimes shots = TimeShots(play, *ship, 8000);
    EXPECT_EQ(ship->m_aiState, CFlier::Patrol);
    ASSERT_GE(shots.at.size(), 4u);
    for (size_t i = 1; i < shots.at.size(); ++i)
    {
        SCOPED_TRACE(i);
        // The cooldown is 150 frames of 10 ms, and the gun's cycle adds two or three frames around
        // it, so mines follow each other after 1520 or 1530 ms.
        EXPECT_GE(shots.at[i] - shots.at[i - 1], 1500 + 2 * 10);
        EXPECT_LE(shots.at[i] - shots.at[i - 1], 1500 + 3 * 10);
    }
}

// --- drawing --------------------------------------------------------------

// The flier's own draws, the view centred on it.
std::vector<DrawCall> DrawsOf(FlierWorld& play, CFlier& flier)
{
    // Puts the flier at the middle of the screen, (400, 300), which the expected positions in the
    // tests below are measured from.
    play.Look(flier.m_x, flier.m_y);
    RecordingGraphicsDevice& device = *play.world.Device();
    device.m_draws.clear();
    // Render is called without an update before it, so a heading or flame intensity set by hand is
    // drawn just as it was set.
    flier.Render();
    // Copied before the recorder is emptied again; the caller's list does not depend on later
    // draws.
    std::vector<DrawCall> draws = device.m_draws;
    device.m_draws.clear();
    return draws;
}

// The picture, weighted by its alpha, is added to what is already on the screen, which brightens
// it instead of covering it.
bool Additive(const DrawCall& draw)
{
    return draw.sourceBlend == BlendFactor::SourceAlpha && draw.destinationBlend == BlendFactor::One;
}

// The picture of the sprite's first frame, or null when it has no frame.
const platform::Texture* TextureOf(const CKVSprite& sprite)
{
    CSpriteFrame* frame = sprite.GetFrame(0);
    return frame ? frame->m_pTexture : nullptr;
}

// Loads the scanner's frames at each graphics detail and checks which of them share a picture.
// Every heading keeps a frame object whatever the detail; lower detail only makes neighbouring
// frames point at one texture.
TEST(FlierUnits, PreTurnedFramesKeepTheirOwnPicturesAsTheGraphicsDetailAsks)
{
    FlierWorld play;
    // Both details are globals that other tests read too, so they are put back at the end.
    const int32_t graphics = GraphicsDetail;
    const int32_t animation = AnimationDetail;
    const struct
    {
        int32_t detail;
        int32_t every; // frames a picture of its own
        // Differs between the cases, so that a load which changed it and left some fixed value
        // behind would be noticed.
        int32_t animationDetail; // left as it was
    } cases[] = {{0, 4, 2}, {1, 2, 0}, {2, 1, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.detail);
        GraphicsDetail = c.detail;
        AnimationDetail = c.animationDetail;
        // Released first so that the frames are built anew at this detail; a load of resources
        // already held can be skipped, as the orbiter's test shows.
        CEgyptianScanner::ReleaseResources();
        CEgyptianScanner::LoadSprites();
        EXPECT_EQ(AnimationDetail, c.animationDetail);
        CSpriteFrame* const* frames = CEgyptianScanner::s_frames.m_frames;
        for (int32_t i = 0; i < CFlierFrames::FrameCount; ++i)
        {
            ASSERT_NE(frames[i], nullptr) << i;
            // The frame whose picture this one shows: at detail 0, frame 7 shows that of frame 4;
            // at detail 2 each frame is its own.
            const CSpriteFrame* own = frames[i - i % c.every];
            EXPECT_EQ(frames[i]->m_pTexture, own->m_pTexture) << i;
            // Each group's first frame must differ from the last one of the group before. Frame 0
            // has none before it.
            if (i % c.every == 0 && i > 0)
            {
                EXPECT_NE(frames[i]->m_pTexture, frames[i - 1]->m_pTexture) << i;
            }
        }
    }
    GraphicsDetail = graphics;
    AnimationDetail = animation;
    // The frames in memory were built at detail 2, so they are dropped for the next user to load
    // at the restored detail.
    CEgyptianScanner::ReleaseResources();
}

TEST(FlierUnits, AHeadingShowsItsFrameTurnedByWhatIsLeftOver)
{
    struct Case
    {
        const char* what;
        float angle;
        int32_t frame;
        float turn;
    } cases[] = {
        // 3 pi / 2 in frames is 54.00002, but in steps of 5 degrees a
        // shade under 54: the leftover is almost a whole step.
        {"facing down", 0.0f, 54, 0.0872646347f},
        {"just under a full turn", std::nextafter(6.28318530f, 0.0f), 54, 0.0872618333f},
        {"a level file's -5 before the first update", -5.0f, 69, -0.0258115157f},
        {"one radian", 1.0f, 65, 0.0400666669f},
    };
    FlierWorld play;
    auto* flier = play.PlaceFlier<CEgyptianScanner>(800.0f, 600.0f);
    play.Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        flier->m_angle = c.angle;
        // No update runs between setting the angle and drawing, so -5 reaches the drawing code
        // without being brought into the range of one turn.
        const std::vector<DrawCall> draws = DrawsOf(play, *flier);
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(CFlierFrames::FrameIndex(c.angle), c.frame);
        // The hull is the scanner's first draw, with the flames after it; for a class with its
        // flames under the hull this index would be wrong.
        EXPECT_EQ(draws[0].texture, CEgyptianScanner::s_frames.m_frames[c.frame]->m_pTexture);
        EXPECT_EQ(draws[0].angle, c.turn);
        EXPECT_EQ(draws[0].colour, 0xFFFFFFFFu) << "no hit flash";
        EXPECT_EQ(draws[0].translation.x, 400.0f - 32.0f) << "about the frame's anchor (-32, -32)";
        EXPECT_FALSE(Additive(draws[0]));
    }
    EXPECT_EQ(CFlierFrames::FrameIndex(-12.0f), 61) << "trunc(fmod(-12 + 3 pi / 2, 2 pi) * 72 / 2 pi) = -11";
    // A heading that is not a finite number has no frame, so it falls back to frame 0, which keeps
    // the index inside the array, and to no leftover turn.
    EXPECT_EQ(CFlierFrames::FrameIndex(std::nanf("")), 0);
    EXPECT_EQ(CFlierFrames::FrameIndex(INFINITY), 0);
    EXPECT_EQ(CFlierFrames::LeftoverTurn(std::nanf(""), 0.0872665f), 0.0f);
}

// Each flame is drawn with a glow right after it, so a flier with its flames lit makes five draws:
// the hull and two such pairs. Scanner and mines ship differ in whether the hull comes first or
// last.
TEST(FlierUnits, TheFlamesAndGlowsShowAdditiveAtTheirOffsetsOverOrUnderTheHull)
{
    struct Case
    {
        // Positions are whole pixels. Both classes have their flames 16 px apart, and turning
        // keeps that up to the rounding: (355, 299) and (363, 286) are about 15.3 apart.
        bool minesShip;
        // At heading 1 from (400, 300): flame, glow, flame, glow.
        float at[4][2];
        uint32_t rgb;
    } cases[] = {
        {false, {{355, 299}, {332, 304}, {363, 286}, {341, 291}}, 0xFFFFFF},
        {true, {{371, 310}, {349, 315}, {380, 297}, {358, 301}}, 0x15FF09},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.minesShip ? "CSpaceMinesShip" : "CEgyptianScanner");
        FlierWorld play(std::string(c.minesShip ? "theme space\n" : "") + OpenFlierMap());
        // The cast gives both branches of the conditional a common type; pointers to two sibling
        // classes have none of their own.
        CFlier* flier = c.minesShip ? static_cast<CFlier*>(play.PlaceFlier<CSpaceMinesShip>(800.0f, 600.0f))
                                    : play.PlaceFlier<CEgyptianScanner>(800.0f, 600.0f);
        play.Start();
        flier->m_angle = 1.0f;
        // Set after the start and drawn without an update, so it does not fade first and reaches
        // the colour as 200.
        flier->m_flameIntensity = 200;
        const std::vector<DrawCall> draws = DrawsOf(play, *flier);
        ASSERT_EQ(draws.size(), 5u);
        const CFlierFrames& frames = c.minesShip ? CSpaceMinesShip::s_frames : CEgyptianScanner::s_frames;
        // Where the hull comes in the five draws, and below it where the flames begin: hull 0 and
        // flames 1 to 4, or flames 0 to 3 and hull 4.
        const size_t hull = c.minesShip ? 4 : 0;
        const size_t first = c.minesShip ? 0 : 1;
        EXPECT_EQ(draws[hull].texture, frames.m_frames[65]->m_pTexture);
        for (size_t i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            const DrawCall& draw = draws[first + i];
            const bool glow = i % 2 == 1;
            EXPECT_EQ(draw.texture, TextureOf(glow ? CPlayerShip::s_glowSprite : CPlayerShip::s_flameSprite));
            EXPECT_TRUE(Additive(draw));
            EXPECT_EQ(draw.translation.x, c.at[i][0]) << "anchored at their top-left";
            EXPECT_EQ(draw.translation.y, c.at[i][1]);
            EXPECT_EQ(draw.angle, 1.0f);
            // The top byte is the alpha: the flame's is its intensity, 200, and the glow's is 128.
            // The scanner's flame is thus 0xC8FFFFFF and its glow 0x80FFFFFF.
            EXPECT_EQ(draw.colour, (glow ? 128u : 200u) << 24 | c.rgb) << std::hex << draw.colour;
            EXPECT_EQ(draw.hasScaling ? draw.scaling.x : 1.0f, glow ? 2.0f : 1.0f);
        }
        // Were the additive blend left on, whatever is drawn next would be added to the screen as
        // well.
        EXPECT_EQ(play.world.Device()->DestinationBlend(), BlendFactor::InverseSourceAlpha) << "restored";
    }
}

TEST(FlierUnits, TheUndergroundScannerIsItsAnimationTurnedByItsHeadingLessAQuarter)
{
    FlierWorld play("theme underground\n" + OpenFlierMap());
    auto* scanner = play.PlaceFlier<CUndergroundScanner>(800.0f, 600.0f);
    play.Start();
    scanner->m_angle = 1.0f;
    // At full intensity, so that the single draw below shows that this class has no flames, not
    // just that they had gone out.
    scanner->m_flameIntensity = 255;
    const CSpriteFrame* first = scanner->m_animator.m_pCurrentFrame;
    ASSERT_EQ(first, CUndergroundScanner::s_sprite.m_pFirstFrame);
    std::vector<DrawCall> draws = DrawsOf(play, *scanner);
    ASSERT_EQ(draws.size(), 1u) << "no flames";
    EXPECT_EQ(draws[0].texture, first->m_pTexture);
    EXPECT_EQ(draws[0].angle, 1.0f - 1.57079633f);
    // 12 frames a second: the second frame after 90 ms.
    for (int i = 0; i < 9; ++i)
        play.Frame(*scanner, 10.0f);
    // A frame lasts 83.3 ms, so after eight updates, 80 ms, the first would still be showing.
    EXPECT_EQ(scanner->m_animator.m_pCurrentFrame, first->m_pNext);
}

// The orbiter is not turned to its heading; it has a left and a right side, and plays a turn
// animation to change between them. The turn's 8 pictures are doubled to 16 frames, and the
// mirroring changes halfway, so the second pass shows the same pictures from the other side.
TEST(FlierUnits, TheUndergroundOrbiterMirrorsPastHalfItsDoubledTurnAndStillsAtItsEnd)
{
    FlierWorld play("theme underground\n" + OpenFlierMap());
    auto* orbiter = play.PlaceFlier<CUndergroundOrbiter>(800.0f, 600.0f);
    play.Start();
    const CKVSprite& turn = CUndergroundOrbiter::s_turnSprite;
    ASSERT_EQ(turn.m_frameCount, 16) << "8 frames and their copies";
    // The linked list is counted by hand, because the animation follows it while m_frameCount is
    // stored apart; the copies must be in both.
    int chain = 0;
    for (const CSpriteFrame* frame = turn.m_pFirstFrame; frame; frame = frame->m_pNext)
        ++chain;
    EXPECT_EQ(chain, 16);
    EXPECT_EQ(turn.GetFrame(8)->m_pTexture, turn.GetFrame(0)->m_pTexture);
    EXPECT_EQ(turn.GetFrame(15)->m_pTexture, turn.GetFrame(7)->m_pTexture);
    // The sprites are already loaded here. Doubling them again would give 32 frames and a turn
    // twice as long.
    CUndergroundOrbiter::LoadSprites();
    EXPECT_EQ(turn.m_frameCount, 16) << "a load that is skipped doubles nothing";

    EXPECT_EQ(orbiter->m_facingLeft, 1);
    EXPECT_EQ(orbiter->m_animator.m_pSprite, &CUndergroundOrbiter::s_stillSprite);
    // The still picture faces right, so facing left is drawn with a negative horizontal scale.
    EXPECT_EQ(DrawsOf(play, *orbiter).at(0).scaling.x, -1.0f) << "facing left: mirrored";

    orbiter->m_angle = Pi / 2.0f; // heading right
    // One update with the heading on the other side is enough to swap the still sprite for the
    // turn.
    play.Frame(*orbiter, 10.0f);
    ASSERT_EQ(orbiter->m_animator.m_pSprite, &turn);
    bool mirrored = false;
    int frames = 0;
    // The limit of 200 frames makes a turn that does not end fail the checks below instead of
    // hanging the test.
    while (orbiter->m_animator.m_pSprite == &turn && frames < 200)
    {
        const float position = orbiter->m_animator.m_position;
        // At exactly 8 the orbiter still counts as facing left; the side changes just past it.
        EXPECT_EQ(orbiter->m_facingLeft, position > 8.0f ? 0 : 1) << "at position " << position;
        const DrawCall draw = DrawsOf(play, *orbiter).at(0);
        EXPECT_EQ(draw.scaling.x, orbiter->m_facingLeft ? -1.0f : 1.0f);
        EXPECT_EQ(draw.angle, 0.0f) << "never turned";
        mirrored = mirrored || !orbiter->m_facingLeft;
        // Set again before each update, so that whatever the update does to the heading cannot
        // send the orbiter back to the left.
        orbiter->m_angle = Pi / 2.0f;
        play.Frame(*orbiter, 10.0f);
        ++frames;
    }
    EXPECT_TRUE(mirrored);
    // 16 frames at 16 a second are one second, or 100 updates of 10 ms, with two to spare for
    // rounding at either end.
    EXPECT_NEAR(frames, 100, 2) << "16 frames at 16 a second";
    EXPECT_EQ(orbiter->m_animator.m_pSprite, &CUndergroundOrbiter::s_stillSprite) << "still again at the end";
    EXPECT_EQ(orbiter->m_facingLeft, 0);
    orbiter->m_angle = Pi / 2.0f;
    // One more update with the same heading: the finished turn must not start another.
    play.Frame(*orbiter, 10.0f);
    EXPECT_EQ(orbiter->m_animator.m_pSprite, &CUndergroundOrbiter::s_stillSprite) << "facing where it heads";
}

TEST(FlierUnits, TheMinesShipFiresEveryFrameWhateverItsState)
{
    FlierWorld play;
    play.PlaceShip(100.0f, 100.0f);
    auto* ship = play.PlaceFlier<CSpaceMinesShip>(1200.0f, 600.0f, {{1200.0f, 900.0f}, {1500.0f, 600.0f}});
    play.Start();
    auto* gun = new CountingGun();
    // OnInit made the real gun at the start, so the swap comes after it, and the old gun is
    // deleted here because nothing would point to it any more. The new one is left to the ship.
    delete ship->m_pGun;
    ship->m_pGun = gun;
    for (int i = 0; i < 5; ++i)
        play.Frame(*ship, 10.0f);
    EXPECT_EQ(gun->m_fires, 5);
    // The gun is updated once a frame as well: firing at every frame must neither skip its update
    // nor run it twice.
    EXPECT_EQ(gun->m_updates, 5);
    EXPECT_EQ(ship->m_aiState, CFlier::Patrol);
}
} // namespace
