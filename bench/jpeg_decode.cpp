// Decoding speed of the game's JPEG decoder against libjpeg-turbo and
// stb_image on the same streams, made here in memory by libjpeg.
//
//   taskset -c 13 bench_jpeg_decode [--benchmark_min_time=0.5]
//
// Prints megapixels per second for each decoder and, at the end, the
// game decoder's speed as a ratio to each of the others.  The decoders of
// one stream run one after the other, so that a ratio compares runs made
// close together on a machine whose load moves.

#include "engine/graphics/JpegMemoryStream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace
{
// Encodes five synthetic pictures to JPEG in memory and times four decoder set-ups on each stream.
// Every benchmark receives an index as its argument and fetches the same cached bytes through
// Image before its timed loop, so encoding stays out of the measurement. SetCounters publishes the
// rate under "MP/s", and RatioReporter picks it up again by that name, taking decoder and stream
// from the benchmark's name. The names made in Register and the parsing in ReportRuns therefore
// have to change together. Registration must precede the run, and PrintRatios must follow it.
struct BenchImage
{
    int width;
    int height;
    std::vector<uint8_t> jpeg;
};

// Smooth shading with edges and grain, like a painted sprite sheet.
std::vector<uint8_t> PhotoLike(int width, int height)
{
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    // The seed is fixed, so every run of the program encodes the same grain and results stay
    // comparable.
    std::mt19937 random(1234);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const int cx = x - width / 2, cy = y - height / 2;
            // Parity of the squared distance over 900 gives alternating rings: the first edge is
            // at radius 30, the second at about 42, and the bands narrow outwards.
            const int ring = ((cx * cx + cy * cy) / 900) & 1;
            const int grain = int(random() % 13) - 6;
            uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            // Grain of -6 to 6 can leave the byte range, so the sum is clamped before the cast: at
            // x = 0 with grain -6 it is -6 and becomes 0 instead of wrapping to 250.
            p[0] = uint8_t(std::min(255, std::max(0, x * 255 / width + grain)));
            p[1] = uint8_t(std::min(255, std::max(0, (ring ? 180 : 60) + grain)));
            p[2] = uint8_t(std::min(255, std::max(0, y * 255 / height - ring * 40 + grain)));
        }
    }
    return rgb;
}

// lumaSampling 0 makes a grey stream.
BenchImage Encode(int width, int height, int quality, bool progressive, int lumaSampling)
{
    const bool grey = lumaSampling == 0;
    std::vector<uint8_t> rgb = PhotoLike(width, height);
    if (grey)
    {
        // The weights 77 + 150 + 29 add up to 256, so the shift keeps white at 255. Converting in
        // place works because pixel i is written at i, after its own bytes from 3 * i on have been
        // read.
        for (size_t i = 0; i < size_t(width) * height; ++i)
            rgb[i] = uint8_t((rgb[3 * i] * 77 + rgb[3 * i + 1] * 150 + rgb[3 * i + 2] * 29) >> 8);
        rgb.resize(size_t(width) * height);
    }
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler has to be in place before the compressor is created. The standard one ends
    // the process on a fatal error, which is why no call below is checked.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // Starting from null and 0 makes jpeg_mem_dest allocate the output itself. That memory belongs
    // to the caller, hence the free after the bytes are copied.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // Reads in_color_space, so the input format must be set first. It also resets the sampling
    // factors, so they can only be overridden afterwards.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (!grey)
    {
        // Chroma keeps its default factor of 1, so a luma factor of 2 gives 4:2:0 and 1 gives
        // 4:4:4.
        info.comp_info[0].h_samp_factor = lumaSampling;
        info.comp_info[0].v_samp_factor = lumaSampling;
    }
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[size_t(info.next_scanline) * width * info.input_components]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    BenchImage image{width, height, std::vector<uint8_t>(buffer, buffer + size)};
    std::free(buffer);
    return image;
}

// The array is built on the first call, encoding all five streams at once. The index is not
// checked: it must lie between 0 and ImageCount - 1, which main's loop ensures.
const BenchImage& Image(int which)
{
    static const BenchImage images[] = {
        Encode(1024, 768, 85, false, 2),
        Encode(1024, 768, 85, true, 2),
        Encode(256, 256, 85, false, 1),
        Encode(1024, 768, 85, false, 1),
        Encode(1024, 768, 85, false, 0),
    };
    return images[which];
}

// Same order as the array in Image, since one index selects from both. The names also become keys
// in the reporter, which cuts at slashes, so they must not contain one.
const char* const ImageNames[] = {"1024x768_420_q85", "1024x768_420_q85_progressive", "256x256_444_q85",
                                  "1024x768_444_q85", "1024x768_grey_q85"};
constexpr int ImageCount = int(std::size(ImageNames));

void SetCounters(benchmark::State& state, const BenchImage& image)
{
    // The value is for one iteration; the library multiplies it by the iterations and divides by
    // the time. A 1024 x 768 picture counts 0.786, so 100 decodes in 0.5 s give about 157 MP/s.
    state.counters["MP/s"] = benchmark::Counter(double(image.width) * image.height / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void Ours(benchmark::State& state)
{
    const BenchImage& image = Image(int(state.range(0)));
    // Buffer and stream are made once, outside the loop, so their set-up is not timed.
    std::vector<uint8_t> dib(size_t(CJpegMemoryStream::DibStride(image.width)) * image.height);
    CJpegMemoryStream stream;
    for (auto _ : state)
    {
        int32_t width = 0, height = 0, offset = 0;
        // Header reading is part of the timed work, and DecodeToDib runs only if it succeeded.
        if (!stream.ReadHeader(image.jpeg.data(), int32_t(image.jpeg.size()), width, height, offset) ||
            !stream.DecodeToDib(image.jpeg.data(), dib.data()))
        {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(dib.data());
    }
    SetCounters(state, image);
}

// Creates and destroys a decompressor in each iteration, so that cost is included. sameMode
// selects the fast integer DCT and plain chroma upsampling; otherwise the library's defaults stay.
void Libjpeg(benchmark::State& state, bool sameMode)
{
    const BenchImage& image = Image(int(state.range(0)));
    std::vector<uint8_t> out(size_t(image.width) * image.height * 3);
    for (auto _ : state)
    {
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, image.jpeg.data(), static_cast<unsigned long>(image.jpeg.size()));
        // Fills in the default decoding parameters, so the colour space, DCT and upsampling
        // choices must come after it.
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGR;
        if (sameMode)
        {
            info.dct_method = JDCT_IFAST;
            info.do_fancy_upsampling = FALSE;
        }
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = &out[size_t(info.output_scanline) * image.width * 3];
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state, image);
}

void LibjpegSameMode(benchmark::State& state)
{
    Libjpeg(state, true);
}

void LibjpegDefault(benchmark::State& state)
{
    Libjpeg(state, false);
}

// stb_image allocates its result on each call, so allocation and release are timed here, unlike in
// the other decoders. The final 3 asks for three channels even from the grey stream.
void StbImage(benchmark::State& state)
{
    const BenchImage& image = Image(int(state.range(0)));
    for (auto _ : state)
    {
        int width = 0, height = 0, components = 0;
        unsigned char* pixels =
            stbi_load_from_memory(image.jpeg.data(), int(image.jpeg.size()), &width, &height, &components, 3);
        if (!pixels)
        {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    SetCounters(state, image);
}

// Arg appends the index to the name, giving for example "Ours/256x256_444_q85/2".
void Register(int image, const char* decoder, void (*function)(benchmark::State&))
{
    benchmark::RegisterBenchmark((std::string(decoder) + "/" + ImageNames[image]).c_str(), function)
        ->Arg(image)
        ->Unit(benchmark::kMillisecond);
}

// Keeps every run's megapixels per second for the closing table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            // Failed runs have no usable rate, and aggregate rows such as means would overwrite
            // the measured one.
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const auto found = run.counters.find("MP/s");
            if (found == run.counters.end())
                continue;
            const std::string name = run.benchmark_name();
            const size_t slash = name.find('/');
            // Keeps the text between the first two slashes as stream and the text before them as
            // decoder: "Ours/1024x768_grey_q85/4" is stored under "1024x768_grey_q85" and "Ours".
            // A repeated run replaces the earlier value.
            m_rates[name.substr(slash + 1, name.find('/', slash + 1) - slash - 1)][name.substr(0, slash)] =
                found->second.value;
        }
    }

    void PrintRatios() const
    {
        std::printf("\nMegapixels per second, and the game decoder's speed as a ratio to each:\n");
        for (const char* image : ImageNames)
        {
            // Streams left out by a benchmark filter have no entry and are skipped.
            const auto found = m_rates.find(image);
            if (found == m_rates.end())
                continue;
            const auto& rates = found->second;
            const auto ours = rates.find("Ours");
            std::printf("%s\n", image);
            for (const auto& [decoder, rate] : rates)
            {
                // No ratio is printed for the game decoder itself or when it was not run.
                // Otherwise 150 against 100 MP/s prints 1.50, so above 1 means the game's decoder
                // is faster.
                if (ours == rates.end() || decoder == "Ours")
                    std::printf("  %-16s %8.1f MP/s\n", decoder.c_str(), rate);
                else
                    std::printf("  %-16s %8.1f MP/s   ours / it = %.2f\n", decoder.c_str(), rate, ours->second / rate);
            }
        }
        // One line a stream: the two ratios the decoder is judged by.
        std::printf("\n%-30s %14s %14s\n", "stream", "ours/stb", "ours/turbo");
        for (const char* image : ImageNames)
        {
            const auto found = m_rates.find(image);
            if (found == m_rates.end())
                continue;
            const auto& rates = found->second;
            // Yields 0.0 when either side was not measured, so 0.00 in the table means no data.
            auto ratio = [&](const char* other) {
                const auto ours = rates.find("Ours");
                const auto it = rates.find(other);
                return ours == rates.end() || it == rates.end() ? 0.0 : ours->second / it->second;
            };
            std::printf("%-30s %14.2f %14.2f\n", image, ratio("StbImage"), ratio("LibjpegSameMode"));
        }
    }

private:
    // Stream name, then decoder name, to megapixels per second.
    std::map<std::string, std::map<std::string, double>> m_rates;
};
} // namespace

int main(int argc, char** argv)
{
    for (int image = 0; image < ImageCount; ++image)
    {
        Register(image, "Ours", Ours);
        Register(image, "LibjpegSameMode", LibjpegSameMode);
        Register(image, "LibjpegDefault", LibjpegDefault);
        Register(image, "StbImage", StbImage);
    }
    // Removes the library's own flags from argv; whatever remains is rejected by the next check.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
