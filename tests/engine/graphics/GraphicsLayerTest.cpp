// The graphics layer on the real device of a real (offscreen) window: the
// gamma ramp and its effect on the shown picture, the fade, the lost-device
// path with its traces, the presentation interval rules, the video-memory
// counters and the fatal texts without a font.

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/app/GameWindow.h"
#include "engine/graphics/GraphicsLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Global because the debug output hook is a plain function with no context argument. The fixture
// clears it before each test, and some tests clear it again midway, so that a search finds only
// text traced since then.
std::string g_output;
void Capture(const char* text)
{
    g_output += text;
}

// One entry of the ramp: with this gamma, ramp[index] must equal value. The rows for gamma 128 run
// almost straight, from 128 at index 0 through 32960 at 128 to 65535 at 255, while gamma 255 lifts
// even index 0 to 62419.
struct RampCase
{
    int gamma;
    int index;
    uint16_t value;
};

class GammaRamp : public ::testing::TestWithParam<RampCase>
{
};

TEST_P(GammaRamp, HasTheWorkedFigures)
{
    uint16_t ramp[256];
    CGraphicsLayer::ComputeGammaRamp(GetParam().gamma, ramp);
    EXPECT_EQ(ramp[GetParam().index], GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Figures, GammaRamp,
                         ::testing::Values(RampCase{128, 0, 128}, RampCase{128, 1, 385}, RampCase{128, 128, 32960},
                                           RampCase{128, 255, 65535}, RampCase{255, 0, 62419},
                                           RampCase{255, 1, 62957}, RampCase{255, 128, 65184}, RampCase{0, 0, 0},
                                           RampCase{0, 1, 2}, RampCase{0, 128, 16577}));

// The fade's arithmetic alone: no device needed.
TEST(Fade, AlphasOfFiveHundredMillisecondsOverHundredMillisecondFrames)
{
    CGraphicsLayer layer(nullptr);
    layer.StartFade(0, 500.0f, 0xFF000000u);
    std::vector<int> out;
    // The call that returns the last alpha also clears m_fadeActive, so the loop collects the
    // final 255 and then stops. Each 100 ms is a fifth of the 500, hence 255 x 0.2 = 51 for the
    // first frame.
    while (layer.m_fadeActive)
        out.push_back(layer.AdvanceFade(100.0f));
    EXPECT_EQ(out, (std::vector<int>{51, 102, 153, 204, 255}));
    EXPECT_EQ(layer.AdvanceFade(100.0f), -1) << "an ended fade draws nothing";

    // Kind 1 runs the other way, from opaque to clear: after the first 100 ms the alpha is 255 x
    // 0.8 = 204.
    layer.StartFade(1, 500.0f, 0xFF000000u);
    std::vector<int> in;
    while (layer.m_fadeActive)
        in.push_back(layer.AdvanceFade(100.0f));
    // 255 x (1 - p) in single precision, truncated: 1 - 0.6f is just under
    // 0.4.
    EXPECT_EQ(in, (std::vector<int>{204, 153, 101, 50, 0}));

    layer.StartFade(0, 500.0f, 0xFF000000u);
    EXPECT_EQ(layer.AdvanceFade(0.0f), 0) << "no time, no progress";
    EXPECT_EQ(layer.AdvanceFade(0.0f), 0);
    EXPECT_EQ(layer.m_fadeActive, 1);

    // The fade begun above is still active, so this also checks that StartFade replaces a running
    // fade. With length 0 and time 0 the quotient of the two has no value, yet the answer must be
    // the end alpha.
    layer.StartFade(0, 0.0f, 0xFF000000u);
    EXPECT_EQ(layer.AdvanceFade(0.0f), 255) << "a fade of no length is at its end at once";
    EXPECT_EQ(layer.m_fadeActive, 0);
    // The end alpha of this kind is 0, which is a real result and must not be confused with the -1
    // of an ended fade.
    layer.StartFade(1, 0.0f, 0xFF000000u);
    EXPECT_EQ(layer.AdvanceFade(16.0f), 0);
}

class GraphicsLayerOnDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook goes in before the layer exists, so that the lines traced during creation are
        // caught too.
        g_output.clear();
        SetDebugOutputHook(Capture);
        // A failed ASSERT here makes GoogleTest skip the test body but still run TearDown, where
        // m_layer may be null.
        ASSERT_TRUE(m_window.Create("GraphicsLayerTest", 800, 600));
        m_layer = std::make_unique<CGraphicsLayer>(&m_window);
        m_layer->InitWindowed(800, 600);
        ASSERT_NE(m_layer->GetDevice(), nullptr);
    }
    void TearDown() override
    {
        // The layer goes first, so anything it traces while being destroyed still reaches Capture.
        m_layer.reset();
        SetDebugOutputHook(nullptr);
    }

    // Reads the back buffer row by row, 800 pixels a row, as 0xAARRGGBB; pixel (x, y) is at y *
    // 800 + x. The check is an EXPECT because ASSERT needs a function that returns void.
    std::vector<uint32_t> Picture()
    {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(m_layer->GetDevice()->ReadBackBuffer(pixels));
        return pixels;
    }

    // Declared before m_layer, which holds a pointer to it, so that the window is destroyed after
    // the layer.
    CGameWindow m_window;
    std::unique_ptr<CGraphicsLayer> m_layer;
};

TEST_F(GraphicsLayerOnDevice, CreationAndReleaseCountTheBackBufferTwiceAndLogTheirLines)
{
    EXPECT_NE(g_output.find("CGraphicsLayer:: Initializing Windowed Mode\nCGraphicsLayer:: Device Created!\n"),
              std::string::npos);
    EXPECT_NE(g_output.find("CGraphicsLayer::InitWindowed Done!\n"), std::string::npos);
    EXPECT_EQ(g_pGraphicsLayer, m_layer.get());
    // 800 x 600 x 4 twice, and the fade frame's one texel.
    EXPECT_EQ(TrackedVideoMemory, 2 * 1920000 + 4);
    EXPECT_EQ(PeakVideoMemory, 2 * 1920000 + 4);
    EXPECT_EQ(m_layer->m_textureBitDepth, 32);
    // Release gives up the device and its memory but keeps the object: the current count falls to
    // 0, the peak stays at 3840004, and g_pGraphicsLayer is cleared only when the layer itself is
    // destroyed.
    m_layer->Release();
    EXPECT_EQ(TrackedVideoMemory, 0);
    EXPECT_EQ(PeakVideoMemory, 2 * 1920000 + 4);
    EXPECT_EQ(m_layer->GetDevice(), nullptr);
    EXPECT_NE(g_output.find("[CGraphicsLayer] GraphicsLayer Destroyed!\r\n"), std::string::npos);
    m_layer.reset();
    EXPECT_EQ(g_pGraphicsLayer, nullptr);
}

TEST_F(GraphicsLayerOnDevice, ClearFillsThePictureAndSystemTextDrawsInItsColour)
{
    m_layer->Clear(true, false, 0xFF336699u, 1.0f);
    // Passes white with the colour flag off; the background must keep 0xFF336699, which the pixel
    // checks below would otherwise show.
    m_layer->Clear(false, true, 0xFFFFFFFFu, 1.0f);
    ASSERT_TRUE(m_layer->BeginScene());
    EXPECT_EQ(m_layer->m_inScene.load(), 1);
    m_layer->DrawSystemText(0, 0, 0xFF00FF00u, " 60 F/s");
    m_layer->EndScene();
    EXPECT_EQ(m_layer->m_inScene.load(), 0);
    std::vector<uint32_t> pixels = Picture();
    EXPECT_EQ(pixels[300 * 800 + 400], 0xFF336699u);
    // Seven characters over 42 columns are six pixels each. Counting green pixels proves that text
    // was drawn without fixing the shape of the glyphs, and the pixel at row 20 proves that
    // nothing spilled below.
    int green = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 42; ++x)
            green += pixels[size_t(y) * 800 + x] == 0xFF00FF00u;
    EXPECT_GT(green, 20);
    EXPECT_EQ(pixels[20 * 800 + 10], 0xFF336699u);
}

TEST_F(GraphicsLayerOnDevice, GammaChangesTheShownPictureNotTheBackBuffer)
{
    m_layer->SetGamma(255);
    EXPECT_EQ(m_layer->m_gamma, 255);
    EXPECT_EQ(m_layer->m_gammaRamp[0], 62419);
    // Red is 0 and blue 0x80, so two ramp entries are checked with one colour. Red 0 must be shown
    // as 62419 / 257, rounded to 243.
    m_layer->Clear(true, false, 0xFF000080u, 1.0f);
    std::vector<uint32_t> shown;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(m_layer->GetDevice()->ReadPresentedPicture(shown, width, height));
    // The presented picture reports its own size, so its centre is worked out from that and not
    // from 800 x 600.
    uint32_t pixel = shown[size_t(height / 2) * width + width / 2];
    auto through = [&](int value) { return static_cast<int>(std::lround(m_layer->m_gammaRamp[value] * 255.0 / 65535.0)); };
    EXPECT_EQ(static_cast<int>((pixel >> 16) & 0xFF), through(0));
    EXPECT_EQ(static_cast<int>(pixel & 0xFF), through(0x80));
    EXPECT_EQ(through(0), 243);
    EXPECT_EQ(Picture()[300 * 800 + 400], 0xFF000080u);

    // Nothing is drawn again: the same back buffer is shown through the new ramp. Entry 0 is 128,
    // and 128 / 257 rounds to 0; entry 128 is 32960, which rounds to 128.
    m_layer->SetGamma(128);
    ASSERT_TRUE(m_layer->GetDevice()->ReadPresentedPicture(shown, width, height));
    EXPECT_EQ(shown[size_t(height / 2) * width + width / 2], 0xFF000080u) << "gamma 128 is linear";
}

TEST_F(GraphicsLayerOnDevice, EndSceneDrawsTheFadeOverThePictureWithTheFrameTime)
{
    // The manager is not handed to the layer; EndScene has to take the 100 ms step from its
    // m_frameTime.
    CApplicationManager manager(false);
    manager.m_frameTime = 100.0;
    m_layer->StartFade(0, 500.0f, 0xFF000000u);
    std::vector<int> shown;
    for (int frame = 0; frame < 6; ++frame)
    {
        // Each frame starts from white again, so the fade's blends do not add up from frame to
        // frame.
        m_layer->Clear(true, false, 0xFFFFFFFFu, 1.0f);
        ASSERT_TRUE(m_layer->BeginScene());
        m_layer->EndScene();
        shown.push_back(static_cast<int>(Picture()[300 * 800 + 400] & 0xFF));
    }
    // White under black of alpha 51, 102, ... 255, then no fade.
    std::vector<int> expected = {204, 153, 102, 51, 0, 255};
    // One step of tolerance leaves room for the rounding of the blend.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(shown[i], expected[i], 1) << "frame " << i;
}

TEST_F(GraphicsLayerOnDevice, ALostDeviceSkipsFramesUntilItIsReset)
{
    platform::GraphicsDevice* device = m_layer->GetDevice();
    // Sets up one check that still finds the device lost and one reset that fails, which gives the
    // sequence of BeginScene calls below. The loss is noticed first by Present, which sets m_lost.
    device->SimulateLoss(1, 1);
    g_output.clear();
    m_layer->Present();
    EXPECT_EQ(m_layer->m_lost, 1);
    EXPECT_NE(g_output.find("Flipping Failed!"), std::string::npos);

    // Still lost, ready but the reset fails, ready and reset: three frames
    // skipped, and never a scene open.
    g_output.clear();
    EXPECT_FALSE(m_layer->BeginScene());
    EXPECT_EQ(m_layer->m_inScene.load(), 0);
    EXPECT_NE(g_output.find("Device is Lost!"), std::string::npos);
    // While lost, the calls a skipped frame makes anyway change nothing.
    m_layer->Clear(true, false, 0xFFFFFFFFu, 1.0f);
    m_layer->DrawSystemText(0, 0, 0xFFFFFFFFu, "lost");
    m_layer->EndScene();
    m_layer->Present();
    // The white clear and the white text above left no trace: the buffer reads opaque black.
    EXPECT_EQ(Picture()[0], 0xFF000000u);
    g_output.clear();
    EXPECT_FALSE(m_layer->BeginScene());
    EXPECT_NE(g_output.find("Device is Ready to reset!"), std::string::npos);
    EXPECT_NE(g_output.find("Reset Graphics Layer Failed 88760869"), std::string::npos);
    EXPECT_NE(g_output.find("Device Failed to reset!"), std::string::npos);
    g_output.clear();
    // Even the call that resets the device returns false; only the next one opens a scene.
    EXPECT_FALSE(m_layer->BeginScene());
    EXPECT_EQ(m_layer->m_inScene.load(), 0);
    EXPECT_NE(g_output.find("Device is Reset Sucessfuly!"), std::string::npos);

    EXPECT_TRUE(m_layer->BeginScene());
    EXPECT_EQ(m_layer->m_lost, 0);
    EXPECT_EQ(m_layer->m_inScene.load(), 1);
    m_layer->EndScene();
    m_layer->Present();
    EXPECT_EQ(m_layer->m_lost, 0);
    EXPECT_EQ(TrackedVideoMemory, 2 * 1920000 + 4) << "a reset does not count the back buffer again";
}

TEST_F(GraphicsLayerOnDevice, TheIntervalFollowsVSyncOnlyInFullScreen)
{
    platform::GraphicsDevice* device = m_layer->GetDevice();
    // In a window the interval stays Default although vertical sync is on; the setting is kept and
    // takes effect as One once full screen is set.
    m_layer->SetVSync(true);
    EXPECT_EQ(m_layer->m_presentationInterval, platform::SwapInterval::Default);
    EXPECT_EQ(device->Parameters().interval, platform::SwapInterval::Default);
    m_layer->SetFullScreen(true);
    EXPECT_EQ(m_layer->m_windowed, 0);
    EXPECT_EQ(m_layer->m_presentationInterval, platform::SwapInterval::One);
    // The layer's own fields have changed by now even if the driver refused the mode, but the
    // device's parameters can only be checked after a reset that succeeded.
    if (g_output.find("Reset Graphics Layer Failed") != std::string::npos)
        GTEST_SKIP() << "this video driver refuses full screen";
    EXPECT_FALSE(device->Parameters().windowed);
    EXPECT_EQ(device->Parameters().interval, platform::SwapInterval::One);
    m_layer->SetVSync(false);
    EXPECT_EQ(device->Parameters().interval, platform::SwapInterval::Immediate);
    m_layer->SetFullScreen(false);
    EXPECT_EQ(m_layer->m_windowed, 1);
    EXPECT_TRUE(device->Parameters().windowed);
    EXPECT_EQ(device->Parameters().interval, platform::SwapInterval::Default);
}

TEST_F(GraphicsLayerOnDevice, TextWithoutAFontIsFatal)
{
    EXPECT_EQ(m_layer->m_pCurrentFont, nullptr);
    try
    {
        // Must throw; the line after it is reached only if it does not, and reports the failure.
        m_layer->DrawText(10, 10, "Hello", 255);
        ADD_FAILURE() << "no fatal error";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.SourceFile(), "GraphicsLayer");
        EXPECT_EQ(error.Description(), "Trying to draw a text without setting a font!");
    }
    try
    {
        int width = 0;
        int height = 0;
        m_layer->GetTextExtents("Hello", width, height);
        ADD_FAILURE() << "no fatal error";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.Description(), "Trying to get text extents without setting a font!");
    }
}
} // namespace
