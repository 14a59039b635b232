/*
 * Plays positioned effects and checks two decisions: whether Play starts a voice at all, judged by
 * the distance to the listener, and which stored settings that voice then carries. The tests share
 * one buffer, holding a three second tone, and make their sources from it. Results are read back
 * from OpenAL by the voice's own name, which can be taken from a source only once Play has
 * attached it, so IsPlaying is asserted first.
 */
#include "engine/sound/KSVAudioBuffer.h"
#include "engine/sound/KSVAudioSource.h"
#include "engine/sound/OpenALLock.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class AudioSource : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        std::string path = MakeToneFile(m_folder, "engine.wav", {3.0, 1, 22050, 16, false});
        OpenLibrary({{"engine.wav", path}});
        m_buffer.Load("engine.wav");
    }

    CKSVAudioBuffer m_buffer;
};

TEST_F(AudioSource, BeyondItsMaximumDistanceItIsNotStarted)
{
    m_layer->SetListenerPosition(100.0f, 50.0f, 0.0f);
    std::unique_ptr<CKSVAudioSource> source(m_buffer.CreateSource());
    EXPECT_EQ(source->m_referenceDistance, 0.0f) << "the layer's defaults as the game sets them";
    EXPECT_EQ(source->m_maxDistance, 500.0f);
    // The source keeps the listener's y and z, so its distance is x - 100. At 600 that is exactly
    // the maximum of 500 and it still starts, while 600.1 is just past it.
    struct Case
    {
        float x;
        bool starts;
    } cases[] = {{700.0f, false}, {600.1f, false}, {600.0f, true}, {500.0f, true}};
    for (const Case& c : cases)
    {
        source->SetPosition(c.x, 50.0f, 0.0f);
        source->Play();
        EXPECT_EQ(source->IsPlaying(), c.starts) << c.x - 100.0f << " units away";
        EXPECT_EQ(BusySlots(*m_layer), c.starts ? 1 : 0);
        // Detaches the voice before the next case. An attached source would restart without the
        // distance test.
        source->Stop();
    }

    // Once started it plays on wherever it goes, attenuated linearly.
    source->SetPosition(500.0f, 50.0f, 0.0f);
    source->SetLooping(true);
    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    ALuint voice = source->m_pSource->m_source;
    EXPECT_EQ(SourceFloat(voice, AL_MAX_DISTANCE), 500.0f);
    EXPECT_EQ(SourceFloat(voice, AL_REFERENCE_DISTANCE), 0.0f);
    EXPECT_EQ(SourceInt(voice, AL_SOURCE_RELATIVE), AL_FALSE);
    source->SetPosition(800.0f, 50.0f, 0.0f);
    EXPECT_TRUE(source->IsPlaying());
    float position[3] = {};
    {
        COpenALLock lock;
        alGetSource3f(voice, AL_POSITION, &position[0], &position[1], &position[2]);
    }
    EXPECT_EQ(position[0], 800.0f);
    // Playing again while attached restarts it in place, with no distance test.
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->m_pSource->m_source, voice);
}

TEST_F(AudioSource, AListenerRelativeSourceIsTestedByItsOwnOffset)
{
    // The listener far from the origin, as after a level played far from
    // it: a relative source at (0, 0, 0) sits on the listener and starts.
    m_layer->SetListenerPosition(5000.0f, 5000.0f, -200.0f);
    // The offset alone counts here. If the listener's position were subtracted too, even x = 0
    // would be over 7000 units away and nothing would start.
    struct Case
    {
        float x;
        bool starts;
    } cases[] = {{0.0f, true}, {500.0f, true}, {500.5f, false}};
    for (const Case& c : cases)
    {
        std::unique_ptr<CKSVAudioSource> source(m_buffer.CreateSource());
        source->SetRelative(true);
        source->SetPosition(c.x, 0.0f, 0.0f);
        source->Play();
        EXPECT_EQ(source->IsPlaying(), c.starts) << c.x << " units from the listener";
    }
    // An absolute source at the origin is 7073 units away and stays silent.
    std::unique_ptr<CKSVAudioSource> absolute(m_buffer.CreateSource());
    absolute->Play();
    EXPECT_FALSE(absolute->IsPlaying());
}

TEST_F(AudioSource, StoredSettingsReachTheVoice)
{
    std::unique_ptr<CKSVAudioSource> source(m_buffer.CreateSource());
    source->SetVelocity(1.0f, 2.0f, 3.0f);
    source->SetPitch(0.5f);
    source->SetDistances(10.0f, 300.0f);
    source->SetRelative(true);
    source->m_volume = 0.5f;
    m_layer->SetEffectsVolume(0.5f);
    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    ALuint voice = source->m_pSource->m_source;
    EXPECT_EQ(SourceFloat(voice, AL_PITCH), 0.5f);
    EXPECT_EQ(SourceFloat(voice, AL_REFERENCE_DISTANCE), 10.0f);
    EXPECT_EQ(SourceFloat(voice, AL_MAX_DISTANCE), 300.0f);
    EXPECT_EQ(SourceInt(voice, AL_SOURCE_RELATIVE), AL_TRUE);
    // The source's own 0.5 times the effects volume of 0.5, with the master volume at full.
    EXPECT_EQ(SourceFloat(voice, AL_GAIN), 0.25f);
    // A change made while the source is attached reaches the playing voice at once, without
    // another Play.
    source->SetDistances(20.0f, 400.0f);
    EXPECT_EQ(SourceFloat(voice, AL_MAX_DISTANCE), 400.0f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(BusySlots(*m_layer), 0);
}
} // namespace
