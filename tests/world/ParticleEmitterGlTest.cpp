// The emitter's blend kinds on the real device of an offscreen window: dark
// smoke darkens what lies under it, additive sparks brighten it.

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameRand.h"
#include "engine/app/GameSettings.h"
#include "engine/app/GameWindow.h"
#include "engine/graphics/GraphicsLayer.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tools/SpritePackWriter.h"
#include "world/Level.h"
#include "world/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t Black = 0xFF000000u;

class EmittersOnDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedDetail = ParticlesDetail;
        ParticlesDetail = 3;
        // Mid grey, its reference point in the middle.
        CSpritePackWriter writer;
        writer.Add(OneFrameSprite("smoke", PackPicture(16, 16, 0xFF808080u), -8, -8));
        const std::string path = folder.File("2DArt.kvt");
        ASSERT_TRUE(writer.Write(path));
        ASSERT_TRUE(manager.m_spritePack.Open(path.c_str(), "rb"));
        ASSERT_TRUE(window.Create("ParticleEmitterGlTest", 800, 600));
        layer = std::make_unique<CGraphicsLayer>(&window);
        layer->InitWindowed(800, 600);
        ASSERT_NE(layer->GetDevice(), nullptr);
        CParticleEmitter::LoadSprites();
        GameSeedRand(1);
    }
    void TearDown() override
    {
        CParticleEmitter::ReleaseResources();
        layer.reset();
        ParticlesDetail = m_savedDetail;
    }

    // One particle of size 1 at (400, 300), fresh (full brightness), drawn
    // over a picture of the background colour; the pixels read back.
    std::vector<uint32_t> DrawParticle(int32_t kind, uint32_t background)
    {
        CParticleEmitter emitter;
        emitter.m_pLevel = &level;
        emitter.Setup(1, 1000, 2.0f, kind, false, false);
        emitter.SetSizes(0.0f, 1.0f, 0.0f, 255);
        manager.m_frameTime = 0.0;
        emitter.Update(400.0f, 300.0f);
        layer->Clear(true, false, background, 1.0f);
        EXPECT_TRUE(layer->BeginScene());
        emitter.Render();
        layer->EndScene();
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(layer->GetDevice()->ReadBackBuffer(pixels));
        return pixels;
    }

    static uint32_t Red(const std::vector<uint32_t>& pixels, int x, int y)
    {
        return pixels[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)] >> 16 & 0xFF;
    }

    TempFolder folder;
    DebugOutputCapture output;
    CApplicationManager manager{true};
    CGameWindow window;
    std::unique_ptr<CGraphicsLayer> layer;
    CLevel level;
    int32_t m_savedDetail = 3;
};

TEST_F(EmittersOnDevice, DarkSmokeDarkensAWhitePictureAndAdditiveSparksBrightenABlackOne)
{
    // Kind 0: white x (1 - grey), about half.
    std::vector<uint32_t> pixels = DrawParticle(0, White);
    EXPECT_GE(Red(pixels, 400, 300), 0x70u);
    EXPECT_LE(Red(pixels, 400, 300), 0x90u);
    EXPECT_EQ(Red(pixels, 420, 300), 0xFFu);

    // Kind 2: grey x grey + black, about a quarter.
    pixels = DrawParticle(2, Black);
    EXPECT_GE(Red(pixels, 400, 300), 0x30u);
    EXPECT_LE(Red(pixels, 400, 300), 0x50u);
    EXPECT_EQ(Red(pixels, 420, 300), 0x00u);
}
} // namespace
