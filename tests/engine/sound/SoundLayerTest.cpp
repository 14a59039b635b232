/*
 * Checks the sound layer as the owner of the device, the listener, the three volumes and the pool
 * of effect voices. Most tests change a setting, let frames pass so that the layer's update runs,
 * and read the result back from OpenAL or from the captured log. The update moves the master fade
 * on, frees voices that have ended and raises fatal errors recorded on other threads. The last
 * tests take the sound away, by shutting the layer down or by having no device, and show that
 * sounds can still be called and destroyed.
 */
#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "engine/sound/KSVAudioSource.h"
#include "engine/sound/KSVAudioStream.h"
#include "engine/sound/MusicStream.h"
#include "engine/sound/OpenALLock.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
using SoundLayer = SoundTest;

TEST_F(SoundLayer, OpensTheDeviceWithTheGamesSettings)
{
    ASSERT_TRUE(m_layer->IsSoundAvailable()) << "ctest runs with ALSOFT_DRIVERS=null";
    EXPECT_EQ(g_pSoundLayer, m_layer.get());
    EXPECT_TRUE(m_output.Contains("Initializing Audiere Sound Device...\n"
                                  "Audiere (Error):: Unable to attach to directsound trying default...\n"
                                  "Audiere:: Sound Device Initilized!\n"));
    EXPECT_NE(m_layer->GetMusicDevice(), nullptr);
    {
        COpenALLock lock;
        // This model lowers the gain in a straight line from the reference distance to the
        // maximum, and holds it constant outside that range.
        EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_LINEAR_DISTANCE_CLAMPED);
        ALCint mono = 0;
        alcGetIntegerv(m_layer->m_pDevice, ALC_MONO_SOURCES, 1, &mono);
        EXPECT_GE(mono, 100);
        // OpenAL returns the forward vector and then the up vector, three floats each. Index 2 is
        // forward z and index 4 is up y, so the listener faces +z, opposite to OpenAL's default of
        // -z.
        ALfloat orientation[6] = {};
        alGetListenerfv(AL_ORIENTATION, orientation);
        EXPECT_EQ(orientation[2], 1.0f);
        EXPECT_EQ(orientation[4], 1.0f);
    }
    m_layer->SetListenerPosition(10.0f, 20.0f, 0.0f);
    {
        COpenALLock lock;
        ALfloat x = 0, y = 0, z = 0;
        alGetListener3f(AL_POSITION, &x, &y, &z);
        EXPECT_EQ(x, 10.0f);
        EXPECT_EQ(y, 20.0f);
    }
    try
    {
        // The constructor throws, so no destructor runs for this object and nothing can clear the
        // global pointer that belongs to the first layer.
        CSoundLayer second;
        ADD_FAILURE() << "a second sound layer must not start";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.Description(), "CSoundLayer already initialized!");
        EXPECT_EQ(error.SourceFile(), "SoundLayer");
    }
    EXPECT_EQ(g_pSoundLayer, m_layer.get()) << "the failed second one leaves the first in place";

    m_layer->Shutdown();
    EXPECT_EQ(g_pSoundLayer, nullptr);
    EXPECT_FALSE(m_layer->IsSoundAvailable());
    m_layer->Shutdown(); // a second time does nothing
}

TEST_F(SoundLayer, ListenerErrorsAreFatal)
{
    // OpenAL refuses a position that is not a number, and the layer turns that refusal into the
    // game's exception.
    EXPECT_THROW(m_layer->SetListenerPosition(NAN, 0.0f, 0.0f), QRNGameException);
    try
    {
        m_layer->SetListenerOrientation(NAN, 0, 1, 0, 1, 0);
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.Description(), "CSoundLayer:: Setting Listener Orientation Failed!");
    }
}

struct FadeCase
{
    const char* what;
    float startMaster;
    // 0 fades towards silence, 1 towards full volume.
    int direction;
    float duration;
    // Frame times in milliseconds. The masters list needs an entry for each one, since both are
    // read with the same index.
    std::vector<float> frames;
    std::vector<float> masters; // after each frame
    bool activeAfter;
};

void PrintTo(const FadeCase& c, std::ostream* out)
{
    *out << c.what;
}

class MasterFade : public SoundTest, public ::testing::WithParamInterface<FadeCase>
{
};

TEST_P(MasterFade, FollowsItsOwnProgress)
{
    const FadeCase& c = GetParam();
    // Written directly to give the fade its starting level, without applying it to any voice.
    m_layer->m_masterVolume = c.startMaster;
    m_layer->StartFade(c.direction, c.duration);
    for (size_t i = 0; i < c.frames.size(); ++i)
    {
        Pass(c.frames[i]);
        // An exact comparison. The quarter steps have no rounding error as floats, and the 0.6
        // case expects the float nearest to 600 / 1000.
        EXPECT_EQ(m_layer->m_masterVolume, c.masters[i]) << c.what << ", frame " << i;
    }
    EXPECT_EQ(m_layer->m_fadeActive != 0, c.activeAfter) << c.what;
}

const FadeCase FadeCases[] = {
    {"out over 1000 ms in 250 ms frames", 1.0f, 0, 1000.0f, {250, 250, 250, 250}, {0.75f, 0.5f, 0.25f, 0.0f}, false},
    {"in over 1000 ms", 0.0f, 1, 1000.0f, {250, 250, 250}, {0.25f, 0.5f, 0.75f}, true},
    {"a frame past the end clamps", 0.0f, 1, 1000.0f, {600, 600}, {0.6f, 1.0f}, false},
    {"out while already silent does nothing", 0.0f, 0, 1000.0f, {250}, {0.0f}, false},
    {"in while already full does nothing", 1.0f, 1, 1000.0f, {250}, {1.0f}, false},
    // Coming back before the fade out ended: the new fade sets the master
    // from its own progress, not from the level reached.
    {"in from half way", 0.5f, 1, 1000.0f, {250}, {0.25f}, true},
    {"no length ends at once", 1.0f, 0, 0.0f, {16}, {0.0f}, false},
    {"no length, even with no frame time", 0.0f, 1, 0.0f, {0}, {1.0f}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, MasterFade, ::testing::ValuesIn(FadeCases),
                         [](const ::testing::TestParamInfo<FadeCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// A voice's gain is the master volume times its group's volume times its own. Buffers and sources
// use the effects volume, streams the music volume, and a change to any factor must reach voices
// that are already playing.
TEST_F(SoundLayer, GainsFollowTheVolumesAndTheFade)
{
    std::string wav = MakeToneFile(m_folder, "long.wav", {3.0, 1, 22050, 16, false});
    std::string ogg = MakeToneFile(m_folder, "music.ogg", {1.0, 2, 22050, 16, true});
    OpenLibrary({{"long.wav", wav}, {"music.ogg", ogg}});
    CKSVAudioBuffer buffer;
    buffer.Load("long.wav");
    buffer.Play(0.8f);
    std::unique_ptr<CKSVAudioSource> source(buffer.CreateSource());
    source->m_volume = 0.5f;
    source->Play();
    CKSVAudioStream music;
    ASSERT_TRUE(music.Load("music.ogg", true));
    music.SetVolume(0.4f);
    ASSERT_TRUE(music.Play());
    // Asserted before the voice names are read through these pointers, as a play that finds no
    // voice leaves them null.
    ASSERT_NE(buffer.m_pSource, nullptr);
    ASSERT_NE(source->m_pSource, nullptr);
    ALuint bufferVoice = buffer.m_pSource->m_source;
    ALuint sourceVoice = source->m_pSource->m_source;
    ALuint musicVoice = music.m_pStream->SourceName();

    EXPECT_FLOAT_EQ(SourceFloat(bufferVoice, AL_GAIN), 0.8f);
    m_layer->SetEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(SourceFloat(bufferVoice, AL_GAIN), 0.4f) << "halved at once";
    EXPECT_FLOAT_EQ(SourceFloat(sourceVoice, AL_GAIN), 0.25f);
    EXPECT_FLOAT_EQ(SourceFloat(musicVoice, AL_GAIN), 0.4f) << "music keeps its own volume";
    m_layer->SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(SourceFloat(musicVoice, AL_GAIN), 0.2f);

    m_layer->StartFade(0, 1000.0f);
    // A quarter of the fade brings the master to 0.75, so the buffer is at 0.3, the source at
    // 0.1875 and the music at 0.15.
    Pass(250.0f);
    EXPECT_FLOAT_EQ(SourceFloat(bufferVoice, AL_GAIN), 0.75f * 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(SourceFloat(sourceVoice, AL_GAIN), 0.75f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(SourceFloat(musicVoice, AL_GAIN), 0.75f * 0.5f * 0.4f);
    // 250 + 750 ms is exactly the fade's length, so the master reaches zero in this frame.
    Pass(750.0f);
    EXPECT_EQ(SourceFloat(bufferVoice, AL_GAIN), 0.0f);
    EXPECT_EQ(SourceFloat(musicVoice, AL_GAIN), 0.0f);
    // Puts the master back to full and applies it without waiting for an update. The group volumes
    // of 0.5 remain, which gives 0.5 * 0.8 = 0.4 for the buffer.
    m_layer->ResetMasterVolume();
    EXPECT_FLOAT_EQ(SourceFloat(bufferVoice, AL_GAIN), 0.4f);
    EXPECT_FLOAT_EQ(SourceFloat(musicVoice, AL_GAIN), 0.2f);
}

TEST_F(SoundLayer, PoolOfThirtyTwoIsRecycled)
{
    std::string shortTone = MakeToneFile(m_folder, "short.wav", {0.1, 1, 22050, 16, false});
    std::string longTone = MakeToneFile(m_folder, "long.wav", {1.0, 1, 22050, 16, false});
    OpenLibrary({{"short.wav", shortTone}, {"long.wav", longTone}});
    CKSVAudioBuffer longBuffer;
    longBuffer.Load("long.wav");
    std::vector<std::unique_ptr<CKSVAudioSource>> voices;
    for (int i = 0; i < 32; ++i)
    {
        voices.emplace_back(longBuffer.CreateSource());
        voices.back()->SetLooping(true); // busy however slowly the test runs
        voices.back()->Play();
        EXPECT_TRUE(voices.back()->IsPlaying()) << i;
    }
    EXPECT_EQ(BusySlots(*m_layer), 32);
    m_output.Clear();
    CKSVAudioSource extra;
    // Set by hand with the long tone's buffer, so that the full pool and not a missing buffer is
    // what makes this play fail.
    extra.m_bufferName = longBuffer.m_bufferName;
    extra.Play();
    EXPECT_FALSE(extra.IsPlaying()) << "the 33rd play is dropped";
    EXPECT_EQ(m_output.Text(), "CKSVAudioSource::Play Failed to create new Audio Source!\n");
    longBuffer.Play(1.0f);
    EXPECT_EQ(longBuffer.m_pSource, nullptr) << "a buffer finds no voice either, without a word";
    // Asked directly, a full pool answers with null, so every caller has to check for it.
    EXPECT_EQ(m_layer->AllocateSource(), nullptr);
    voices.clear();
    EXPECT_EQ(BusySlots(*m_layer), 0) << "destroyed sources give their slots back";

    // Voices that end by themselves are freed by the updates, in the
    // mixer's own time; one still playing (the looping one) keeps its slot
    // until it ends too.
    CKSVAudioBuffer shortBuffer;
    shortBuffer.Load("short.wav");
    for (int i = 0; i < 32; ++i)
    {
        voices.emplace_back(shortBuffer.CreateSource());
        // Only the first voice loops; the other 31 end after 0.1 seconds.
        voices.back()->SetLooping(i == 0);
        voices.back()->Play();
    }
    shortBuffer.Play(1.0f);
    EXPECT_EQ(BusySlots(*m_layer), 32);
    // Runs updates until no more than the given number of slots is busy. It accepts fewer, because
    // several voices may end between two polls; the exact count is checked afterwards.
    auto updatesLeave = [this](int busy) {
        return WaitUntil([&] {
            Pass(16.0);
            return BusySlots(*m_layer) <= busy;
        });
    };
    EXPECT_TRUE(updatesLeave(1));
    EXPECT_EQ(BusySlots(*m_layer), 1) << "the looping voice plays on";
    EXPECT_NE(voices[0]->m_pSource, nullptr);
    // Turning looping off on a playing voice lets it run to the end of its current pass, and a
    // later update then frees it.
    voices[0]->SetLooping(false);
    EXPECT_TRUE(updatesLeave(0));
    // Freeing a slot also clears the pointer in the source that held it. A stale pointer could
    // otherwise steer a slot that has since gone to another sound.
    for (auto& voice : voices)
        EXPECT_EQ(voice->m_pSource, nullptr);
    shortBuffer.Play(1.0f);
    EXPECT_NE(shortBuffer.m_pSource, nullptr) << "the pool is usable again";
}

TEST_F(SoundLayer, CheckALErrorIsFatalExceptDuringTheShutdown)
{
    {
        COpenALLock lock;
        // OpenAL keeps the error until alGetError reads it, so it is still there when CheckALError
        // looks.
        alSourcef(0x7FFFFFF0, AL_GAIN, 1.0f); // no such source
    }
    try
    {
        m_layer->CheckALError();
        ADD_FAILURE() << "an OpenAL error is fatal";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.Description(), "CKSVOggStream:: OpenAL error was raised.");
        EXPECT_EQ(error.SourceFile(), "SoundLayer");
    }
    // The manager was shut down by the fatal path; the layer is the test's.
    {
        COpenALLock lock;
        // The first error was used up when it was read, so the shutdown needs a new one to find.
        alSourcef(0x7FFFFFF0, AL_GAIN, 1.0f);
    }
    m_output.Clear();
    m_layer->Shutdown();
    // During the shutdown the same error is only traced, and the layer still finishes closing. The
    // line number is left out of the check so that edits to the layer do not break it.
    EXPECT_TRUE(m_output.Contains("GAME_TRACE -- FILE:'SoundLayer' LINE:"));
    EXPECT_TRUE(m_output.Contains(" -- CKSVOggStream:: OpenAL error was raised.\n"));
    EXPECT_EQ(g_pSoundLayer, nullptr);
}

TEST_F(SoundLayer, UpdateRaisesAFatalErrorRecordedElsewhere)
{
    std::thread worker([] { RecordFatal("LevelLoader", 7, "recorded off the main thread"); });
    // Joined first, so the error is certain to be recorded before the update looks for it.
    worker.join();
    try
    {
        m_layer->Update();
        ADD_FAILURE() << "the recorded error is raised";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.Description(), "recorded off the main thread");
    }
    // Raising the error also clears it, so the next update does not throw it again.
    EXPECT_FALSE(HasPendingFatal());
}

TEST_F(SoundLayer, SoundsOutliveTheLayerWithoutTouchingOpenAL)
{
    std::string wav = MakeToneFile(m_folder, "a.wav", {1.0, 1, 22050, 16, false});
    std::string ogg = MakeToneFile(m_folder, "m.ogg", {1.0, 1, 22050, 16, true});
    OpenLibrary({{"a.wav", wav}, {"m.ogg", ogg}});
    // As class-wide sounds and screens' music: they go after the layer.
    auto buffer = std::make_unique<CKSVAudioBuffer>();
    buffer->Load("a.wav");
    buffer->Play(1.0f);
    std::unique_ptr<CKSVAudioSource> source(buffer->CreateSource());
    source->Play();
    auto music = std::make_unique<CKSVAudioStream>();
    ASSERT_TRUE(music->Load("m.ogg", true));
    ASSERT_TRUE(music->Play());
    m_layer->Shutdown();
    m_layer.reset();
    // From here on there is no layer at all, and each of these calls has to notice that before
    // using it.
    buffer->Play(1.0f);
    source->Play();
    EXPECT_TRUE(music->Play()) << "without sound, music reports success";
    music->SetVolume(0.5f);
    source.reset();
    buffer.reset();
    music.reset();
    // The sounds still leave their live lists when they are destroyed, although no layer exists
    // any more.
    EXPECT_EQ(CKSVAudioBuffer::LiveCount(), 0);
    EXPECT_EQ(CKSVAudioSource::LiveCount(), 0);
    EXPECT_EQ(CKSVAudioStream::LiveCount(), 0);
}

TEST(SoundLayerSilent, NoDeviceRunsSilently)
{
    // OpenAL Soft takes its driver from the environment when it starts, so the body runs in a
    // child process that has the setting from the beginning.
    if (!RunInChildWith({{"ALSOFT_DRIVERS", "no-such-driver"}}))
        return;
    // Created before the layer, because the check below compares the complete output of its start.
    CapturedOutput output;
    CApplicationManager manager(false);
    TempFolder folder;
    std::string wav = MakeToneFile(folder, "a.wav", {0.2, 1, 22050, 16, false});
    CLibraryFile library(true);
    ASSERT_TRUE(library.Open(MakeLibrary(folder, {{"a.wav", wav}}).c_str()));
    auto layer = std::make_unique<CSoundLayer>();
    // Set by hand, since this test does not use the fixture. The library is declared before the
    // layer and so outlives it.
    layer->m_pLibrary = &library;
    EXPECT_FALSE(layer->IsSoundAvailable());
    EXPECT_EQ(output.Text(), "CSoundLayer:: Sound Card is not Available!\n") << "and no music device lines";
    EXPECT_EQ(layer->GetMusicDevice(), nullptr);
    output.Clear();

    CKSVAudioBuffer buffer;
    buffer.Load("a.wav");
    buffer.Load("not in the library"); // not even looked up
    EXPECT_EQ(buffer.m_bufferName, 0u);
    buffer.Play(1.0f);
    buffer.SetLooping(true);
    std::unique_ptr<CKSVAudioSource> source(buffer.CreateSource());
    source->SetPosition(1, 2, 3);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    CKSVAudioStream music;
    // With sound this name would be a fatal error. On the silent path Load reports success, so the
    // caller carries on as usual.
    EXPECT_TRUE(music.Load("not in the library either", true));
    EXPECT_TRUE(music.Play());
    music.Stop();
    EXPECT_EQ(layer->AllocateSource(), nullptr);
    layer->SetEffectsVolume(0.3f);
    layer->SetMusicVolume(0.3f);
    layer->SetListenerPosition(1, 2, 3);
    layer->SetListenerVelocity(1, 2, 3);
    layer->SetListenerOrientation(0, 0, 1, 0, 1, 0);
    layer->StartFade(0, 1000.0f);
    manager.m_frameTime = 250.0;
    layer->Update();
    // The only line comes from the source's Play, because its buffer name is still 0. The
    // comparison covers the whole text, so it also shows that all the other calls said nothing.
    EXPECT_EQ(output.Text(), "CKSVAudioSource:: Trying to play a sound source without setting a buffer!\n");
    layer->Shutdown();
    EXPECT_EQ(g_pSoundLayer, nullptr) << "cleared on the silent path too";
    // The buffer, source and music still exist here, so they are destroyed after the layer at the
    // end of the test.
    layer.reset();
}
} // namespace
