// The effects' blends on the real device of an offscreen window: an
// explosion only adds light to what lies under it, a smoke puff of the
// splinter effect lightens black.

#include "tests/support/lib/WorldFixture.h"
#include "units/SplinterEffect.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
uint32_t Channel(uint32_t pixel, int shift)
{
    return pixel >> shift & 0xFFu;
}

// The level running after its first update (which clamps the camera), the
// fade over; the world point the view shows at (400, 300).
void StartRunning(WorldFixture& world, float& x, float& y)
{
    world.Start();
    world.EndFade();
    world.Step();
    x = static_cast<float>(world.Level().m_tileMap.m_cameraX + 400);
    y = static_cast<float>(world.Level().m_tileMap.m_cameraY + 300);
}

TEST(EffectsOnDevice, AnExplosionBrightensThePictureAndNeverDarkensIt)
{
    WorldFixture world(WorldFixture::Options{.gl = true});
    ASSERT_TRUE(world.Load("picture Eg_Background\n"));
    float x = 0.0f;
    float y = 0.0f;
    StartRunning(world, x, y);
    const std::vector<uint32_t> before = world.Picture();
    for (int32_t typeId : {52, 53, 54})
        ASSERT_NE(world.Level().Spawn(typeId, x, y), nullptr);
    world.Step(10); // into the animations
    const std::vector<uint32_t> after = world.Picture();
    ASSERT_EQ(before.size(), after.size());
    ASSERT_EQ(before.size(), 800u * 600u);
    int brighter = 0;
    int darker = 0;
    for (size_t i = 0; i < before.size(); ++i)
        for (int shift : {16, 8, 0})
        {
            brighter += Channel(after[i], shift) > Channel(before[i], shift);
            darker += Channel(after[i], shift) < Channel(before[i], shift);
        }
    EXPECT_GT(brighter, 1000);
    EXPECT_EQ(darker, 0);
}

TEST(EffectsOnDevice, ASmokePuffLightensABlackBackground)
{
    WorldFixture world(WorldFixture::Options{.gl = true});
    ASSERT_TRUE(world.Load(""));
    CSplinterEffect effect;
    effect.m_pLevel = &world.Level();
    ScriptedObject::Spec spec;
    spec.list = 2;
    ScriptedObject* holder = world.Place(spec, 0.0f, 0.0f);
    holder->m_onRender = [&effect](ScriptedObject&) { effect.Render(); };
    float x = 0.0f;
    float y = 0.0f;
    StartRunning(world, x, y);
    const std::vector<uint32_t> black = world.Picture();
    effect.Start(static_cast<int32_t>(x), static_cast<int32_t>(y), 0);
    const std::vector<uint32_t> pixels = world.Picture();
    ASSERT_EQ(pixels.size(), 800u * 600u);
    uint32_t brightest = 0;
    int lit = 0;
    int litBefore = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        litBefore += (black[i] & 0xFFFFFFu) != 0;
        const uint32_t red = Channel(pixels[i], 16);
        brightest = red > brightest ? red : brightest;
        lit += red > 0;
    }
    EXPECT_EQ(litBefore, 0);
    EXPECT_GT(brightest, 0x40u);
    EXPECT_GT(lit, 50);
    // Only around the burst point.
    EXPECT_EQ(pixels[10 * 800 + 10] & 0xFFFFFFu, 0u);
}
} // namespace
