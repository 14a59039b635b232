// The whole effects path heard, not just its OpenAL state: OpenAL Soft's
// wave writer records the mix into a file that sox measures.

#include "engine/sound/KSVAudioBuffer.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace
{
// sox's RMS amplitude of [start, start + length) seconds of the file.
double RmsAmplitude(const std::string& path, double start, double length)
{
    char times[64];
    std::snprintf(times, sizeof times, "%.3f %.3f", start, length);
    std::string command = "sox '" + path + "' -n trim " + times + " stat 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1.0;
    double rms = -1.0;
    char line[256];
    while (std::fgets(line, sizeof line, pipe))
        std::sscanf(line, "RMS amplitude: %lf", &rms); // "RMS     amplitude:   0.17"
    ::pclose(pipe);
    return rms;
}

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
    auto started = std::chrono::steady_clock::now();
    auto layer = std::make_unique<CSoundLayer>();
    ASSERT_TRUE(layer->IsSoundAvailable());
    layer->m_pLibrary = &library;
    auto seconds = [&started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    CKSVAudioBuffer beep;
    beep.Load("beep.wav");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    double first = seconds();
    beep.Play(1.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    layer->SetEffectsVolume(0.5f);
    double second = seconds();
    beep.Play(1.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    beep.Release();
    layer->Shutdown(); // closes the recording
    layer.reset();

    double before = RmsAmplitude(recording, 0.0, first - 0.05);
    double loud = RmsAmplitude(recording, first + 0.12, 0.2);
    double gap = RmsAmplitude(recording, first + 0.6, second - first - 0.65);
    double half = RmsAmplitude(recording, second + 0.12, 0.2);
    double after = RmsAmplitude(recording, second + 0.6, 0.3);
    EXPECT_LT(before, 0.001) << "silent before the play";
    EXPECT_GT(loud, 0.05) << "the tone is in the mix";
    EXPECT_LT(gap, 0.001) << "silent once it ended";
    EXPECT_NEAR(half / loud, 0.5, 0.05) << "the effects volume scales it: " << half << " against " << loud;
    EXPECT_LT(after, 0.001);
}
} // namespace
