// The level's drawing on the recording device: which cells of each layer
// are drawn where, the parallax of the far layer, the background picture at
// each graphics detail, the order of the layers and object lists, and the
// tiles' animation.

#include "engine/app/GameSettings.h"
#include "engine/graphics/SpriteFrame.h"
#include "tests/support/lib/WorldFixture.h"
#include "world/Level.h"
#include "world/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using DrawCall = RecordingGraphicsDevice::DrawCall;

// width x height cells, every one the character given (a '.' for none);
// the far layer the same way.
std::string Source(int width, int height, char cell, int farWidth = 0, int farHeight = 0, char farCell = '.',
                  const std::string& extra = "")
{
    // The order of the tile lines fixes the definition indices used with TextureOf: B is 0, L is 1
    // and f is 2. The extra lines come before the map. With a far height of 0 the far section is
    // left empty.
    std::string source = "tile B Eg_TileBlock\ntile L Eg_TileLight\ntile f Eg_FarBlock mask=none\n" + extra;
    source += "map\n";
    for (int row = 0; row < height; ++row)
        source += std::string(static_cast<size_t>(width), cell) + "\n";
    source += "end\nfar\n";
    for (int row = 0; row < farHeight; ++row)
        source += std::string(static_cast<size_t>(farWidth), farCell) + "\n";
    return source + "end\n";
}

std::pair<float, float> At(const DrawCall& draw)
{
    return {draw.translation.x, draw.translation.y};
}

// Takes the texture of the frame shown now, so for an animated tile the result changes as the
// level is updated. The definition must have a current frame.
const platform::Texture* TextureOf(CLevel& level, int definition)
{
    return level.m_tileMap.m_definitions[static_cast<size_t>(definition)].m_animator.m_pCurrentFrame->m_pTexture;
}

class LevelDrawing : public ::testing::Test
{
protected:
    // Both optional layers start switched off, so that a test sees nothing but map tiles and
    // objects unless it turns one on.
    void SetUp() override { world.App().m_settings.SetLayers(false, false); }
    WorldFixture world;
};
} // namespace

// 14 columns are needed because the first may be almost wholly off the screen: at 63 px off, 13
// columns end at 13 x 64 - 63 = 769, short of 800, and 14 end at 833. In the same way 10 rows end
// at 577 and 11 at 641.
TEST_F(LevelDrawing, AtMostFourteenByElevenCellsOfALayerAreDrawnFromTheCameraCell)
{
    ASSERT_TRUE(world.Load(Source(40, 12, 'B')));
    CLevel& level = world.Level();
    struct Case
    {
        // The first cell lands at minus the remainder of the camera by 64: 70 gives -6, 100 gives
        // -36. The largest camera position of this map is 40 x 64 - 800 = 1760 by 12 x 64 - 600 =
        // 168, where 13 columns and 10 rows are left.
        int32_t x, y;
        float firstX, firstY; // where the top-left visible cell lands
    } cases[] = {{70, 100, -6, -36}, {0, 0, 0, 0}, {1760, 168, -32, -40}, {64, 63, 0, -63}};
    for (const Case& c : cases)
    {
        // The camera is set directly and drawn without a step, as a step would work it out anew.
        level.m_tileMap.m_cameraX = c.x;
        level.m_tileMap.m_cameraY = c.y;
        std::vector<DrawCall> draws = world.RenderLevel();
        // The rows and columns past the map's edge are neither read nor
        // drawn.
        const size_t columns = c.x == 1760 ? 13 : 14;
        const size_t rows = c.y == 168 ? 10 : 11;
        ASSERT_EQ(draws.size(), columns * rows) << c.x << ", " << c.y;
        EXPECT_EQ(At(draws[0]), std::make_pair(c.firstX, c.firstY));
        EXPECT_EQ(At(draws[1]), std::make_pair(c.firstX + 64, c.firstY));
        // The draw after one full row is the first cell of the next, so the cells come row by row.
        EXPECT_EQ(At(draws[columns]), std::make_pair(c.firstX, c.firstY + 64));
        EXPECT_EQ(draws[0].texture, TextureOf(level, 0));
        EXPECT_FALSE(draws[0].hasScaling);
    }
}

TEST_F(LevelDrawing, AMapSmallerThanTheScreenIsDrawnFromANegativeCamera)
{
    ASSERT_TRUE(world.Load(Source(10, 8, 'B')));
    world.Start();
    world.Step();
    // 10 x 64 - 800 = -160 and 8 x 64 - 600 = -88. The map is not centred: its right and bottom
    // edges meet those of the screen.
    EXPECT_EQ(world.Level().m_tileMap.m_cameraX, -160);
    EXPECT_EQ(world.Level().m_tileMap.m_cameraY, -88);
    std::vector<DrawCall> draws = world.RenderLevel();
    ASSERT_EQ(draws.size(), 80u);
    EXPECT_EQ(At(draws[0]), std::make_pair(160.0f, 88.0f)) << "cell (0, 0)";
    EXPECT_EQ(At(draws[79]), std::make_pair(160.0f + 9 * 64, 88.0f + 7 * 64));
}

// The far camera is the map camera times the far layer's scroll range over the map's. The ranges
// are 20 x 64 - 800 = 480 and 11 x 64 - 600 = 104, so both layers reach their far edges together.
TEST_F(LevelDrawing, TheFarLayerScrollsByTheRatioOfTheLayersSizes)
{
    // A 40 x 12 map, a 20 x 11 far layer with cells (3, 0) and (7, 1) only.
    std::string source = "tile f Eg_FarBlock mask=none\nmap\n";
    for (int row = 0; row < 12; ++row)
        source += std::string(40, '.') + "\n";
    source += "end\nfar\n";
    for (int row = 0; row < 11; ++row)
    {
        std::string cells(20, '.');
        if (row == 0)
            cells[3] = 'f';
        if (row == 1)
            cells[7] = 'f';
        source += cells + "\n";
    }
    source += "end\n";
    ASSERT_TRUE(world.Load(source));
    world.App().m_settings.SetLayers(true, false);
    CLevel& level = world.Level();
    struct Case
    {
        int32_t x, y;
        // At the halfway camera (880, 84) the far camera is (240, 52). Cell (3, 0) then lands at
        // 192 - 240 = -48 and 0 - 52 = -52, cell (7, 1) at 448 - 240 = 208 and 64 - 52 = 12. At
        // the full range cell (3, 0) ends at x 256, left of the far camera at 480, and is not
        // drawn.
        std::vector<std::pair<float, float>> at;
    } cases[] = {
        // x: 480 / 1760 of the camera, y: 104 / 168.  At (1760, 168) the far
        // layer's column 7 starts 32 px left of the screen, row 1 40 px up.
        {1760, 168, {{-32.0f, -40.0f}}},
        {880, 84, {{-48.0f, -52.0f}, {4 * 64 - 48.0f, 64 - 52.0f}}},
        {0, 0, {{3 * 64.0f, 0.0f}, {7 * 64.0f, 64.0f}}},
    };
    for (const Case& c : cases)
    {
        level.m_tileMap.m_cameraX = c.x;
        level.m_tileMap.m_cameraY = c.y;
        std::vector<DrawCall> draws = world.RenderLevel();
        std::vector<std::pair<float, float>> at;
        for (const DrawCall& draw : draws)
            at.push_back(At(draw));
        EXPECT_EQ(at, c.at) << c.x << ", " << c.y;
    }
}

TEST_F(LevelDrawing, ThePictureIsLoadedAndScaledByTheGraphicsDetail)
{
    struct Case
    {
        // Details 0 and 1 stretch one texture over the screen: 800 / 256 = 3.125 and 600 / 256 =
        // 2.34375, or half of that for 512. Detail 2 needs 7 x 5 = 35 tiles of 128 px to cover 800
        // x 600.
        int32_t detail;
        size_t draws;
        bool scaled;
        float sx, sy;
    } cases[] = {{0, 1, true, 3.125f, 2.34375f}, {1, 1, true, 1.5625f, 1.171875f}, {2, 35, false, 1.0f, 1.0f}};
    for (const Case& c : cases)
    {
        // Detail and layers are set before the load, because the load decides which picture is
        // made, if one is made at all.
        world.App().m_settings.SetGraphicsDetail(c.detail);
        world.App().m_settings.SetLayers(false, true);
        ASSERT_TRUE(world.Load(Source(13, 10, '.', 0, 0, '.', "picture Eg_Background\n")));
        std::vector<DrawCall> draws = world.RenderLevel();
        ASSERT_EQ(draws.size(), c.draws) << "detail " << c.detail;
        EXPECT_EQ(draws[0].hasScaling, c.scaled);
        if (c.scaled)
        {
            EXPECT_EQ(draws[0].scaling.x, c.sx);
            EXPECT_EQ(draws[0].scaling.y, c.sy);
            EXPECT_EQ(draws[0].colour, 0xFFFFFFFFu);
            EXPECT_EQ(draws[0].texture->Width(), c.detail == 0 ? 256 : 512);
        }
        // The 800 x 600 picture in 128 x 128 tiles, row by row.
        if (c.detail == 2)
        {
            EXPECT_EQ(At(draws[34]), std::make_pair(768.0f, 512.0f));
        }
    }
    // With the background option off the picture is not even loaded.
    world.App().m_settings.SetLayers(true, false);
    ASSERT_TRUE(world.Load(Source(13, 10, '.', 0, 0, '.', "picture Eg_Background\n")));
    EXPECT_EQ(world.Level().m_tileMap.m_bigPicture.m_pFirstTile, nullptr);
    EXPECT_TRUE(world.RenderLevel().empty());
    EXPECT_NE(world.Output().Text().find("Loading Texture from Pack: 'Eg_Background'"), std::string::npos);
}

TEST_F(LevelDrawing, LayersAndListsAreDrawnInTheirOrder)
{
    world.App().m_settings.SetLayers(true, true);
    ASSERT_TRUE(world.Load(Source(13, 10, 'B', 13, 10, 'f', "picture Eg_Background\n")));
    CLevel& level = world.Level();
    CSpriteFrame marks[4];
    const char* labels[4] = {"Ordinary", "One", "Two", "Smoking"};
    const int32_t lists[4] = {0, 1, 2, 0};
    ScriptedObject* objects[4];
    for (int i = 0; i < 4; ++i)
    {
        // Each mark gets a texture of its own, and that texture is how a draw is traced back to
        // its object below.
        marks[i].CreateSolid(2, 2, 0x102030u * static_cast<uint32_t>(i + 1));
        ScriptedObject::Spec spec;
        spec.label = labels[i];
        spec.list = lists[i];
        objects[i] = world.Place(spec, 300.0f + 50 * i, 300.0f);
        objects[i]->m_pFrame = &marks[i];
    }
    world.Start();
    const float contact[2] = {0.0f, 0.0f};
    objects[3]->TakeDamage(6, contact, 1.0f); // smoking from now on
    // Gives the emitter time to put out particles, without which there would be no smoke to find
    // among the draws.
    world.Step(30);
    std::vector<DrawCall> draws = world.RenderLevel();

    // The draws as runs of what they show.
    std::vector<std::string> runs;
    // Whatever is no mark, tile or smoke counts as the picture, so an unexpected draw would show
    // as an extra "picture" run.
    auto name = [&](const DrawCall& draw) -> std::string {
        for (int i = 0; i < 4; ++i)
            if (draw.texture == marks[i].m_pTexture)
                return labels[i];
        if (draw.texture == TextureOf(level, 0))
            return "tiles";
        if (draw.texture == TextureOf(level, 2))
            return "far";
        if (draw.texture == CParticleEmitter::s_smokeSprite.m_pFirstFrame->m_pTexture)
            return "smoke";
        return "picture";
    };
    // Neighbouring draws of the same kind become one entry, so the expected order does not depend
    // on how many tiles or particles there are.
    for (const DrawCall& draw : draws)
        if (runs.empty() || runs.back() != name(draw))
            runs.push_back(name(draw));
    // Lists 0 and 1 lie under the map's tiles and list 2 above them. Smoke is drawn just before
    // the object it belongs to.
    EXPECT_EQ(runs, (std::vector<std::string>{"picture", "far", "Ordinary", "smoke", "Smoking", "One", "tiles", "Two"}));
    // Released after the last drawing, as the objects still point to these frames.
    for (CSpriteFrame& mark : marks)
        mark.Release();
}

TEST_F(LevelDrawing, TilesAnimateOncePerLevelUpdateAndNotWhilePaused)
{
    ASSERT_TRUE(world.Load(Source(13, 10, 'L')));
    CLevel& level = world.Level();
    // The list holds definition indices, and only L, at index 1, has an animation to run.
    EXPECT_EQ(level.m_tileMap.m_animated, (std::vector<int32_t>{1}));
    world.Start();
    TileDefinition& light = level.m_tileMap.m_definitions[1];
    // Six frames a second: the picture changes after 170 ms of updates.
    auto shown = [&] { return light.m_animator.m_pCurrentFrame; };
    CSpriteFrame* first = shown();
    for (int i = 0; i < 20; ++i)
        world.RenderLevel();
    EXPECT_EQ(shown(), first) << "drawing does not advance the tiles";
    level.SetPause(true, 0.5f);
    // 200 ms would be enough for a new frame if the pause did not hold the tiles.
    world.Step(20);
    EXPECT_EQ(shown(), first) << "nor does a paused level";
    level.SetPause(false, 0.5f);
    // A frame lasts 1000 / 6 = 166.7 ms, and 17 steps of 10 ms are the first to pass it.
    world.Step(17);
    EXPECT_EQ(shown(), first->m_pNext);
    std::set<const platform::Texture*> textures;
    // All cells share the animator of their definition, so one texture is left in the set and no
    // cell lags behind.
    for (const DrawCall& draw : world.RenderLevel())
        textures.insert(draw.texture);
    EXPECT_EQ(textures, (std::set<const platform::Texture*>{first->m_pNext->m_pTexture}));
}

// The null frame must be passed over without being followed, for every cell that uses the
// definition.
TEST_F(LevelDrawing, ADefinitionWithoutACurrentFrameDrawsNothing)
{
    ASSERT_TRUE(world.Load(Source(13, 10, 'B')));
    world.Level().m_tileMap.m_definitions[0].m_animator.m_pCurrentFrame = nullptr;
    EXPECT_TRUE(world.RenderLevel().empty());
}
