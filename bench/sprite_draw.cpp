// Drawing speed of the graphics device's sprite batch against SDL_Renderer
// (SDL_RenderCopyEx on its OpenGL renderer) on the same scene: 10 000
// sprite draws a frame into an 800 x 600 offscreen target, from 16
// different frames, a third of them turned, tinted, in runs of normal and
// additive blending.
//
//   bench_sprite_draw [--benchmark_min_time=0.01]
//
// Prints frames per second of both and, at the end, the device's rate as a
// ratio to SDL_Renderer's.

#include "platform/GraphicsDevice.h"
#include "platform/Window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
// Plays one generated list of sprite draws through two renderers and compares their frame rates.
// MakeScene and FramePixels are deterministic, so both benchmarks get identical draws and
// pictures. Each one does its set-up before the timed loop, ends every frame by waiting for the
// GPU, and publishes its rate as "fps". RatioReporter stores those rates by full benchmark name
// until Finalize prints them, so renaming a benchmark or changing its time mode also means
// changing the names looked up there.
constexpr int DrawsPerFrame = 10000;
constexpr int FrameCount = 16;
// FramePixels writes its centre 15.5 and radius 16 for this size, so they have to change along
// with it.
constexpr int FrameSize = 32;

struct SceneDraw
{
    int frame;
    float x, y;
    float angle; // radians, counter-clockwise
    uint32_t colour;
    bool additive;
};

// The same scene for both: objects of a kind are drawn one after another
// as the game's lists do, each with its own animation frame.
std::vector<SceneDraw> MakeScene()
{
    std::vector<SceneDraw> scene;
    uint32_t seed = 12345;
    // Linear congruential generator on wrapping unsigned arithmetic, returning 15 bits, 0 to
    // 32767. The fixed seed makes every call of MakeScene start the same sequence.
    auto next = [&seed] {
        seed = seed * 214013u + 2531011u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int i = 0; i < DrawsPerFrame; ++i)
    {
        SceneDraw draw;
        draw.frame = static_cast<int>(next() % FrameCount);
        // Whole numbers from 0 to 767, and 0 to 567 for y, so an unturned sprite lies fully inside
        // the target and the SDL side loses nothing when it casts them to int.
        draw.x = static_cast<float>(next() % (800 - FrameSize));
        draw.y = static_cast<float>(next() % (600 - FrameSize));
        // Turned sprites get 0 to 6.27 radians, just short of a full turn.
        draw.angle = i % 3 == 0 ? static_cast<float>(next() % 628) * 0.01f : 0.0f;
        // Opaque ARGB tint: red and green between 0x80 and 0xFF, blue full.
        draw.colour = 0xFF000000u | (0x80 + next() % 0x80) << 16 | (0x80 + next() % 0x80) << 8 | 0xFFu;
        // Blending switches every 250 draws: 0 to 249 normal, 250 to 499 additive, and so on,
        // making 40 runs a frame.
        draw.additive = (i / 250) % 2 == 1;
        scene.push_back(draw);
    }
    return scene;
}

// A round, soft-edged picture per frame, each of its own colour.
std::vector<uint32_t> FramePixels(int frame)
{
    std::vector<uint32_t> pixels(FrameSize * FrameSize);
    for (int y = 0; y < FrameSize; ++y)
        for (int x = 0; x < FrameSize; ++x)
        {
            float dx = static_cast<float>(x) - 15.5f;
            float dy = static_cast<float>(y) - 15.5f;
            float d = std::sqrt(dx * dx + dy * dy);
            // Alpha falls linearly from the centre and is 0 from radius 16 on. Pixel (15, 15) is
            // about 0.71 away and gets 243; the corners are about 21.9 away and get 0.
            uint32_t alpha = d >= 16.0f ? 0 : static_cast<uint32_t>(255.0f * (1.0f - d / 16.0f));
            // At most 225, for frame 15, so 255 - red below cannot wrap.
            uint32_t red = static_cast<uint32_t>(frame * 15);
            pixels[size_t(y) * FrameSize + x] = alpha << 24 | red << 16 | (255 - red) << 8 | 0x40;
        }
    return pixels;
}

// After SkipWithError the loop runs no iterations. Callers return right after, so no drawing is
// attempted with a missing resource.
void Skip(benchmark::State& state, const char* why)
{
    state.SkipWithError(why);
    for (auto _ : state)
    {
    }
}

void BM_GraphicsDevice(benchmark::State& state)
{
    // Declared before the device, textures and batch, so that on an early return it is destroyed
    // after them.
    platform::Window window;
    std::string error;
    if (!platform::Window::Initialize() || !window.Create("sprite_draw", 800, 600))
        return Skip(state, "no window");
    std::unique_ptr<platform::GraphicsDevice> device =
        platform::CreateGraphicsDevice(window, platform::PresentParameters(), error);
    if (!device)
        return Skip(state, "no graphics device");
    std::vector<std::unique_ptr<platform::Texture>> frames;
    for (int i = 0; i < FrameCount; ++i)
    {
        frames.push_back(device->CreateTexture(FrameSize, FrameSize, platform::TextureFormat::A8R8G8B8));
        platform::LockedRect locked;
        if (!frames.back() || !frames.back()->Lock(locked))
            return Skip(state, "no texture");
        std::vector<uint32_t> pixels = FramePixels(i);
        std::memcpy(locked.bits, pixels.data(), pixels.size() * 4);
        frames.back()->Unlock();
    }
    std::unique_ptr<platform::SpriteBatch> batch = device->CreateSpriteBatch();
    std::vector<SceneDraw> scene = MakeScene();
    const platform::Vec2 centre{FrameSize / 2.0f, FrameSize / 2.0f};
    for (auto _ : state)
    {
        device->Clear(0xFF000000u);
        device->BeginScene();
        for (const SceneDraw& draw : scene)
        {
            // Set before each draw because neighbouring draws may differ, though the value changes
            // only between runs.
            device->SetDestinationBlend(draw.additive ? platform::BlendFactor::One
                                                      : platform::BlendFactor::InverseSourceAlpha);
            platform::Vec2 at{draw.x, draw.y};
            batch->Draw(frames[draw.frame].get(), nullptr, nullptr, &centre, draw.angle, &at, draw.colour);
        }
        device->EndScene();
        // Waits until the GPU has finished, so that an iteration measures the drawing and not just
        // the queuing of commands.
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Batch and textures are released while the device that created them still exists, and the
    // device while its window does.
    batch.reset();
    frames.clear();
    device.reset();
}

void BM_SdlRenderer(benchmark::State& state)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Skip(state, "no video");
    // Hidden, since the frames are drawn into a target texture and not shown.
    SDL_Window* window = SDL_CreateWindow("sprite_draw peer", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = nullptr;
    for (const char* driver : {"opengl", "opengles2"})
    {
        // SDL reads the hint when it creates a renderer, so it must be set before each attempt.
        // Without a window, both attempts leave renderer null and the check below ends the
        // benchmark.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                          : nullptr;
        if (renderer)
            break;
    }
    if (!renderer)
    {
        if (window)
            SDL_DestroyWindow(window);
        return Skip(state, "no SDL_Renderer on OpenGL");
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    // Shows in the results which of the two drivers was actually used.
    state.SetLabel(info.name);
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 800, 600);
    std::vector<SDL_Texture*> frames;
    for (int i = 0; i < FrameCount; ++i)
    {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, FrameSize, FrameSize);
        std::vector<uint32_t> pixels = FramePixels(i);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), FrameSize * 4);
        frames.push_back(texture);
    }
    std::vector<SceneDraw> scene = MakeScene();
    const SDL_Point centre{FrameSize / 2, FrameSize / 2};
    for (auto _ : state)
    {
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const SceneDraw& draw : scene)
        {
            SDL_Texture* texture = frames[draw.frame];
            // Blend mode and tint belong to the SDL texture, not to the draw. The 16 textures are
            // shared by all draws, so both must be set again before each copy.
            SDL_SetTextureBlendMode(texture, draw.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(texture, (draw.colour >> 16) & 0xFF, (draw.colour >> 8) & 0xFF, draw.colour & 0xFF);
            SDL_SetTextureAlphaMod(texture, draw.colour >> 24);
            SDL_Rect at{static_cast<int>(draw.x), static_cast<int>(draw.y), FrameSize, FrameSize};
            // SDL turns clockwise, in degrees.
            SDL_RenderCopyEx(renderer, texture, nullptr, &at, -draw.angle * 57.2957795, &centre, SDL_FLIP_NONE);
        }
        // SDL may still hold batched draws of its own; without this flush glFinish would not wait
        // for them.
        SDL_RenderFlush(renderer);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Textures go before their renderer, because SDL_DestroyRenderer frees those that remain and
    // their pointers would then be invalid.
    for (SDL_Texture* texture : frames)
        SDL_DestroyTexture(texture);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Wall time includes the wait for the GPU, which CPU time could miss. UseRealTime also adds
// "/real_time" to the name, which Finalize relies on.
BENCHMARK(BM_GraphicsDevice)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SdlRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            auto fps = run.counters.find("fps");
            if (fps != run.counters.end())
                m_fps[run.benchmark_name()] = fps->second.value;
        }
    }
    // Called by the library after the last run. A benchmark that was filtered out or failed counts
    // as 0.0, and the ratio is then left out, which also avoids dividing by zero.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double device = m_fps.count("BM_GraphicsDevice/real_time") ? m_fps["BM_GraphicsDevice/real_time"] : 0.0;
        double peer = m_fps.count("BM_SdlRenderer/real_time") ? m_fps["BM_SdlRenderer/real_time"] : 0.0;
        std::printf("\nFrames per second of %d sprite draws: graphics device %.1f, SDL_Renderer %.1f", DrawsPerFrame,
                    device, peer);
        if (device > 0.0 && peer > 0.0)
            std::printf(", ratio %.2f", device / peer);
        std::printf("\n");
    }

private:
    std::map<std::string, double> m_fps;
};
} // namespace

// The BENCHMARK macros registered both benchmarks before main started, so only the flags and the
// reporter are handled here.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
