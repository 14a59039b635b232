// A level loaded by the game's own route (the application's LoadLevel) on
// the world fixture with a real loading thread: the loading screen's
// frames, its wait for a key on the first two levels, its log lines, the
// input it holds back, and the fatal ends of a level that can't be read.

#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/app/LoadingThread.h"
#include "engine/graphics/FullInfoFont.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/input/InputLayer.h"
#include "platform/Clock.h"
#include "tests/support/lib/WorldFixture.h"
#include "world/GameManager.h"
#include "world/PlayerShip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int SpaceKey = 57;

// What each pass of the loading loop drew and did, seen from its 25 ms
// sleep on the main thread (the other sleeps there, waits for an upload,
// come before a pass draws anything).  The action runs there too, given
// the number of the passes before that have drawn the text: the loop has
// seen the worker finished.
struct LoadingProbe
{
    struct Pass
    {
        uint8_t keyEvents = 1;
        int pictureDraws = 0;
        float pictureY = -1.0f;
        int indicatorDraws = 0;
        float indicatorAngle = 0.0f;
        uint32_t textColour = 0; // 0: no text
    };
    std::vector<Pass> passes;
    int textPasses = 0;
    std::function<void(int textPasses)> action;
    WorldFixture* world = nullptr;
    size_t drawsSeen = 0;
};
LoadingProbe* g_probe = nullptr;

uint64_t Counter()
{
    return WorldFixture::Now();
}
uint64_t Frequency()
{
    return 1000000;
}
uint32_t Ticks()
{
    return static_cast<uint32_t>(WorldFixture::Now() / 1000);
}

void ProbeSleep(uint32_t)
{
    if (!g_probe || !IsMainThread())
        return;
    LoadingProbe& probe = *g_probe;
    CGameManager& game = probe.world->Game();
    if (!game.m_loading)
        return;
    const std::vector<RecordingGraphicsDevice::DrawCall>& draws = probe.world->Device()->m_draws;
    if (draws.size() == probe.drawsSeen)
        return;
    LoadingProbe::Pass pass;
    pass.keyEvents = g_pInputLayer->m_keyboard.m_sendEvents;
    const platform::Texture* picture = game.m_loadingPicture.m_pFirstFrame->m_pTexture;
    const platform::Texture* indicator = game.m_loadingIndicator.m_pFirstFrame->m_pTexture;
    const CSpriteFrame* font = g_fullInfoFont.m_sprite.m_pFirstFrame;
    for (size_t i = probe.drawsSeen; i < draws.size(); ++i)
    {
        const RecordingGraphicsDevice::DrawCall& draw = draws[i];
        if (draw.texture == picture)
        {
            ++pass.pictureDraws;
            pass.pictureY = draw.translation.y;
        }
        else if (draw.texture == indicator)
        {
            ++pass.indicatorDraws;
            pass.indicatorAngle = draw.angle;
        }
        else if (font && draw.texture == font->m_pTexture)
            pass.textColour = draw.colour;
    }
    probe.drawsSeen = draws.size();
    probe.passes.push_back(pass);
    if (pass.textColour != 0)
    {
        if (probe.action)
            probe.action(probe.textPasses);
        ++probe.textPasses;
    }
}

// The fixture's clock with the probe in its sleep (the loading loop's
// sleeps then take no time).
class LoadingScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        probe.world = &world;
        g_probe = &probe;
        platform::SetClockFunctions({&Counter, &Frequency, &Ticks, &ProbeSleep});
        for (const char* name : {"Level0", "Level1a", "Level1b"})
            world.WriteLevel(name, "tile B Eg_TileBlock\nmap\nBBB\nend\n");
    }
    void TearDown() override
    {
        g_probe = nullptr;
        CLoadingThread::Join();
    }

    // The level of the progress record, as the world map's Continue loads it.
    void Load(int32_t levelIndex)
    {
        world.Game().m_playerSettings.m_levelIndex = levelIndex;
        world.App().LoadLevel();
    }

    WorldFixture world;
    LoadingProbe probe;
};

TEST_F(LoadingScreen, TheFirstLevelsWaitForAKeyOrTheLeftButtonLaterOnesDoNot)
{
    struct Case
    {
        const char* name;
        int32_t levelIndex;
        std::function<void(WorldFixture&)> input; // at the fifth pass with the text
        int textPasses;
    };
    const Case cases[] = {
        {"a key", 0, [](WorldFixture& w) { w.Press(SpaceKey); }, 5},
        {"the left button", 1, [](WorldFixture& w) { w.PressButton(0); }, 5},
        {"the quit flag", 0, [](WorldFixture& w) { w.App().m_quitFlag = 1; }, 5},
        {"no wait from index 2", 2, [](WorldFixture&) {}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        probe = LoadingProbe();
        probe.world = &world;
        world.Device()->m_draws.clear();
        world.Release(SpaceKey);
        world.ReleaseButton(0);
        world.App().m_quitFlag = 0;
        probe.action = [&](int textPasses) {
            // The right and middle buttons end nothing.
            if (textPasses == 1)
                world.PressButton(1);
            if (textPasses == 2)
                world.PressButton(2);
            if (textPasses == 4)
                c.input(world);
        };
        Load(c.levelIndex);
        world.ReleaseButton(1);
        world.ReleaseButton(2);
        EXPECT_EQ(probe.textPasses, c.textPasses);
        EXPECT_EQ(world.App().m_gameState, GameState::InGame);
        ASSERT_FALSE(probe.passes.empty());
        EXPECT_EQ(probe.passes.back().pictureY, c.levelIndex < 2 ? 0.0f : 240.0f);
    }
}

TEST_F(LoadingScreen, TheIndicatorTurnsThenTheTextBlinks)
{
    probe.action = [&](int textPasses) {
        if (textPasses == 3)
            world.Press(SpaceKey);
    };
    Load(0);
    float turn = 0.0f;
    bool textSeen = false;
    for (const LoadingProbe::Pass& pass : probe.passes)
    {
        EXPECT_EQ(pass.pictureDraws, 1);
        EXPECT_EQ(pass.keyEvents, 0) << "no key events while loading";
        if (pass.indicatorDraws == 1)
        {
            ASSERT_FALSE(textSeen) << "the indicator after the text";
            turn = turn + 0.25f;
            EXPECT_FLOAT_EQ(pass.indicatorAngle, turn);
            EXPECT_EQ(pass.textColour, 0u);
        }
        else
        {
            textSeen = true;
            turn = turn + 0.025f;
            const uint32_t alpha = static_cast<uint32_t>(std::fabs(std::cos(turn)) * 255.0f);
            EXPECT_EQ(pass.textColour, alpha << 24 | 0xFFFFFFu);
        }
    }
    EXPECT_TRUE(textSeen);
    EXPECT_EQ(g_pInputLayer->m_keyboard.m_sendEvents, 1) << "key events are on again";
}

TEST_F(LoadingScreen, TheLogFramesTheWorkerAndBothLoadingSpritesAreReleased)
{
    Load(2);
    const std::string text = world.Output().Text();
    // In this order; found one after the other, as a pattern over the
    // whole log would recurse as deep as the log is long.
    size_t at = 0;
    std::string ids[2];
    for (const char* line : {"Loading Level 3\r\n", "Launching Loading Thread\n", "Loading Thread Started(",
                             "Loading Thread Finished(", "Loading Loop Broke\n"})
    {
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in order in\n" << text;
        at += std::strlen(line);
        if (line[std::strlen(line) - 1] == '(')
        {
            const size_t end = text.find(")\n", at);
            ASSERT_NE(end, std::string::npos) << line;
            ids[ids[0].empty() ? 0 : 1] = text.substr(at, end - at);
        }
    }
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_NE(ids[0], "");
    EXPECT_EQ(ids[0].find_first_not_of("0123456789"), std::string::npos) << ids[0];
    EXPECT_NE(ids[0], std::to_string(::gettid()));
    const size_t broke = text.find("Loading Loop Broke\n");
    EXPECT_NE(text.find("CKVSprite:: Released KVSprite 'LoadingSplash'", broke), std::string::npos);
    EXPECT_NE(text.find("CKVSprite:: Released KVSprite 'LoadingCD'", broke), std::string::npos);
    EXPECT_EQ(world.Game().m_loadingPicture.m_pFirstFrame, nullptr);
    EXPECT_EQ(world.Game().m_loadingIndicator.m_pFirstFrame, nullptr);
    // What the worker loaded is there.
    EXPECT_EQ(world.Level().m_tileMap.m_width, 3);
    EXPECT_EQ(world.Game().m_hud.m_pLevel, &world.Level());
    EXPECT_NE(g_fullInfoFont.m_sprite.m_pFirstFrame, nullptr);
    EXPECT_EQ(g_pGraphicsLayer->m_pCurrentFont, &world.Game().m_font);
}

TEST_F(LoadingScreen, InputInPlayWaitsForTheLoadToEnd)
{
    // The load dialog loads a saved level in play (state 3): the buttons
    // and the mouse must not reach the HUD or the ship the worker builds.
    world.WriteLevel("Level2", "object 0 x=300 y=300\n");
    ASSERT_TRUE(world.Load(""));
    world.Start();
    world.Step();
    world.Game().m_playerSettings.m_levelIndex = 3;
    probe.action = [&](int) {};
    world.PressButton(1);
    world.MoveMouse(5, 5);
    world.Game().LoadLevel("Data\\Levels\\Level2.KVL");
    auto* ship = dynamic_cast<CPlayerShip*>(world.Level().m_pPlayer);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->m_thrustSpeed, 0.0f);
    world.Game().StartLevel();
    world.Step();
    EXPECT_LT(ship->m_thrustSpeed, 0.0f) << "in play the held button thrusts backward";
}

TEST(LevelLoad, ALevelThatCannotBeReadIsFatal)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes; // empty: no file
        int line;
    };
    const Case cases[] = {
        {"a missing file", {}, 56},
        {"a damaged file", {5, 0, 0, 0, 0, 0}, 58},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WorldFixture fresh;
        const std::string path = fresh.Folder() + "/Data/Levels/Level0.KVL";
        if (!c.bytes.empty())
        {
            ASSERT_TRUE(WriteWholeFile(path, std::vector<unsigned char>(c.bytes.begin(), c.bytes.end())));
        }
        try
        {
            fresh.Game().m_playerSettings.m_levelIndex = 0;
            fresh.App().LoadLevel();
            ADD_FAILURE() << "the load went on";
        }
        catch (const QRNGameException& error)
        {
            EXPECT_EQ(error.SourceFile(), "GameManager");
            EXPECT_EQ(error.Line(), c.line);
            EXPECT_EQ(error.Description(), "Game was unable to load level!");
        }
        ClearPendingFatal();
    }
}
} // namespace
