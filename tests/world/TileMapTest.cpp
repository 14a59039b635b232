// The tile map without a device: solidity, the grid, the camera clamp, and
// its file section read from a small tile pack and written back.

#include "engine/io/KSVISpritePack.h"
#include "tools/ScratchGameFile.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tools/LevelWriter.h"
#include "tools/SpritePackWriter.h"
#include "world/TileMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// A definition whose mask has only the given byte set.
TileDefinition MaskWithByte(int byte)
{
    // Counts on a new definition having an all-zero mask, so the one byte set here is its only
    // solid cell.
    TileDefinition definition;
    definition.m_mask[byte] = 1;
    return definition;
}

PackSprite AnimatedSprite(const std::string& name, int frames)
{
    PackSprite sprite;
    sprite.name = name;
    sprite.frameRate = 10;
    sprite.loop = true;
    for (int i = 0; i < frames; ++i)
    {
        PackFrame frame;
        frame.texture = MakeTextureRecord(name, PackPicture(64, 64, 0xFF102030u + static_cast<uint32_t>(i)),
                                          PackEncoding::Raw24, false);
        sprite.frames.push_back(frame);
    }
    return sprite;
}

const std::string LongName(255, 'N');

class TileMapFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSpritePackWriter writer;
        writer.Add(AnimatedSprite("Wall", 1));
        writer.Add(AnimatedSprite("Torch", 3));
        writer.Add(AnimatedSprite(LongName, 1));
        ASSERT_TRUE(writer.Write(folder.File("tiles.kvt")));
        ASSERT_TRUE(pack.Open(folder.File("tiles.kvt").c_str(), "rb"));
    }

    // Two definitions (a wall solid in its lower half, a torch of three
    // frames without solid parts), a 3 x 2 map, a 2 x 1 far layer.
    static LevelFileContents Section()
    {
        LevelFileContents level;
        LevelTileDefinition wall;
        wall.spriteName = "Wall";
        wall.reserved = 0x12345678;
        // Bytes run down a column of 32 cells, two pixels each, so rows 16 to 31 are the pixels y
        // 32 to 63.
        for (int column = 0; column < 32; ++column)
            for (int row = 16; row < 32; ++row)
                wall.mask[static_cast<size_t>(column * 32 + row)] = 1;
        LevelTileDefinition torch;
        torch.spriteName = "Torch";
        level.definitions = {wall, torch};
        level.width = 3;
        level.height = 2;
        // Cells run row by row and hold an index into the definitions, 255 being an empty cell:
        // the wall stands at column 0 of the top row and at columns 1 and 2 of the lower, the
        // torch at column 2 of the top.
        level.tiles = {0, 255, 1, 255, 0, 0};
        // Outside what the clamp would give, which for a map 3 tiles wide is 3 x 64 - 800 = -608,
        // so a load that clamped would show.
        level.cameraX = -70;
        level.cameraY = 9;
        level.farWidth = 2;
        level.farHeight = 1;
        level.farTiles = {1, 255};
        level.picture = "Sky";
        return level;
    }

    bool Load(CTileMap& map, const LevelFileContents& level)
    {
        ScratchGameFile file(CLevelWriter::TileMapSection(level));
        return map.Load(file, pack);
    }

    TempFolder folder;
    KSVISpritePack pack{false};
    DebugOutputCapture output;
};
} // namespace

// A byte's index is column x 32 + row. Byte 1023 is column 31, row 31, so it covers x and y 62 to
// 63; byte 32 is column 1, row 0, so it covers x 2 to 3 and y 0 to 1. The open point (0, 2) is
// where byte 32 would lie if the mask ran row by row.
TEST(TileMapSolidity, MaskBytesRunColumnByColumnInTwoPixelCells)
{
    struct Case
    {
        int maskByte;
        int x, y; // inside the tile at column 1, row 0
        bool solid;
    } cases[] = {
        {1023, 62, 62, true}, {1023, 63, 63, true}, {1023, 62, 63, true}, {1023, 61, 62, false},
        {1023, 63, 61, false}, {32, 2, 0, true},   {32, 3, 1, true},    {32, 0, 2, false},
        {32, 4, 0, false},    {32, 1, 0, false},
    };
    for (const Case& c : cases)
    {
        CTileMap map;
        map.m_definitions.push_back(MaskWithByte(c.maskByte));
        map.Resize(3, 2);
        map.m_map[1] = 0;
        // Has to follow the definitions and the map, from which it derives one flag a tile; a
        // single solid byte out of 1024 is enough to set it.
        map.BuildSolidGrid();
        EXPECT_EQ(map.IsSolidAt(64 + c.x, c.y), c.solid) << "byte " << c.maskByte << " at " << c.x << ", " << c.y;
        EXPECT_EQ(map.m_solidGrid, (std::vector<uint8_t>{0, 1, 0, 0, 0, 0}));
    }
}

TEST(TileMapSolidity, OutsideTheMapIsWallAndAnEmptyCellIsOpen)
{
    CTileMap map;
    TileDefinition full;
    std::fill(std::begin(full.m_mask), std::end(full.m_mask), uint8_t{1});
    map.m_definitions.push_back(std::move(full));
    map.m_definitions.push_back(TileDefinition{}); // no solid byte at all
    map.Resize(3, 2);
    map.m_map = {0, 255, 1, 255, 255, 255};
    map.BuildSolidGrid();
    EXPECT_TRUE(map.IsSolidAt(-1, 10));
    EXPECT_TRUE(map.IsSolidAt(10, -1));
    EXPECT_TRUE(map.IsSolidAt(3 * 64, 10));
    EXPECT_TRUE(map.IsSolidAt(10, 2 * 64));
    EXPECT_TRUE(map.IsSolidAt(0, 0));
    EXPECT_FALSE(map.IsSolidAt(64 + 30, 30));
    EXPECT_FALSE(map.IsSolidAt(128 + 30, 30));
    // Cell 2 has a definition, but one without a solid byte, so its flag is 0 just like that of an
    // empty cell.
    EXPECT_EQ(map.m_solidGrid, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0}));
}

// The upper bound is the map's size less 800 x 600: 13 x 10 tiles give 832 - 800 = 32 and 640 -
// 600 = 40. A map smaller than that has a negative upper bound, and x -300 on 10 tiles is first
// raised to 0, then lowered to 640 - 800 = -160. With the bounds taken the other way round it
// would end at 0.
TEST(TileMapCamera, TheClampTakesTheLowerBoundFirstAndTheUpperWins)
{
    struct Case
    {
        int32_t width, height, x, y, wantX, wantY;
    } cases[] = {
        {13, 10, -5, -7, 0, 0},       {13, 10, 5000, 5000, 32, 40}, {40, 12, 1000, 100, 1000, 100},
        {10, 8, 0, 0, -160, -88},     {10, 8, -300, 50, -160, -88}, {1, 1, 0, 0, -736, -536},
    };
    for (const Case& c : cases)
    {
        CTileMap map;
        map.Resize(c.width, c.height);
        map.m_cameraX = c.x;
        map.m_cameraY = c.y;
        map.ClampCamera();
        EXPECT_EQ(map.m_cameraX, c.wantX) << c.width << " x " << c.height;
        EXPECT_EQ(map.m_cameraY, c.wantY) << c.width << " x " << c.height;
    }
}

TEST_F(TileMapFile, ASectionLoadsAndSavesBackByteForByte)
{
    CTileMap map;
    ASSERT_TRUE(Load(map, Section()));
    EXPECT_EQ(map.GetDefinitionCount(), 2);
    EXPECT_EQ(map.m_width, 3);
    EXPECT_EQ(map.m_height, 2);
    EXPECT_EQ(map.m_cameraX, -70);
    EXPECT_EQ(map.m_cameraY, 9);
    EXPECT_EQ(map.m_farLayer, (std::vector<uint8_t>{1, 255}));
    EXPECT_STREQ(map.m_pictureName.CStr(), "Sky");
    // Only the torch has more than one frame; neither has a picture while
    // the background option decides nothing here (the picture is loaded
    // from the game's own pack, tested with the level).
    EXPECT_EQ(map.m_animated, (std::vector<int32_t>{1}));
    EXPECT_EQ(map.m_definitions[1].m_animator.m_pSprite, map.m_definitions[1].m_pSprite.get());
    EXPECT_EQ(map.m_solidGrid, (std::vector<uint8_t>{1, 0, 0, 0, 1, 1}));
    EXPECT_TRUE(map.IsSolidAt(10, 40));
    EXPECT_FALSE(map.IsSolidAt(10, 20));

    ScratchGameFile saved;
    ASSERT_TRUE(saved.OpenEmpty());
    ASSERT_TRUE(map.Save(saved));
    // Covers the fields the checks above pass over too, such as the wall's reserved 0x12345678,
    // which has to come back unchanged.
    EXPECT_EQ(saved.Bytes(), CLevelWriter::TileMapSection(Section()));
}

TEST_F(TileMapFile, ANameThatFillsAllItsBytesIsLookedUpByThemAndSavedAsRead)
{
    LevelFileContents level = Section();
    level.definitions[1].spriteName = LongName;
    CTileMap map;
    ASSERT_TRUE(Load(map, level));
    EXPECT_EQ(std::string(map.m_definitions[1].SpriteName().CStr()), LongName);
    ScratchGameFile saved;
    ASSERT_TRUE(saved.OpenEmpty());
    ASSERT_TRUE(map.Save(saved));
    EXPECT_EQ(saved.Bytes(), CLevelWriter::TileMapSection(level));
}

// Each case spoils a new copy of a valid section. With two definitions the indexes are 0 and 1, so
// 2 is already out, and 254 is a plain index where 255 means empty. A width of 65537 goes with a
// height of 0, which makes the cell count 0, so the limit on the side itself has to catch it.
// 65536 x 65536 is 2^32, which wraps to 0 in 32 bits and would pass a check made on the wrapped
// product.
TEST_F(TileMapFile, SizesTheFileCannotHoldAndCellsNamingNoDefinitionFailTheLoad)
{
    struct Case
    {
        const char* what;
        void (*change)(LevelFileContents&);
    } cases[] = {
        {"a tile the pack lacks", [](LevelFileContents& l) { l.definitions[1].spriteName = "Nowhere"; }},
        {"a map cell at the count", [](LevelFileContents& l) { l.tiles[3] = 2; }},
        {"a far cell at 254", [](LevelFileContents& l) { l.farTiles[1] = 254; }},
        {"a negative width", [](LevelFileContents& l) { l.width = -3; }},
        {"a width over 65536", [](LevelFileContents& l) { l.width = 65537, l.height = 0; }},
        {"more cells than bytes left", [](LevelFileContents& l) { l.width = 40000, l.height = 40000; }},
        {"a far height over 65536", [](LevelFileContents& l) { l.farWidth = 0, l.farHeight = 70000; }},
        {"a product past 32 bits", [](LevelFileContents& l) { l.farWidth = 65536, l.farHeight = 65536; }},
    };
    for (const Case& c : cases)
    {
        LevelFileContents level = Section();
        c.change(level);
        CTileMap map;
        EXPECT_FALSE(Load(map, level)) << c.what;
    }
    // The definition count: negative, or more definitions than bytes left.
    for (int32_t count : {-1, 3, 0x7FFFFFFF})
    {
        std::vector<uint8_t> bytes = CLevelWriter::TileMapSection(Section());
        // The count is the section's first four bytes. With 3, the bytes after the second
        // definition would have to serve as a third one.
        std::memcpy(bytes.data(), &count, 4);
        ScratchGameFile file(bytes);
        CTileMap map;
        EXPECT_FALSE(map.Load(file, pack)) << "count " << count;
    }
}

TEST_F(TileMapFile, NoDefinitionsAndEmptyLayersLoad)
{
    LevelFileContents level;
    level.width = 1;
    level.height = 1;
    level.tiles = {255};
    CTileMap map;
    ASSERT_TRUE(Load(map, level));
    EXPECT_EQ(map.GetDefinitionCount(), 0);
    // The cell is 255, so the answer has to come without looking up a definition; the list is
    // empty.
    EXPECT_FALSE(map.IsSolidAt(5, 5));
    EXPECT_EQ(map.m_farWidth, 0);
    EXPECT_TRUE(map.m_farLayer.empty());
    map.Clear();
    EXPECT_EQ(map.m_width, 0);
    EXPECT_TRUE(map.m_map.empty());
    EXPECT_EQ(map.m_pictureName.GetLength(), 0);
}
