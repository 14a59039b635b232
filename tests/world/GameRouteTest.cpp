// From the main menu into the first level on the world fixture, as a
// player's keys take the game there, and the level file's own failures on
// the way.

#include "engine/app/GameException.h"
#include "engine/input/InputLayer.h"
#include "tests/support/lib/WorldFixture.h"
#include "world/Level.h"

#include <gtest/gtest.h>

namespace
{
constexpr int Escape = 1;
constexpr int Enter = 28;

const char* const FirstLevel = "theme underground\ntile B Un_TileBlock\ncamera 64 0\nmap\n"
                               "BBBBBBBBBBBBBB\nB............B\nB............B\nB............B\nB............B\n"
                               "B............B\nB............B\nB............B\nB............B\nBBBBBBBBBBBBBB\nend\n";
} // namespace

TEST(GameRoute, FromTheMainMenuIntoTheFirstLevel)
{
    WorldFixture world;
    world.WriteLevel("Level0", FirstLevel);
    world.App().SetState(0);
    world.Run(500);
    // Enter on New opens the difficulty; Enter there starts a new game,
    // whose intro Escape ends on the world map.  Each press is let go
    // before the next: a key held through a change of state acts on one
    // screen.
    world.Hold(Enter, 50);
    world.Run(500);
    EXPECT_EQ(world.App().m_gameState, GameState::MainMenu);
    world.Hold(Enter, 50);
    world.Run(500);
    EXPECT_TRUE(world.Output().Contains("Starting a new Game"));
    EXPECT_EQ(world.App().m_gameState, GameState::Intro);
    // A normal game at the first level, saves without limit.
    EXPECT_EQ(world.Game().m_playerSettings.m_difficulty, 1);
    EXPECT_EQ(world.Game().m_playerSettings.m_savesLeft, -1);
    world.Hold(Escape, 50);
    world.Run(1000);
    EXPECT_EQ(world.App().m_gameState, GameState::WorldMap);
    EXPECT_EQ(world.Game().m_playerSettings.m_levelIndex, 0);
    EXPECT_EQ(world.App().m_worldMapScreen.m_currentLevelIndex, 0);
    // The held key is polled, and seen down, at every step.
    world.Press(Enter);
    world.Step();
    EXPECT_TRUE(world.App().m_pInput->m_keyboard.m_keyState[Enter] & 0x80);
    // The world map's Continue loads the level and starts it.
    EXPECT_EQ(world.App().m_gameState, GameState::InGame);
    EXPECT_TRUE(world.Output().Contains("Loading Level 1"));
    CLevel& level = world.Level();
    EXPECT_EQ(level.m_theme, 2);
    EXPECT_EQ(level.m_tileMap.m_width, 14);
    EXPECT_STREQ(level.m_musicName.CStr(), "Crestwing UGTheme.ogg");
    world.Release(Enter);
    world.Step(3);
    EXPECT_FALSE(world.App().m_pInput->m_keyboard.m_keyState[Enter] & 0x80);
    // The press's poll started the level, and the pass went on to update it.
    EXPECT_EQ(level.m_playTime, 40.0f);
    EXPECT_EQ(level.m_tileMap.m_cameraX, 64);
}

TEST(GameRoute, ALevelFileThatCannotBeOpenedOrReadIsFatal)
{
    struct Case
    {
        bool write;
        int line;
    } cases[] = {{false, 56}, {true, 58}};
    for (const Case& c : cases)
    {
        WorldFixture world;
        if (c.write)
        {
            // A cell naming a tile that is not there.
            LevelFileContents contents = world.Contents(FirstLevel);
            contents.tiles[20] = 9;
            WriteWholeFile(world.Folder() + "/Data/Levels/Level0.KVL", CLevelWriter::Build(contents));
        }
        try
        {
            world.App().LoadLevel();
            ADD_FAILURE() << "no fatal error";
        }
        catch (const QRNGameException& error)
        {
            EXPECT_EQ(error.Description(), "Game was unable to load level!");
            EXPECT_EQ(error.SourceFile(), "GameManager");
            EXPECT_EQ(error.Line(), c.line);
        }
    }
}
