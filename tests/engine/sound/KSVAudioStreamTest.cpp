/*
 * Runs music streams against a live OpenAL device while a feeder thread refills their queues. The
 * PCM handed to OpenAL is recorded and compared byte for byte with a separate decoding of the same
 * file, which shows looping, ending and restarting exactly. Other tests follow a stream through
 * load, play, stop and release, and check how errors on the feeder thread and a shutdown of the
 * layer reach it. Since the feeder works at the mixer's pace, the tests poll with a deadline
 * instead of counting on fixed times.
 */
#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/sound/KSVAudioStream.h"
#include "engine/sound/MusicStream.h"
#include "engine/sound/OpenALLock.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tools/SoundLibraryWriter.h"

#include <gtest/gtest.h>

#include <ostream>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace
{
// Every byte of PCM a stream handed to OpenAL.
class FedPcm
{
public:
    // Call this after Load, which provides the stream, and before Play, or the bytes that Play
    // queues at the start are missed.
    void Attach(CMusicStream& stream)
    {
        stream.SetFeedObserver([this](const uint8_t* data, size_t size) {
            // The feeder thread can deliver data while the test thread reads it, so both sides
            // take the same mutex.
            std::lock_guard<std::mutex> guard(m_lock);
            m_bytes.insert(m_bytes.end(), data, data + size);
        });
    }
    // Returns a copy made under the lock, so the caller can measure and compare it while more data
    // arrives.
    std::vector<uint8_t> Bytes()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_bytes;
    }

private:
    std::mutex m_lock;
    std::vector<uint8_t> m_bytes;
};

// The samples of a file as an independent decoder gives them: the data
// chunk of a WAV file, vorbisfile's output for Ogg Vorbis.
std::vector<uint8_t> DecodeReference(const std::string& path, bool ogg)
{
    std::vector<uint8_t> pcm;
    if (ogg)
    {
        OggVorbis_File file;
        // A non-fatal check, because the ASSERT macros need a function that returns void. The same
        // holds for ADD_FAILURE further down, where the empty result then stops the caller's test.
        EXPECT_EQ(ov_fopen(path.c_str(), &file), 0);
        char chunk[4096];
        int link = 0;
        long got = 0;
        // Asks for little-endian, 16-bit, signed samples, the layout of the WAV data. One call may
        // return less than the chunk holds. Zero means the end and a negative value an error, and
        // both end the loop.
        while ((got = ov_read(&file, chunk, sizeof chunk, 0, 2, 1, &link)) > 0)
            pcm.insert(pcm.end(), chunk, chunk + got);
        // Also closes the file that ov_fopen opened.
        ov_clear(&file);
        return pcm;
    }
    std::vector<unsigned char> bytes = ReadWholeFile(path);
    // Walks the RIFF chunks. The first one follows the 12-byte file header, and each starts with a
    // 4-byte name and a 4-byte size, so at least 8 bytes must remain.
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (std::memcmp(bytes.data() + at, "data", 4) == 0)
            return std::vector<uint8_t>(bytes.begin() + static_cast<long>(at) + 8,
                                        bytes.begin() + static_cast<long>(at + 8 + size));
        // A chunk of odd size is followed by a pad byte that its size leaves out: size 5 moves on
        // by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    ADD_FAILURE() << "no data chunk in " << path;
    return pcm;
}

using AudioStream = SoundTest;

TEST_F(AudioStream, PlayStopAndReleaseKeepTheLiveList)
{
    std::string path = MakeToneFile(m_folder, "menu.ogg", {0.5, 2, 22050, 16, true});
    OpenLibrary({{"Crestwing Menu.ogg", path}});
    CKSVAudioStream music;
    m_output.Clear();
    music.Stop();
    EXPECT_EQ(m_output.Text(), "") << "stopping a stream that is not loaded says nothing";
    EXPECT_FALSE(music.Play()) << "nothing loaded";

    // Set before Load, so the gain read further down shows that loading already applies the music
    // volume.
    m_layer->SetMusicVolume(0.5f);
    // The library holds the name with capitals, so the lookup ignores case, while the log line
    // repeats the caller's spelling.
    ASSERT_TRUE(music.Load("crestwing menu.ogg", true));
    EXPECT_TRUE(m_output.Contains("CKSVAudioStream:: Audio Stream Loaded 'crestwing menu.ogg'.\n"));
    EXPECT_EQ(music.m_volume, 1.0f);
    ALuint voice = music.m_pStream->SourceName();
    EXPECT_EQ(SourceFloat(voice, AL_GAIN), 0.5f) << "volume 1.0 applied with the music volume";
    // With no rolloff the distance model leaves the gain alone, so music is equally loud wherever
    // the listener stands.
    EXPECT_EQ(SourceFloat(voice, AL_ROLLOFF_FACTOR), 0.0f);
    EXPECT_EQ(CKSVAudioStream::LiveCount(), 0) << "in the list only from Play on";
    EXPECT_TRUE(music.Play());
    EXPECT_TRUE(music.Play());
    EXPECT_EQ(CKSVAudioStream::LiveCount(), 1) << "once, however often it is played";
    EXPECT_TRUE(music.m_pStream->IsPlaying());
    EXPECT_EQ(BusySlots(*m_layer), 0) << "music takes no place in the effects' pool";

    m_output.Clear();
    music.Stop();
    EXPECT_EQ(m_output.Text(), "CKSVAudioStream:: Releaseing Audio Stream!\n");
    EXPECT_EQ(CKSVAudioStream::LiveCount(), 0);
    EXPECT_EQ(music.m_loaded, 1) << "a stopped stream stays loaded";
    EXPECT_FALSE(music.m_pStream->IsPlaying());
    // Stop pauses the voice and keeps it, so the next Play can resume the same source.
    EXPECT_EQ(SourceInt(voice, AL_SOURCE_STATE), AL_PAUSED);
    EXPECT_TRUE(music.Play());
    EXPECT_EQ(SourceInt(voice, AL_SOURCE_STATE), AL_PLAYING);

    m_output.Clear();
    // The stream is playing again here. Release takes it off the live list with the same single
    // log line as Stop, then drops the stream object.
    music.Release();
    EXPECT_EQ(m_output.Text(), "CKSVAudioStream:: Releaseing Audio Stream!\n");
    EXPECT_EQ(music.m_loaded, 0);
    EXPECT_EQ(music.m_pStream, nullptr);
    EXPECT_EQ(CKSVAudioStream::LiveCount(), 0);
}

TEST_F(AudioStream, MissingNameIsFatalAndBadDataIsNot)
{
    std::string path = MakeToneFile(m_folder, "surround.ogg", {0.3, 3, 22050, 16, true});
    OpenLibrary({{"surround.ogg", path}});
    CKSVAudioStream music;
    try
    {
        // A name that is not in the library throws, unlike the file below, which is found but has
        // a channel count that is refused with false.
        music.Load("Crestwing Boss.ogg", true);
        ADD_FAILURE();
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.SourceFile(), "KSVAudioStream");
        EXPECT_EQ(error.Description(), "Unable to find audio file 'Crestwing Boss.ogg' in library!\n");
    }
    m_output.Clear();
    EXPECT_FALSE(music.Load("surround.ogg", true));
    EXPECT_FALSE(m_output.Contains("Audio Stream Loaded"));
    EXPECT_TRUE(m_output.Contains("CKSVAudioStream:: Ogg file with 3 channels is not played!"));
    EXPECT_EQ(music.m_loaded, 0);
}

struct LoopCase
{
    const char* name;
    ToneFile tone;
};

void PrintTo(const LoopCase& c, std::ostream* out)
{
    *out << c.name;
}

class SeamlessRepeat : public SoundTest, public ::testing::WithParamInterface<LoopCase>
{
};

TEST_P(SeamlessRepeat, TheTrackRunsOnIntoItsStart)
{
    const LoopCase& c = GetParam();
    std::string path = MakeToneFile(m_folder, c.name, c.tone);
    OpenLibrary({{c.name, path}});
    std::vector<uint8_t> track = DecodeReference(path, c.tone.ogg);
    ASSERT_FALSE(track.empty());
    CKSVAudioStream music;
    ASSERT_TRUE(music.Load(c.name, true));
    // The stream exists from Load on and feeds nothing before Play, so the recording begins with
    // the first byte of the track.
    FedPcm fed;
    fed.Attach(*music.m_pStream);
    ASSERT_TRUE(music.Play());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for two full passes and 1000 bytes of a third, so two joins are checked. For mono.wav
    // a pass is 0.3 * 22050 * 2 = 13230 bytes and the target 27460.
    while (fed.Bytes().size() < 2 * track.size() + 1000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<uint8_t> bytes = fed.Bytes();
    ASSERT_GE(bytes.size(), 2 * track.size());
    for (size_t at = 0; at < bytes.size(); at += track.size())
    {
        // The last pass is normally cut short, so only the part that was fed is compared with the
        // start of the track.
        size_t length = std::min(track.size(), bytes.size() - at);
        ASSERT_TRUE(std::equal(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + length),
                               track.begin()))
            << "pass " << at / track.size() << " of the track differs";
    }
}

// The tone fields are seconds, channels, sample rate, bits and whether it is Ogg. The name serves
// as file name, library name and test name, so it must be unique and contain a dot.
const LoopCase LoopCases[] = {
    {"mono.wav", {0.3, 1, 22050, 16, false}},
    {"stereo.wav", {0.5, 2, 44100, 16, false}},
    {"mono.ogg", {0.3, 1, 22050, 16, true}},
    {"stereo.ogg", {0.5, 2, 44100, 16, true}},
};

INSTANTIATE_TEST_SUITE_P(Files, SeamlessRepeat, ::testing::ValuesIn(LoopCases),
                         [](const ::testing::TestParamInfo<LoopCase>& info) {
                             std::string name = info.param.name;
                             // Test names may hold only letters, digits and underscores, so
                             // mono.wav becomes mono_wav.
                             name[name.find('.')] = '_';
                             return name;
                         });

TEST_F(AudioStream, PlaysOnWhileTheMainThreadSleeps)
{
    std::string path = MakeToneFile(m_folder, "intro.ogg", {0.5, 2, 44100, 16, true});
    OpenLibrary({{"intro.ogg", path}});
    CKSVAudioStream music;
    ASSERT_TRUE(music.Load("intro.ogg", true));
    FedPcm fed;
    fed.Attach(*music.m_pStream);
    ASSERT_TRUE(music.Play());
    // Taken straight after Play, before the long wait, to tell the opening fill from what the
    // feeder adds later.
    size_t prefilled = fed.Bytes().size();
    // The main thread blocks (as while the intro loads its pictures): no
    // update, no sound call, until two seconds of music went out (at the
    // mixer's own pace, slower on a busy machine).
    size_t twoSeconds = 2 * 44100 * 4;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The target is 352800 bytes: two seconds of 44100 frames, each with two 16-bit samples. The
    // track lasts half a second, so it has to repeat to get there.
    while (fed.Bytes().size() < twoSeconds && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ALuint voice = music.m_pStream->SourceName();
    EXPECT_EQ(SourceInt(voice, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_GT(prefilled, 0u);
    // The opening fill must stay below the target, or reaching it would prove nothing about the
    // feeder.
    EXPECT_LT(prefilled, twoSeconds);
    EXPECT_GE(fed.Bytes().size(), twoSeconds) << "the feeder refilled the queue meanwhile";
}

TEST_F(AudioStream, WithoutRepeatItEndsAndStartsOverOnPlay)
{
    std::string path = MakeToneFile(m_folder, "jingle.wav", {0.3, 1, 22050, 16, false});
    OpenLibrary({{"jingle.wav", path}});
    std::vector<uint8_t> track = DecodeReference(path, false);
    CKSVAudioStream music;
    ASSERT_TRUE(music.Load("jingle.wav", false));
    FedPcm fed;
    fed.Attach(*music.m_pStream);
    ASSERT_TRUE(music.Play());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // With repeat off, IsPlaying turns false by itself once the track has run out.
    while (music.m_pStream->IsPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(music.m_pStream->IsPlaying()) << "the stream stopped at its end";
    EXPECT_EQ(fed.Bytes(), track) << "the track once";
    ASSERT_TRUE(music.Play());
    std::vector<uint8_t> twice = track;
    twice.insert(twice.end(), track.begin(), track.end());
    // There is no wait after Play, so this needs the whole 0.3 second track to be queued by Play
    // itself. A longer jingle would have to be waited for.
    EXPECT_EQ(fed.Bytes(), twice) << "a new play starts from the beginning";
}

TEST_F(AudioStream, AFeederErrorIsRaisedOnTheMainThread)
{
    std::string path = MakeToneFile(m_folder, "boss.ogg", {0.5, 1, 22050, 16, true});
    OpenLibrary({{"boss.ogg", path}});
    CKSVAudioStream music;
    ASSERT_TRUE(music.Load("boss.ogg", true));
    ASSERT_TRUE(music.Play());
    // The source vanishes under the feeder: its next OpenAL call fails.
    ALuint voice = music.m_pStream->SourceName();
    {
        COpenALLock lock;
        alDeleteSources(1, &voice);
        // Read under the same lock as the deletion, so an error caused by the feeder cannot be
        // mistaken for one of this call.
        ASSERT_EQ(alGetError(), AL_NO_ERROR);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!HasPendingFatal() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(HasPendingFatal()) << "recorded by the feeder, not thrown there";
    try
    {
        // The recorded error surfaces here, in the layer's update on the test's thread, where it
        // can be caught.
        Pass(16.0);
        ADD_FAILURE() << "the sound layer's update raises it";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.SourceFile(), "SoundLayer");
        EXPECT_EQ(error.Description(), "CKSVOggStream:: OpenAL error was raised.");
    }
    EXPECT_FALSE(music.m_pStream->IsPlaying());
}

TEST_F(AudioStream, ShutdownWhilePlayingLeavesStreamsSilent)
{
    std::string path = MakeToneFile(m_folder, "level.ogg", {0.5, 2, 22050, 16, true});
    OpenLibrary({{"level.ogg", path}});
    CKSVAudioStream first;
    CKSVAudioStream second;
    ASSERT_TRUE(first.Load("level.ogg", true));
    // Loaded but never played, so the shutdown meets one stream on the live list and one that is
    // not.
    ASSERT_TRUE(second.Load("level.ogg", true));
    ASSERT_TRUE(first.Play());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    m_layer->Shutdown();
    EXPECT_FALSE(first.m_pStream->IsPlaying());
    // Without the layer Play still reports success, and Stop and Release must also cope with the
    // layer having shut down.
    EXPECT_TRUE(first.Play());
    first.Stop();
    first.Release();
    second.Release();
}
} // namespace
