// What a frame of a full level costs: the demo level with the most objects,
// at a fixed frame time of 16 ms.
//   - LevelUpdate: one CLevel::Update (the game's logic alone);
//   - WholeFrame: one pass of the main loop on the offscreen GL context
//     (input, sound, update and drawing, presented);
//   - DrawReplay: the draws of one such frame, recorded once and replayed on
//     the same kind of device with the same textures, without the game.
//
//   bench_world_frame [--benchmark_min_time=0.01]
//
// Prints the times and, at the end, the whole frame as a ratio to the pure
// drawing, the game's own cost on top of what it asks the device to draw.

#include "platform/GraphicsDevice.h"
#include "platform/Window.h"
#include "tests/support/lib/RecordingGraphicsDevice.h"
#include "tests/support/lib/WorldFixture.h"
#include "world/Level.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float FrameMs = 16.0f;

std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The demo level holding the most objects, chosen once (each level read on a
// fixture of its own: call it while no other fixture lives).
struct DensestLevel
{
    std::string name;
    std::vector<uint8_t> bytes;
    int32_t objects = -1;
};

const DensestLevel& Densest()
{
    static DensestLevel densest = [] {
        DensestLevel best;
        const char* build = std::getenv("CRESTWING_BUILD_DIR");
        const std::filesystem::path levels = std::filesystem::path(build && *build ? build : "..") / "game/Data/Levels";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(levels, error))
        {
            if (entry.path().extension() != ".KVL")
                continue;
            std::vector<uint8_t> bytes = ReadFile(entry.path());
            WorldFixture world;
            if (!world.LoadBytes(bytes))
                continue;
            const int32_t objects =
                world.Level().CountObjects(0) + world.Level().CountObjects(1) + world.Level().CountObjects(2);
            if (objects > best.objects)
                best = {entry.path().stem().string(), std::move(bytes), objects};
        }
        return best;
    }();
    return densest;
}

void Skip(benchmark::State& state, const char* why)
{
    state.SkipWithError(why);
    for (auto _ : state)
    {
    }
}

bool StartLevel(WorldFixture& world, benchmark::State& state)
{
    const DensestLevel& level = Densest();
    if (level.objects < 0 || !world.LoadBytes(level.bytes))
        return false;
    world.Start();
    world.EndFade();
    // The first frame measures the fixed frame time every later update uses.
    world.Step(1, FrameMs);
    state.SetLabel(level.name + ", " + std::to_string(level.objects) + " objects");
    return true;
}

void BM_LevelUpdate(benchmark::State& state)
{
    Densest(); // with fixtures of its own, before this one
    WorldFixture world;
    if (!StartLevel(world, state))
        return Skip(state, "no demo level loads (the build's demo_data target writes them)");
    for (auto _ : state)
        world.Level().Update();
}

void BM_WholeFrame(benchmark::State& state)
{
    Densest();
    WorldFixture world(WorldFixture::Options{.gl = true});
    if (!StartLevel(world, state))
        return Skip(state, "no demo level loads (the build's demo_data target writes them)");
    for (auto _ : state)
        world.Step(1, FrameMs);
}

// One frame's draws as the recording device saw them, with a copy of each
// texture's pixels, so they can be drawn again anywhere.
struct RecordedFrame
{
    struct Picture
    {
        int32_t width, height;
        platform::TextureFormat format;
        std::vector<uint8_t> pixels; // rows of width * bytes per pixel
    };
    std::vector<Picture> pictures;
    std::vector<RecordingGraphicsDevice::DrawCall> draws; // texture = index + 1 into pictures
};

bool RecordFrame(RecordedFrame& frame, benchmark::State& state)
{
    Densest();
    WorldFixture world;
    if (!StartLevel(world, state))
        return false;
    world.Step(1, FrameMs);
    std::map<const platform::Texture*, size_t> index;
    for (RecordingGraphicsDevice::DrawCall draw : world.FrameDraws())
    {
        const auto* texture = static_cast<const RecordingGraphicsDevice::MemoryTexture*>(draw.texture);
        auto [at, added] = index.emplace(draw.texture, frame.pictures.size());
        if (added)
            frame.pictures.push_back({texture->Width(), texture->Height(), texture->Format(), texture->m_uploaded});
        draw.texture = reinterpret_cast<const platform::Texture*>(at->second + 1);
        frame.draws.push_back(draw);
    }
    return !frame.draws.empty();
}

void BM_DrawReplay(benchmark::State& state)
{
    RecordedFrame frame;
    if (!RecordFrame(frame, state))
        return Skip(state, "no frame to record");
    platform::Window window;
    std::string error;
    if (!platform::Window::Initialize() || !window.Create("world_frame", 800, 600))
        return Skip(state, "no window");
    std::unique_ptr<platform::GraphicsDevice> device =
        platform::CreateGraphicsDevice(window, platform::PresentParameters(), error);
    if (!device)
        return Skip(state, "no graphics device");
    std::vector<std::unique_ptr<platform::Texture>> textures;
    for (const RecordedFrame::Picture& picture : frame.pictures)
    {
        textures.push_back(device->CreateTexture(picture.width, picture.height, picture.format));
        platform::LockedRect locked;
        if (!textures.back() || !textures.back()->Lock(locked))
            return Skip(state, "no texture");
        const size_t row = static_cast<size_t>(picture.width) * platform::BytesPerPixel(picture.format);
        for (int32_t y = 0; y < picture.height && picture.pixels.size() >= (y + 1) * row; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch,
                        picture.pixels.data() + y * row, row);
        textures.back()->Unlock();
    }
    std::unique_ptr<platform::SpriteBatch> batch = device->CreateSpriteBatch();
    for (auto _ : state)
    {
        device->Clear(0xFF000000u);
        device->BeginScene();
        for (const RecordingGraphicsDevice::DrawCall& draw : frame.draws)
        {
            device->SetSourceBlend(draw.sourceBlend);
            device->SetDestinationBlend(draw.destinationBlend);
            batch->Draw(textures[reinterpret_cast<size_t>(draw.texture) - 1].get(),
                        draw.hasSource ? &draw.source : nullptr, draw.hasScaling ? &draw.scaling : nullptr,
                        draw.hasCentre ? &draw.centre : nullptr, draw.angle,
                        draw.hasTranslation ? &draw.translation : nullptr, draw.colour);
        }
        device->EndScene();
        device->Present();
    }
    state.counters["draws"] = static_cast<double>(frame.draws.size());
    batch.reset();
    textures.clear();
    device.reset();
}

BENCHMARK(BM_LevelUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawReplay)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double whole = m_times["BM_WholeFrame/real_time"];
        const double replay = m_times["BM_DrawReplay/real_time"];
        if (whole > 0.0 && replay > 0.0)
            std::printf("whole frame / pure drawing: %.2f\n", whole / replay);
    }

private:
    std::map<std::string, double> m_times;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
