// The whole effects path heard, not just its OpenAL state: OpenAL Soft's
// wave writer records the mix into a file that sox measures.

#include "engine/sound/KSVAudioBuffer.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace
{
// A recording's loudness (RMS of its 16-bit samples, full scale 1.0) in
// windows of 10 ms, and where those windows lie in the file; no windows
// when it is no such WAV file.
struct Recording
{
    std::vector<double> loudness;
    size_t dataStart = 0;
    size_t windowBytes = 0;

    // The window the byte at this offset of the file belongs to.
    size_t WindowAt(uintmax_t offset) const
    {
        return offset > dataStart && windowBytes ? static_cast<size_t>((offset - dataStart) / windowBytes) : 0;
    }
};

Recording Loudness(const std::string& path)
{
    std::vector<unsigned char> bytes = ReadWholeFile(path);
    auto word = [&bytes](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8; };
    auto dword = [&](size_t at) { return word(at) | word(at + 2) << 16; };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return {};
    uint32_t channels = 0, rate = 0, bits = 0;
    size_t data = 0, size = 0;
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        size_t length = dword(at + 4);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && at + 24 <= bytes.size())
        {
            channels = word(at + 10);
            rate = dword(at + 12);
            bits = word(at + 22);
        }
        if (std::memcmp(bytes.data() + at, "data", 4) == 0)
        {
            data = at + 8;
            // A writer cut short leaves the size unwritten: the rest.
            size = std::min(length, bytes.size() - data);
            break;
        }
        at += 8 + length + (length & 1);
    }
    if (!data || bits != 16 || channels == 0 || rate < 100)
        return {};
    const size_t frame = channels * 2;
    const size_t window = rate / 100 * frame;
    Recording recording{{}, data, window};
    for (size_t at = data; at + window <= data + size; at += window)
    {
        double sum = 0.0;
        for (size_t i = 0; i < window; i += 2)
        {
            double sample = static_cast<int16_t>(word(at + i)) / 32768.0;
            sum += sample * sample;
        }
        recording.loudness.push_back(std::sqrt(sum / static_cast<double>(window / 2)));
    }
    return recording;
}

// The loud stretches of a recording, as [first, end) window numbers.
std::vector<std::pair<size_t, size_t>> Bursts(const std::vector<double>& loudness, double threshold)
{
    std::vector<std::pair<size_t, size_t>> bursts;
    for (size_t i = 0; i < loudness.size(); ++i)
    {
        if (loudness[i] < threshold)
            continue;
        size_t end = i;
        while (end < loudness.size() && loudness[end] >= threshold)
            ++end;
        bursts.emplace_back(i, end);
        i = end;
    }
    return bursts;
}

double MeanOf(const std::vector<double>& loudness, size_t first, size_t end)
{
    double sum = 0.0;
    for (size_t i = first; i < end && i < loudness.size(); ++i)
        sum += loudness[i];
    return end > first ? sum / static_cast<double>(end - first) : 0.0;
}

// The mixer renders in its own time and, on a busy machine, catches up in
// bursts: the recording grows as it mixes, so its length is the mixer's
// clock.  The test waits on that clock and on the voice's own state, and
// each play must be heard where the recording stood when it was made.
TEST(WaveWriter, AnEffectIsHeardAtItsTimeAndScaledByTheEffectsVolume)
{
    static TempFolder folder; // shared by the parent and the child through the environment
    const char* childFolder = std::getenv("CRESTWING_WAVE_FOLDER");
    std::string base = childFolder ? childFolder : folder.Path();
    std::string config = base + "/alsoft.conf";
    std::string recording = base + "/OUT.wav";
    if (!childFolder)
    {
        std::ofstream out(config);
        out << "[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\nsample-type=int16\n"
            << "[wave]\nfile=" << recording << "\n";
    }
    if (!RunInChildWith({{"ALSOFT_CONF", config}, {"CRESTWING_WAVE_FOLDER", base}}, {"ALSOFT_DRIVERS"}))
        return;

    CApplicationManager manager(false);
    TempFolder fixtures;
    std::string tone = MakeToneFile(fixtures, "beep.wav", {0.4, 1, 44100, 16, false, 1000.0f});
    CLibraryFile library(true);
    ASSERT_TRUE(library.Open(MakeLibrary(fixtures, {{"Beep.WAV", tone}}).c_str()));
    auto layer = std::make_unique<CSoundLayer>();
    ASSERT_TRUE(layer->IsSoundAvailable());
    layer->m_pLibrary = &library;
    auto recorded = [&recording] {
        std::error_code error;
        uintmax_t size = std::filesystem::file_size(recording, error);
        return error ? uintmax_t(0) : size;
    };
    const uintmax_t silence = 44100 * 4 * 3 / 10; // 0.3 s of the stereo 16-bit mix
    auto mixedOn = [&](uintmax_t bytes) {
        uintmax_t until = recorded() + bytes;
        return WaitUntil([&] { return recorded() >= until; });
    };
    CKSVAudioBuffer beep;
    beep.Load("beep.wav");
    // Each play as the recording's length just before and just after it.
    std::pair<uintmax_t, uintmax_t> plays[2];
    auto play = [&](std::pair<uintmax_t, uintmax_t>& at) {
        at.first = recorded();
        beep.Play(1.0f);
        at.second = recorded();
        ASSERT_NE(beep.m_pSource, nullptr);
        ALuint voice = beep.m_pSource->m_source;
        ASSERT_TRUE(WaitUntil([voice] { return SourceInt(voice, AL_SOURCE_STATE) == AL_STOPPED; }))
            << "the tone never played out";
        ASSERT_TRUE(mixedOn(silence));
    };
    ASSERT_TRUE(mixedOn(silence)) << "the mixer records nothing";
    play(plays[0]);
    layer->SetEffectsVolume(0.5f);
    play(plays[1]);
    beep.Release();
    layer->Shutdown(); // closes the recording
    layer.reset();

    const Recording heard = Loudness(recording);
    const std::vector<double>& loudness = heard.loudness;
    ASSERT_FALSE(loudness.empty()) << "no recording";
    std::vector<std::pair<size_t, size_t>> bursts = Bursts(loudness, 0.01);
    ASSERT_EQ(bursts.size(), 2u) << "the tone is heard twice, with silence before, between and after";
    const auto [start1, end1] = bursts[0];
    const auto [start2, end2] = bursts[1];
    EXPECT_LT(MeanOf(loudness, 0, start1 > 5 ? start1 - 5 : 0), 0.001) << "silent before the play";
    for (const auto& [start, end] : bursts)
        EXPECT_NEAR(static_cast<double>(end - start) / 100.0, 0.4, 0.05) << "each play is the whole tone";
    // A voice starts at the mixer's next update after its play; the file
    // also lags the mix by what its writer still buffers.
    const size_t lag = 10; // windows
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_GE(bursts[i].first, heard.WindowAt(plays[i].first)) << "play " << i << " heard before it was made";
        EXPECT_LE(bursts[i].first, heard.WindowAt(plays[i].second) + lag) << "play " << i << " heard late";
    }
    EXPECT_LT(MeanOf(loudness, end1 + 5, start2 - 5), 0.001) << "silent once it ended";
    EXPECT_LT(MeanOf(loudness, end2 + 5, loudness.size()), 0.001);
    double loud = MeanOf(loudness, start1 + 12, start1 + 32);
    double half = MeanOf(loudness, start2 + 12, start2 + 32);
    EXPECT_GT(loud, 0.05) << "the tone is in the mix";
    EXPECT_NEAR(half / loud, 0.5, 0.05) << "the effects volume scales it: " << half << " against " << loud;
}
} // namespace
