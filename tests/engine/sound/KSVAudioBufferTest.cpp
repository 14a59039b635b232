/*
 * Checks how sound files from a library become OpenAL buffers, how voices hold those buffers and
 * let them go, and how bad data is handled. A test writes tone files, packs them into a library,
 * loads one by name and then asks OpenAL itself for the state of the buffer or voice. Loading
 * comes before playing, and Release has to take the buffer away from all voices before it can be
 * deleted. A fatal error on a loading thread is also recorded, to be raised again on the main
 * thread. The last test drives the Vorbis callbacks directly on a small array.
 */
#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "engine/sound/KSVAudioSource.h"
#include "engine/sound/OpenALLock.h"
#include "engine/sound/VorbisMemoryReader.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tools/SoundLibraryWriter.h"

#include <gtest/gtest.h>

#include <ostream>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace
{
// One file to generate and the format its buffer should have. The expected channels and bits stand
// apart from the tone's own, so the check does not just compare the input with itself.
struct LoadCase
{
    const char* name;
    ToneFile tone;
    ALint channels;
    ALint bits;
};

// GoogleTest finds this function by its name and argument type and prints the case's name with it,
// where it would otherwise dump the struct's bytes.
void PrintTo(const LoadCase& c, std::ostream* out)
{
    *out << c.name;
}

class BufferLoad : public SoundTest, public ::testing::WithParamInterface<LoadCase>
{
};

// The PCM size an Ogg Vorbis file decodes to, by vorbisfile itself.
long long OggPcmBytes(const std::string& path)
{
    OggVorbis_File file;
    EXPECT_EQ(ov_fopen(path.c_str(), &file), 0);
    // With -1 both calls cover the file as a whole. The total counts samples per channel, so it is
    // multiplied by the channels and by two bytes for 16-bit output.
    long long bytes = ov_pcm_total(&file, -1) * ov_info(&file, -1)->channels * 2;
    ov_clear(&file);
    return bytes;
}

TEST_P(BufferLoad, DecodesIntoOneBufferOfTheRightFormat)
{
    const LoadCase& c = GetParam();
    std::string path = MakeToneFile(m_folder, c.name, c.tone);
    OpenLibrary({{c.name, path}});
    CKSVAudioBuffer buffer;
    buffer.Load(c.name);
    ASSERT_NE(buffer.m_bufferName, 0u);
    EXPECT_EQ(BufferInt(buffer.m_bufferName, AL_CHANNELS), c.channels);
    EXPECT_EQ(BufferInt(buffer.m_bufferName, AL_BITS), c.bits);
    EXPECT_EQ(BufferInt(buffer.m_bufferName, AL_FREQUENCY), c.tone.rate);
    // 0.2 has no exact binary form, so the product is rounded, since plain truncation could lose a
    // frame. For mono.wav that gives 0.2 * 22050 = 4410 frames, and 4410 * 1 * 16 / 8 = 8820
    // bytes.
    long long frames = std::llround(c.tone.seconds * c.tone.rate);
    long long expected = c.tone.ogg ? OggPcmBytes(path) : frames * c.channels * c.bits / 8;
    // Exactly the decoded bytes, not the unfilled rest of the last chunk.
    EXPECT_EQ(BufferInt(buffer.m_bufferName, AL_SIZE), expected);
    EXPECT_EQ(buffer.m_size, expected);
    // The decoded samples are no longer held in main memory once the load is done.
    EXPECT_EQ(buffer.m_pData, nullptr);
    buffer.Play(1.0f);
    ASSERT_NE(buffer.m_pSource, nullptr);
    EXPECT_EQ(SourceInt(buffer.m_pSource->m_source, AL_SOURCE_STATE), AL_PLAYING);
    // A relative source is placed with respect to the listener, so moving the listener does not
    // change how the buffer's own voice sounds.
    EXPECT_EQ(SourceInt(buffer.m_pSource->m_source, AL_SOURCE_RELATIVE), AL_TRUE);
}

// The tone's values are seconds, channels, rate, bits and whether it is Ogg. The long file has 7 *
// 44100 * 4 = 1234800 bytes, which fill two chunks of 524288 and leave 186224 for the third, so it
// covers both joined chunks and a partly filled last one.
const LoadCase LoadCases[] = {
    {"mono.wav", {0.2, 1, 22050, 16, false}, 1, 16},
    {"stereo.wav", {0.25, 2, 44100, 16, false}, 2, 16},
    {"mono8.wav", {0.2, 1, 11025, 8, false}, 1, 8},
    {"mono.ogg", {0.5, 1, 22050, 16, true}, 1, 16},
    {"stereo.ogg", {0.5, 2, 44100, 16, true}, 2, 16},
    // 1.2 MB of PCM: three chunks of 512 KiB.
    {"long.ogg", {7.0, 2, 44100, 16, true}, 2, 16},
};

INSTANTIATE_TEST_SUITE_P(Files, BufferLoad, ::testing::ValuesIn(LoadCases),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                             std::string name = info.param.name;
                             // Test names may hold only letters, digits and underscores, so
                             // "mono.wav" becomes "mono_wav". A case name needs exactly one dot:
                             // without one the index would lie outside the string, and a second
                             // one would remain.
                             name[name.find('.')] = '_';
                             return name;
                         });

using AudioBuffer = SoundTest;

TEST_F(AudioBuffer, PlayingAgainRestartsTheOneVoice)
{
    std::string path = MakeToneFile(m_folder, "fire.wav", {2.0, 1, 22050, 16, false});
    OpenLibrary({{"Fire01.WAV", path}});
    CKSVAudioBuffer buffer;
    // The library holds the name as "Fire01.WAV", so this also shows that the lookup ignores case.
    buffer.Load("fire01.wav");
    buffer.Play(1.0f);
    ASSERT_NE(buffer.m_pSource, nullptr);
    // The slot is kept to show after the second Play that the same voice was used again.
    SoundSlot* slot = buffer.m_pSource;
    // Some way into the tone, however late the mixer is on a busy machine.
    WaitUntil([slot] { return SourceFloat(slot->m_source, AL_SEC_OFFSET) > 0.1f; });
    float before = SourceFloat(slot->m_source, AL_SEC_OFFSET);
    EXPECT_GT(before, 0.1f);
    buffer.SetPitch(1.5f);
    EXPECT_FLOAT_EQ(SourceFloat(slot->m_source, AL_PITCH), 1.5f) << "applied at once to the attached voice";
    buffer.Play(0.5f);
    EXPECT_EQ(buffer.m_pSource, slot);
    EXPECT_EQ(BusySlots(*m_layer), 1) << "no second voice";
    EXPECT_LT(SourceFloat(slot->m_source, AL_SEC_OFFSET), before) << "from the start again";
    EXPECT_FLOAT_EQ(SourceFloat(slot->m_source, AL_GAIN), 0.5f);
    buffer.SetLooping(true);
    EXPECT_EQ(SourceInt(slot->m_source, AL_LOOPING), AL_TRUE);
}

TEST_F(AudioBuffer, ReleaseFreesTheVoicesStillHoldingTheBuffer)
{
    std::string path = MakeToneFile(m_folder, "short.wav", {0.05, 1, 22050, 16, false});
    OpenLibrary({{"short.wav", path}});
    CKSVAudioBuffer buffer;
    buffer.Load("short.wav");
    // CreateSource hands over ownership. The sources are declared after the buffer and so are
    // destroyed before it.
    std::unique_ptr<CKSVAudioSource> playing(buffer.CreateSource());
    std::unique_ptr<CKSVAudioSource> finished(buffer.CreateSource());
    // Looping keeps this voice playing however long the wait for the other one takes.
    playing->SetLooping(true);
    playing->Play();
    finished->Play();
    // Stopped, but not yet freed by an update: it still holds the buffer.
    // The mixer plays it out in its own time, later on a busy machine.
    ASSERT_NE(finished->m_pSource, nullptr);
    ALuint finishedVoice = finished->m_pSource->m_source;
    WaitUntil([finishedVoice] { return SourceInt(finishedVoice, AL_SOURCE_STATE) == AL_STOPPED; });
    EXPECT_EQ(SourceInt(finished->m_pSource->m_source, AL_SOURCE_STATE), AL_STOPPED);
    // A third voice, the buffer's own, now holds the buffer too. OpenAL refuses to delete a buffer
    // that is attached to any source, playing or stopped, so Release has to detach all three.
    buffer.Play(1.0f);
    EXPECT_NO_THROW(buffer.Release()) << "a level's unload is no fatal exit";
    EXPECT_EQ(buffer.m_bufferName, 0u);
    EXPECT_EQ(buffer.m_pSource, nullptr);
    // The sources must forget their voices as well, since a freed slot may later be given to
    // another sound.
    EXPECT_EQ(playing->m_pSource, nullptr);
    EXPECT_EQ(finished->m_pSource, nullptr);
    EXPECT_EQ(BusySlots(*m_layer), 0);
    m_output.Clear();
    playing->Play();
    EXPECT_EQ(m_output.Text(), "CKSVAudioSource:: Trying to play a sound source without setting a buffer!\n")
        << "a source of a released buffer stays silent";
    // Loaded again, the buffer gets a new name.
    buffer.Load("short.wav");
    EXPECT_NE(buffer.m_bufferName, 0u);
}

TEST_F(AudioBuffer, MissingNameIsFatal)
{
    std::string path = MakeToneFile(m_folder, "a.wav", {0.05, 1, 22050, 16, false});
    OpenLibrary({{"a.wav", path}});
    CKSVAudioBuffer buffer;
    try
    {
        buffer.Load("HatchDropped.WAV");
        ADD_FAILURE() << "a missing sound is fatal";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.SourceFile(), "KSVAudioBuffer");
        // The message repeats the name just as the caller wrote it.
        EXPECT_EQ(error.Description(), "CKSVAudioBuffer:: Unable to find audio file 'HatchDropped.WAV' in library!");
    }
}

TEST_F(AudioBuffer, LoadedOnTheLoadingThreadPlayedOnTheMainThread)
{
    std::string wav = MakeToneFile(m_folder, "a.wav", {0.5, 1, 22050, 16, false});
    std::string ogg = MakeToneFile(m_folder, "b.ogg", {0.5, 1, 22050, 16, true});
    OpenLibrary({{"a.wav", wav}, {"b.ogg", ogg}});
    CKSVAudioBuffer first;
    CKSVAudioBuffer second;
    CKSVAudioBuffer third;
    bool unwound = false;
    std::thread loader([&] {
        // An exception that leaves a thread's function ends the program, so the worker has to
        // catch it itself.
        try
        {
            first.Load("a.wav");
            second.Load("b.ogg");
            third.Load("c.wav"); // missing: the worker is unwound
        }
        catch (const QRNGameException&)
        {
            unwound = true;
        }
    });
    loader.join();
    EXPECT_TRUE(unwound);
    // The error also remains recorded after the worker caught it, and the next pass on the main
    // thread raises it with the same text.
    ASSERT_TRUE(HasPendingFatal());
    try
    {
        Pass(16.0);
        ADD_FAILURE() << "raised on the main thread";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.Description(), "CKSVAudioBuffer:: Unable to find audio file 'c.wav' in library!");
    }
    // The failure of the third load leaves the two buffers loaded before it usable.
    first.Play(1.0f);
    second.Play(1.0f);
    ASSERT_NE(first.m_pSource, nullptr);
    ASSERT_NE(second.m_pSource, nullptr);
    EXPECT_EQ(SourceInt(first.m_pSource->m_source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(SourceInt(second.m_pSource->m_source, AL_SOURCE_STATE), AL_PLAYING);
}

// Sound files that do not decode as they claim, as a corrupt library may
// hold them.
TEST_F(AudioBuffer, BrokenDataTakesItsFailurePath)
{
    std::vector<uint8_t> wave = MakeWaveImage(MakeTone(440.0f, 100, 1, 22050, 0.5f), 1, 22050);
    // The 44 bytes of header stay whole and 100 bytes of samples follow, so the buffer can hold at
    // most 100 bytes whatever size the header claims.
    std::vector<uint8_t> truncatedWave(wave.begin(), wave.begin() + 44 + 100); // data chunk claims more
    std::vector<uint8_t> ogg;
    ASSERT_TRUE(EncodeOggVorbis(MakeTone(440.0f, 3000, 2, 22050, 0.5f), 2, 22050, ogg));
    std::vector<uint8_t> truncatedOgg(ogg.begin(), ogg.begin() + static_cast<long>(ogg.size() / 2));
    // A run of one repeated byte contains neither the RIFF nor the Ogg marker. The same bytes go
    // in once as each type, so both decoders meet data they cannot recognise.
    std::vector<uint8_t> notOgg(200, 0x55);
    CSoundLibraryWriter writer;
    ASSERT_TRUE(writer.Add("truncated.wav", 0, truncatedWave));
    ASSERT_TRUE(writer.Add("truncated.ogg", 1, truncatedOgg));
    ASSERT_TRUE(writer.Add("garbage.ogg", 1, notOgg));
    ASSERT_TRUE(writer.Add("garbage.wav", 0, notOgg));
    ASSERT_TRUE(writer.Write(m_folder.File("broken.kap")));
    ASSERT_TRUE(m_library.Open(m_folder.File("broken.kap").c_str()));
    // The library is packed by hand from bytes in memory here, so the layer has to be pointed at
    // it before the first load.
    m_layer->m_pLibrary = &m_library;

    CKSVAudioBuffer buffer;
    // Whatever the loader makes of a short data chunk, it reads nothing past
    // the entry's bytes (the sanitizer build watches).
    try
    {
        buffer.Load("truncated.wav");
        EXPECT_LE(BufferInt(buffer.m_bufferName, AL_SIZE), 100);
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.Description(), "CKSVAudioBuffer:: Failed to load audio file in library!");
    }
    m_output.Clear();
    // Data that breaks off in the middle is not fatal, unlike data that cannot be opened at all.
    // The load ends without a message and leaves a valid but empty buffer.
    buffer.Load("truncated.ogg");
    EXPECT_EQ(BufferInt(buffer.m_bufferName, AL_SIZE), 0) << "a decoding error abandons the load";
    EXPECT_EQ(m_output.Text(), "");
    try
    {
        buffer.Load("garbage.ogg");
        ADD_FAILURE();
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.Description(), "CKSVAudioBuffer:: Could not read Ogg file from memory");
    }
    EXPECT_THROW(buffer.Load("garbage.wav"), QRNGameException);
}

TEST_F(AudioBuffer, OggWithMoreThanTwoChannelsIsRefused)
{
    std::string path = MakeToneFile(m_folder, "surround.ogg", {0.3, 3, 22050, 16, true});
    OpenLibrary({{"surround.ogg", path}});
    CKSVAudioBuffer buffer;
    // Three channels are refused with a trace and no exception, so the game goes on and the sound
    // is merely silent.
    buffer.Load("surround.ogg");
    EXPECT_EQ(BufferInt(buffer.m_bufferName, AL_SIZE), 0);
    EXPECT_TRUE(m_output.Contains("GAME_TRACE -- FILE:'KSVAudioBuffer'"));
    EXPECT_TRUE(m_output.Contains("CKSVAudioBuffer:: Ogg file with 3 channels is not played!"));
    buffer.Play(1.0f); // an empty buffer plays nothing, harmlessly
}

// One seek: the position before it, the offset and origin given, and the position expected
// afterwards.
struct ReaderCase
{
    const char* what;
    size_t start;
    int64_t offset;
    int whence;
    size_t position;
};

TEST(VorbisMemoryReader, SeeksStayInsideTheData)
{
    const uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Targets outside the ten bytes are moved to the nearest end: 3 + 8 = 11 becomes 10, and 3 - 4
    // = -1 becomes 0. The huge offsets would overflow if simply added to the position, so the
    // limit has to be applied without forming that sum.
    const ReaderCase cases[] = {
        {"set", 3, 7, SEEK_SET, 7},
        {"set past the end", 3, 11, SEEK_SET, 10},
        {"set before the start", 3, -4, SEEK_SET, 0},
        {"current forward", 3, 4, SEEK_CUR, 7},
        {"current past the end", 3, 8, SEEK_CUR, 10},
        {"current back", 3, -3, SEEK_CUR, 0},
        {"current before the start", 3, -4, SEEK_CUR, 0},
        {"end", 3, 0, SEEK_END, 10},
        {"end back", 3, -2, SEEK_END, 8},
        {"end forward", 3, 5, SEEK_END, 10},
        {"end before the start", 3, -20, SEEK_END, 0},
        {"huge", 3, INT64_MAX, SEEK_CUR, 10},
        {"huge back", 3, INT64_MIN, SEEK_CUR, 0},
    };
    for (const ReaderCase& c : cases)
    {
        VorbisMemoryReader reader;
        reader.data = bytes;
        reader.size = sizeof bytes;
        reader.position = c.start;
        // A seek that was cut to the data still reports success, so the caller learns the real
        // position from VorbisTell.
        EXPECT_EQ(VorbisSeek(&reader, c.offset, c.whence), 0) << c.what;
        EXPECT_EQ(VorbisTell(&reader), static_cast<long>(c.position)) << c.what;
        // The target is larger than the data, so the amount read is limited by what is left and
        // not by the space offered.
        uint8_t out[16] = {};
        size_t got = VorbisRead(out, 1, sizeof out, &reader);
        EXPECT_EQ(got, sizeof bytes - c.position) << c.what << ": a read copies only what is left";
        // At position 10 nothing is copied, and bytes[10] would lie outside the array.
        if (got > 0)
        {
            EXPECT_EQ(out[0], bytes[c.position]) << c.what;
        }
    }

    VorbisMemoryReader reader;
    reader.data = bytes;
    reader.size = sizeof bytes;
    uint8_t out[4] = {};
    EXPECT_EQ(VorbisRead(out, 1, 4, &reader), 4u);
    // fread would return 2 here, the number of elements. This callback counts bytes, so two
    // elements of two bytes give 4.
    EXPECT_EQ(VorbisRead(out, 2, 2, &reader), 4u) << "bytes, element size 2";
    EXPECT_EQ(VorbisRead(out, 1, 4, &reader), 2u) << "straddling the end";
    EXPECT_EQ(VorbisRead(out, 1, 4, &reader), 0u) << "at the end";
    // Even the largest possible count gives 0 at the end, so the request must be limited to the
    // remaining bytes before any copy.
    EXPECT_EQ(VorbisRead(out, 1, SIZE_MAX, &reader), 0u);
    EXPECT_EQ(VorbisClose(&reader), 0);

    // An error recorded earlier would satisfy the check below, so the record is emptied first.
    ClearPendingFatal();
    reader.position = 2;
    // An unknown origin fails and leaves the position at 2. The callback does not throw, because
    // vorbisfile calls it from C code, which an exception should not pass through.
    EXPECT_EQ(VorbisSeek(&reader, 0, 42), -1);
    EXPECT_TRUE(reader.failed);
    EXPECT_EQ(reader.position, 2u);
    EXPECT_TRUE(HasPendingFatal()) << "a callback records the error for the main thread";
    try
    {
        RaisePendingFatal();
        ADD_FAILURE();
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.SourceFile(), "KSVAudioBuffer");
        EXPECT_EQ(error.Description(), "KSVAudioBuffer: *** ERROR *** Unknown seek command in VorbisSeek.");
    }
}
} // namespace
