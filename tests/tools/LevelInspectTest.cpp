// level_inspect on files of the level writer: what the game's reader reads,
// listed, and what it refuses, with the reader's own message.

#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tests/support/lib/ToolRun.h"
#include "tools/LevelSourceReader.h"
#include "tools/LevelWriter.h"
#include "tools/SpritePackWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
// The arguments go over as one string, so a caller joins the path and the options itself; the
// result holds the exit status and the output text.
ToolRun Inspect(const std::string& arguments)
{
    return RunTool("level_inspect", arguments);
}

class LevelInspect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folders have to exist before the pack and the levels are written into them.
        std::filesystem::create_directories(folder.File("Data/Levels"));
        CSpritePackWriter writer;
        writer.Add(OneFrameSprite("Wall", PackPicture(64, 64, 0xFF808080u)));
        ASSERT_TRUE(writer.Write(folder.File("Data/2DArt.kvt")));
    }

    // Compiles without a sprite pack, so a tile in the source must give its mask. The version is
    // replaced after the reading, which lets a case store a number the game's reader refuses. Each
    // call writes over the same Test.KVL.
    std::string Write(const std::string& source, int version = 5)
    {
        CLevelSourceReader reader(nullptr);
        LevelFileContents level;
        EXPECT_TRUE(reader.Read(source, "test", level)) << reader.Error();
        level.version = version;
        const std::string path = folder.File("Data/Levels/Test.KVL");
        EXPECT_TRUE(CLevelWriter::Write(path, level));
        return path;
    }

    TempFolder folder;
};
} // namespace

TEST_F(LevelInspect, ListsTheLevelAsTheGamesReaderReadsIt)
{
    const std::string path = Write("theme space\npicture Sky\ncamera 3 4\ntile W Wall mask=solid\n"
                                   "map\nW.W\n.WW\nend\nfar\nW\nend\ntrailer playtime=2.5 score=8 enemies=1\n");
    // The pack of the Data folder the level lies in.
    ToolRun run = Inspect(path);
    EXPECT_EQ(run.status, 0) << run.output;
    // A cell is listed as two characters, the definition's index or two dots for an empty one, so
    // the row W.W becomes 00..00.
    for (const char* line : {": version 5, theme 1 (Space)\n", "tile definitions: 1\n",
                             "  00 'Wall' reserved 0, 1024 of 1024 mask cells solid, 1 frames\n",
                             "main layer: 3 x 2\n  00..00\n  ..0000\n", "camera 3 4\n", "far layer: 1 x 1\n  00\n",
                             "picture 'Sky'\n", "objects: 0\n",
                             "play time 2.5, level score 8, enemy total 1, reserved 0\n"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\nin\n" << run.output;
}

TEST_F(LevelInspect, AFileTheReaderRefusesEndsWithItsMessage)
{
    // The source reader has to accept all three, so that the refusal comes from the tool: without
    // a pack it can't know that Wallpaper has no picture, and it takes type id 9.
    struct Case
    {
        std::string source;
        int version;
        std::string message;
    } cases[] = {
        {"", 4, "CLevel::Load: Wrong File Version! (Level, line 685)"},
        {"tile W Wallpaper mask=solid\n", 5, "tile definition 0 ('Wallpaper') can't be read"},
        {"object 9\n", 5, "no object is made for type id 9"},
    };
    for (const Case& c : cases)
    {
        ToolRun run = Inspect(Write(c.source, c.version) + " --pack " + folder.File("Data/2DArt.kvt"));
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("level_inspect: the game's reader refuses"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    // A call without a level ends with 2, which keeps wrong usage apart from a refused file's 1.
    EXPECT_EQ(Inspect("").status, 2);
}
