// The level checker: ways through small maps for the ship and for the ship
// towing the hatch, and check_level on levels of the level writer and on the
// demo levels the build writes.

#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tests/support/lib/ToolRun.h"
#include "tools/LevelChecker.h"
#include "tools/LevelSourceReader.h"
#include "tools/LevelWriter.h"
#include "tools/SpritePackWriter.h"
#include "world/TileMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// A map from rows of '#' (a solid tile) and '.' (empty).
void Fill(CTileMap& map, const std::vector<std::string>& rows)
{
    TileDefinition full;
    std::fill(std::begin(full.m_mask), std::end(full.m_mask), uint8_t{1});
    map.m_definitions.push_back(std::move(full));
    map.Resize(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            map.m_map[r * rows[0].size() + c] = rows[r][c] == '#' ? 0 : CTileMap::EmptyCell;
    map.BuildSolidGrid();
}

// Centre of a tile in pixels.
float Centre(int32_t cell)
{
    return static_cast<float>(cell * 64 + 32);
}
} // namespace

TEST(LevelCheckerWays, ABodyPassesWhereItFitsAndNowhereElse)
{
    // In "narrow", room A (columns 1-2) and room B (column 7) are joined by
    // a corridor on row 3, one tile high, with a shaft one tile wide rising
    // from it (column 4).
    const std::vector<std::string> narrow = {
        "#########",
        "#..#.####",
        "#..#.####",
        "#.......#",
        "#..#.##.#",
        "#########",
    };
    const std::vector<std::string> wallOff = {
        "#########",
        "#..#..#.#",
        "#..#..#.#",
        "#..#..#.#",
        "#########",
    };
    const std::vector<std::string> pillar = {
        "##########",
        "#........#",
        "#........#",
        "#...##...#",
        "#...##...#",
        "##########",
    };
    struct Case
    {
        const char* what;
        const std::vector<std::string>* rows;
        float fromX, fromY, toX, toY;
        bool ship, tow;
    } cases[] = {
        // 64 px high: the 48 px box of either body passes a corridor.
        {"along the corridor", &narrow, Centre(1), Centre(3), Centre(7), Centre(3), true, true},
        // 64 px wide: only the ship, not the 80 px wide tow, goes up it.
        {"up a one-tile shaft", &narrow, Centre(4), Centre(3), Centre(4), Centre(1), true, false},
        {"through a wall", &wallOff, Centre(1), Centre(2), Centre(7), Centre(2), false, false},
        {"over a pillar", &pillar, Centre(1), Centre(4), Centre(8), Centre(4), true, true},
        {"already there", &wallOff, Centre(7), Centre(2), Centre(7), Centre(3), true, false},
    };
    for (const Case& c : cases)
    {
        CTileMap map;
        Fill(map, *c.rows);
        EXPECT_EQ(CLevelChecker::WayOpen(map, c.fromX, c.fromY, c.toX, c.toY, CLevelChecker::ShipWidth,
                                         CLevelChecker::ShipHeight),
                  c.ship)
            << c.what << ", the ship";
        EXPECT_EQ(CLevelChecker::WayOpen(map, c.fromX, c.fromY, c.toX, c.toY, CLevelChecker::TowWidth,
                                         CLevelChecker::TowHeight),
                  c.tow)
            << c.what << ", towing";
    }
}

TEST(LevelCheckerWays, ASlopedTilesSolidHalfCounts)
{
    // The tile right of the start is solid in its upper half only (the mask
    // is column by column: byte (x / 2) * 32 + y / 2), so the ship passes
    // below it and not above.
    CTileMap map;
    Fill(map, {"#####", "#...#", "#####"});
    TileDefinition upper;
    for (int column = 0; column < 32; ++column)
        for (int row = 0; row < 16; ++row)
            upper.m_mask[static_cast<size_t>(column * 32 + row)] = 1;
    map.m_definitions.push_back(std::move(upper));
    map.m_map[1 * 5 + 2] = 1;
    map.BuildSolidGrid();
    // Half a tile (32 px) is too low for the ship's 48 px box.
    EXPECT_FALSE(CLevelChecker::WayOpen(map, Centre(1), Centre(1), Centre(3), Centre(1), 48, 48));
    EXPECT_TRUE(CLevelChecker::WayOpen(map, Centre(1), Centre(1), Centre(3), Centre(1), 16, 16));
}

namespace
{
ToolRun CheckLevels(const std::string& arguments)
{
    return RunTool("check_level", arguments);
}

// Two rooms joined along the floor, the hole's room walled off in
// "walled"; the objects' lines replace OBJECTS.
const std::string RoomsSource = "theme egyptian\n"
                                "tile W Wall mask=solid\n"
                                "map\n"
                                "WWWWWWWWWW\n"
                                "W...W....W\n"
                                "W...W....W\n"
                                "W........W\n"
                                "WWWWWWWWWW\n"
                                "end\n";

class CheckLevel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.File("Data/Levels"));
        CSpritePackWriter writer;
        writer.Add(OneFrameSprite("Wall", PackPicture(64, 64, 0xFF808080u)));
        ASSERT_TRUE(writer.Write(folder.File("Data/2DArt.kvt")));
    }

    std::string Write(const std::string& name, const std::string& source)
    {
        CLevelSourceReader reader(nullptr);
        LevelFileContents level;
        EXPECT_TRUE(reader.Read(source, name, level)) << reader.Error();
        const std::string path = folder.File("Data/Levels/" + name + ".KVL");
        EXPECT_TRUE(CLevelWriter::Write(path, level));
        return path;
    }

    TempFolder folder;
};
} // namespace

TEST_F(CheckLevel, NamesWhatKeepsALevelFromBeingWon)
{
    const std::string ship = "object PlayerShip x=96 y=160\n";
    const std::string hatch = "object VortexHatch x=160 y=200\n";
    const std::string hole = "object VortexHole x=480 y=200\n";
    std::string walled = RoomsSource;
    walled.replace(walled.find("W........W"), 10, "W...W....W");
    struct Case
    {
        const char* name;
        std::string source;
        const char* expected;
    } cases[] = {
        {"Good", RoomsSource + ship + hatch + hole, "finishable"},
        {"NoHatch", RoomsSource + ship + hole, "no vortex hatch"},
        {"NoShip", RoomsSource + hatch + hole, "no ship start"},
        {"NoHole", RoomsSource + ship + hatch, "no vortex hole"},
        {"Walled", walled + ship + hatch + hole, "no way wide enough to tow the hatch to a vortex hole"},
        {"InWall", RoomsSource + "object PlayerShip x=20 y=20\n" + hatch + hole, "the ship starts inside a wall"},
        {"ShipAway", walled + "object PlayerShip x=480 y=160\n" + hatch + hole,
         "no open way from the ship's start to the hatch"},
        {"Outside", RoomsSource + ship + hatch + hole + "object VortexHole x=900 y=100\n", "lies outside the map"},
    };
    for (const Case& c : cases)
    {
        const ToolRun run = CheckLevels(Write(c.name, c.source));
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.name << ":\n" << run.output;
        EXPECT_EQ(run.status, std::string(c.expected) == "finishable" ? 0 : 1) << c.name << ":\n" << run.output;
    }
}

TEST_F(CheckLevel, ALevelTheReaderRefusesFails)
{
    const std::string path = folder.File("Data/Levels/Broken.KVL");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a level", file);
    std::fclose(file);
    const ToolRun run = CheckLevels(path);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("the game's reader refuses it"), std::string::npos) << run.output;
}

TEST(CheckDemoLevels, EveryDemoLevelCanBeWon)
{
    const char* build = std::getenv("CRESTWING_BUILD_DIR");
    const std::filesystem::path levels = std::filesystem::path(build && *build ? build : "..") / "game/Data/Levels";
    std::string arguments;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(levels))
        if (entry.path().extension() == ".KVL")
        {
            arguments += " " + entry.path().string();
            ++count;
        }
    ASSERT_EQ(count, 23);
    const ToolRun run = CheckLevels(arguments);
    EXPECT_EQ(run.status, 0) << run.output;
}
