// The game manager's frames: the level's end into the statistics or the
// ending, the game's end, and what its drawing shows on a real GL device
// (the pause shade, the clearing under a missing background picture, the
// slow motion of the A key).

#include "engine/graphics/FullInfoFont.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuDialog.h"
#include "tests/support/lib/WorldFixture.h"
#include "world/GameManager.h"
#include "world/PlayerShip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int AKey = 0x1E;

// A map of 13 x 10 empty cells: the camera stays at (0, 0).
std::string ScreenMap()
{
    std::string source = "tile B Eg_TileBlock\nmap\n";
    for (int row = 0; row < 10; ++row)
        source += std::string(13, '.') + "\n";
    return source + "end\n";
}

int32_t State(WorldFixture& world)
{
    return static_cast<int32_t>(world.App().m_gameState);
}

// A started level with the ship and two live enemies of a total of four.
void StartLevelWithEnemies(WorldFixture& world)
{
    ASSERT_TRUE(world.Load(""));
    auto* ship = static_cast<CPlayerShip*>(world.Place(0, 400.0f, 300.0f));
    world.Place(ScriptedObject::Spec(), 100.0f, 100.0f);
    world.Place(ScriptedObject::Spec(), 200.0f, 100.0f);
    world.Level().m_enemyTotal = 4;
    world.Start();
    ship->m_hitPoints = 180;
    ship->m_shield = 20;
    world.Level().m_levelScore = 300;
    world.Level().m_playTime = 120000.0f;
    world.EndFade();
    world.Step();
}

// The red channel of the picture's pixel.
int RedAt(const std::vector<uint32_t>& pixels, int x, int y)
{
    return static_cast<int>(pixels[static_cast<size_t>(y) * 800 + x] >> 16 & 0xFF);
}

// A started level on a GL window, its fade-in over, in which a scripted
// object draws a white frame of width x height at (x, y).
class WhiteBlock
{
public:
    WhiteBlock(int32_t width, int32_t height, float x, float y) : world({.gl = true})
    {
        EXPECT_TRUE(world.Load(ScreenMap()));
        block = world.Place(ScriptedObject::Spec(), x, y);
        white.CreateSolid(width, height, 0xFFFFFF);
        block->m_pFrame = &white;
        world.Start();
        world.EndFade();
    }

    WorldFixture world;
    CSpriteFrame white;
    ScriptedObject* block = nullptr;
};

std::vector<uint32_t> BackBuffer()
{
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(g_pGraphicsLayer->GetDevice()->ReadBackBuffer(pixels));
    pixels.resize(800 * 600);
    return pixels;
}
} // namespace

TEST(LevelEnd, AfterTheFadeTheLevelGoesToTheStatisticsOrTheEnding)
{
    struct Case
    {
        int32_t levelIndex;
        int32_t state;
        bool bonusAdded;
    };
    for (const Case c : {Case{21, 4, false}, Case{22, 7, true}})
    {
        SCOPED_TRACE(c.levelIndex);
        WorldFixture world;
        CGameManager& game = world.Game();
        game.m_playerSettings.m_levelIndex = c.levelIndex;
        game.m_playerSettings.m_totalScore = 1000;
        StartLevelWithEnemies(world);
        const int32_t bonus = game.ComputeLevelBonus();
        ASSERT_NE(bonus, 0);

        world.Level().Finish();
        world.Step(3);
        EXPECT_EQ(State(world), 3) << "the fade is not over";
        world.EndFade();
        world.Step();
        EXPECT_EQ(State(world), c.state);
        EXPECT_EQ(game.m_playerSettings.m_totalScore, c.bonusAdded ? 1000 + bonus : 1000);
        EXPECT_EQ(game.m_playerSettings.m_hull, 180) << "the ship's state is stored";
        EXPECT_EQ(game.m_playerSettings.m_shield, 20);
        EXPECT_EQ(world.Level().CountObjects(0), 0) << "the level is cleared";
        EXPECT_EQ(g_fullInfoFont.m_sprite.m_pFirstFrame, nullptr) << "the HUD's fonts are released";
        // Banked after the level is cleared (the statistics' Next Level), the
        // bonus still counts the enemies that were alive at the end.
        EXPECT_EQ(game.ComputeLevelBonus(), bonus);
    }
}

TEST(LevelEnd, TheScreenIsBlackAndTheGammaSetAgain)
{
    WhiteBlock shown(800, 600, 0.0f, 0.0f);
    WorldFixture& world = shown.world;
    world.App().m_settings.m_gamma = 128;
    g_pGraphicsLayer->SetGamma(90);
    world.Step();
    EXPECT_EQ(RedAt(BackBuffer(), 400, 300), 255);

    world.Level().Finish();
    world.EndFade();
    world.Step();
    ASSERT_EQ(State(world), 4);
    EXPECT_EQ(RedAt(BackBuffer(), 400, 300), 0);
    EXPECT_EQ(g_pGraphicsLayer->m_gamma, 128);
    std::vector<uint32_t> presented;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(g_pGraphicsLayer->GetDevice()->ReadPresentedPicture(presented, width, height));
    EXPECT_EQ(presented[static_cast<size_t>(height / 2) * width + width / 2] & 0xFFFFFF, 0u);
}

TEST(LevelEnd, ALastDeathInTheFinishingFadeKeepsTheGameOverQuestion)
{
    WorldFixture world;
    ASSERT_TRUE(world.Load(""));
    ScriptedObject* dying = world.Place(ScriptedObject::Spec(), 0.0f, 0.0f);
    world.Start();
    world.EndFade();
    world.Step();
    world.Level().Finish();
    world.EndFade();
    // As a ship without lives does once the fade is over: inside the
    // level's update.
    dying->m_onUpdate = [&](ScriptedObject&) { world.App().SendGameEvent(2, 0, 0); };
    world.Step();
    EXPECT_EQ(State(world), 3);
    EXPECT_EQ(world.Game().m_menuState, 1);
    EXPECT_EQ(world.Game().m_menuHolder.m_promptContext, 10);
}

TEST(GameEnd, TheGameOverRequestAndTheMenusLeaveEndTheGame)
{
    for (bool byRequest : {true, false})
    {
        SCOPED_TRACE(byRequest ? "game over" : "the menu's leave");
        WorldFixture world;
        ASSERT_TRUE(world.Load(""));
        world.Game().m_playerSettings.m_totalScore = 700;
        world.Game().m_playerSettings.m_levelIndex = 5;
        world.Start();
        world.Step();
        if (byRequest)
            world.App().RequestGameOver();
        else
        {
            world.Game().m_menuHolder.Open();
            world.Game().m_menuState = 1;
            world.Game().m_menuHolder.m_result = 1;
        }
        world.Step();
        EXPECT_EQ(State(world), 0);
        EXPECT_EQ(world.Game().m_playerSettings.m_totalScore, 0) << "the settings are back to their defaults";
        EXPECT_EQ(world.Game().m_playerSettings.m_levelIndex, 0);
        EXPECT_EQ(world.Game().m_inputLatch, 0);
    }
}

TEST(GameEnd, AQualifyingScoreGoesToTheNameEntry)
{
    // The lowest of the default table is 1000; after 24 minutes with nothing
    // killed and no level score the bonus is 0.
    for (int32_t total : {1000, 1001})
    {
        SCOPED_TRACE(total);
        WorldFixture world;
        ASSERT_TRUE(world.Load(""));
        world.Start();
        world.Level().m_playTime = 1440000.0f;
        world.Game().m_playerSettings.m_totalScore = total;
        ASSERT_EQ(world.Game().ComputeLevelBonus(), 0);
        world.App().RequestGameOver();
        world.Step();
        CMainMenu& mainMenu = world.App().m_menuScreen.m_mainMenu;
        if (total == 1001)
        {
            EXPECT_EQ(mainMenu.m_highScores.m_pendingScore, 1001);
            EXPECT_EQ(CMenuDialog::s_pCurrentDialog, &mainMenu.m_highScores.m_namePrompt);
        }
        else
            EXPECT_EQ(CMenuDialog::s_pCurrentDialog, &mainMenu);
    }
}

TEST(Drawing, ThePauseShadeLetsThePauseBrightnessThrough)
{
    WhiteBlock shown(800, 600, 0.0f, 0.0f);
    WorldFixture& world = shown.world;
    struct Case
    {
        float brightness;
        int shown; // 255 under black of alpha trunc((1 - brightness) * 255)
    };
    for (const Case c : {Case{0.5f, 255 - 127}, Case{0.8f, 255 - 50}, Case{1.0f, 255}})
    {
        SCOPED_TRACE(c.brightness);
        world.Level().SetPause(true, c.brightness);
        world.Step();
        EXPECT_EQ(RedAt(BackBuffer(), 400, 300), c.shown);
    }
    world.Level().SetPause(false, 0.5f);
    world.Step();
    EXPECT_EQ(RedAt(BackBuffer(), 400, 300), 255);
}

TEST(Drawing, WithoutABackgroundPictureTheScreenIsClearedEvenWithTheOptionOn)
{
    WhiteBlock shown(64, 64, 100.0f, 100.0f);
    WorldFixture& world = shown.world;
    ASSERT_TRUE(BackgroundOn);
    world.Step();
    EXPECT_EQ(RedAt(BackBuffer(), 110, 110), 255);
    shown.block->m_x = 500.0f;
    world.Step();
    std::vector<uint32_t> pixels = BackBuffer();
    EXPECT_EQ(RedAt(pixels, 510, 110), 255);
    EXPECT_EQ(RedAt(pixels, 110, 110), 0) << "no trace of the last frame";
}

TEST(Drawing, HoldingAWaitsThirtyFiveMillisecondsAFrame)
{
    WorldFixture world({.gl = true});
    ASSERT_TRUE(world.Load(ScreenMap()));
    world.Start();
    world.Step();
    world.Press(AKey);
    world.Step(2);
    EXPECT_DOUBLE_EQ(world.App().m_frameTime, 45.0);
    world.Release(AKey);
    world.Step(2);
    EXPECT_DOUBLE_EQ(world.App().m_frameTime, 10.0);
}
