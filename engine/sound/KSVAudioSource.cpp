/*
 * Plays a buffer's sound at a place in the world, through a slot of the sound layer's pool that is
 * held only while needed. The setters store their values and pass them on at once if a slot is
 * held; Play takes a slot if necessary, pushes all stored values to it and starts it. The live
 * sources are linked in s_live, which serves to refresh gains, give up finished voices and take
 * sources off a buffer that is about to be deleted.
 */
#include "engine/sound/KSVAudioSource.h"

#include "engine/app/GameTrace.h"
#include "engine/sound/OpenALLock.h"
#include "engine/sound/SoundAvailable.h"

#include <cfloat>

constinit CLiveList<CKSVAudioSource> CKSVAudioSource::s_live;

// Without a sound layer the maximum distance is FLT_MAX, whose square overflows to infinity, so
// the range test in Play would reject no finite distance.
CKSVAudioSource::CKSVAudioSource()
    : m_referenceDistance(g_pSoundLayer ? g_pSoundLayer->m_defaultReferenceDistance : 100.0f),
      m_maxDistance(g_pSoundLayer ? g_pSoundLayer->m_defaultMaxDistance : FLT_MAX)
{
    s_live.Add(this);
}

// The slot goes back first, so that a destroyed source doesn't keep a voice of the pool.
CKSVAudioSource::~CKSVAudioSource()
{
    Stop();
    s_live.Remove(this);
}

void CKSVAudioSource::Play()
{
    // Also the state after DetachBuffer: a source whose buffer was released can't play again until
    // m_bufferName is set.
    if (m_bufferName == 0)
    {
        GameLogText("CKSVAudioSource:: Trying to play a sound source without setting a buffer!\n");
        return;
    }
    if (!SoundUsable())
    {
        // No device, or the layer is gone (and the pool with it).
        m_pSource = nullptr;
        GameLogText("CKSVAudioSource::Play Failed to create new Audio Source!\n");
        return;
    }
    // A source that holds a slot keeps its buffer selection and isn't tested for range; the play
    // call below starts it again from the beginning.
    if (m_pSource)
        UpdateGain();
    else
    {
        // A listener-relative source's position is its offset from the
        // listener already.
        ALfloat x = 0.0f;
        ALfloat y = 0.0f;
        ALfloat z = 0.0f;
        if (!m_relative)
            g_pSoundLayer->CheckALError(LockedALCall([&] { alGetListener3f(AL_POSITION, &x, &y, &z); }));
        float dx = m_positionX - x;
        float dy = m_positionY - y;
        float dz = m_positionZ - z;
        // Squared, to save the root: an offset of 3, 4, 0 gives 25, which is played with a maximum
        // of 5 (25 is not above 25) but not with 4 (25 is above 16). The test is made only when a
        // slot is to be taken, so a sound that moves out of range later isn't stopped by it.
        float distance = dx * dx + dy * dy + dz * dz;
        // Out of hearing range at the start: not played at all.
        if (distance > m_maxDistance * m_maxDistance)
            return;
        SoundSlot* slot = g_pSoundLayer->AllocateSource();
        if (!slot)
        {
            GameLogText("CKSVAudioSource::Play Failed to create new Audio Source!\n");
            return;
        }
        m_pSource = slot;
        ALuint source = slot->m_source;
        ALuint buffer = m_bufferName;
        if (LockedALCall([source, buffer] { alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer)); }) != AL_NO_ERROR)
            GameFatal("KSVAudioSource", __LINE__, "CKSVAudioSource:: Failed Selecting Audio Buffer!");
    }
    // Values set while no slot was held have not reached OpenAL yet, so all of them are sent
    // before the start.
    _ApplyAll();
    ALuint source = m_pSource->m_source;
    g_pSoundLayer->CheckALError(LockedALCall([source] { alSourcePlay(source); }));
    m_pSource->m_playing = 1;
}

// Needs a held slot and a usable layer, both of which Play has made sure of. The calls share one
// error check.
void CKSVAudioSource::_ApplyAll()
{
    ALuint source = m_pSource->m_source;
    float gain = g_pSoundLayer->EffectsGain() * m_volume;
    g_pSoundLayer->CheckALError(LockedALCall([this, source, gain] {
        alSource3f(source, AL_POSITION, m_positionX, m_positionY, m_positionZ);
        alSource3f(source, AL_VELOCITY, m_velocityX, m_velocityY, m_velocityZ);
        alSourcei(source, AL_LOOPING, m_looping ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_GAIN, gain);
        alSourcef(source, AL_PITCH, m_pitch);
        alSourcef(source, AL_REFERENCE_DISTANCE, m_referenceDistance);
        alSourcef(source, AL_MAX_DISTANCE, m_maxDistance);
        alSourcei(source, AL_SOURCE_RELATIVE, m_relative ? AL_TRUE : AL_FALSE);
    }));
}

void CKSVAudioSource::SetPosition(float x, float y, float z)
{
    m_positionX = x;
    m_positionY = y;
    m_positionZ = z;
    if (m_pSource && SoundUsable())
    {
        ALuint source = m_pSource->m_source;
        g_pSoundLayer->CheckALError(LockedALCall([=] { alSource3f(source, AL_POSITION, x, y, z); }));
    }
}

void CKSVAudioSource::SetVelocity(float x, float y, float z)
{
    m_velocityX = x;
    m_velocityY = y;
    m_velocityZ = z;
    if (m_pSource && SoundUsable())
    {
        ALuint source = m_pSource->m_source;
        g_pSoundLayer->CheckALError(LockedALCall([=] { alSource3f(source, AL_VELOCITY, x, y, z); }));
    }
}

void CKSVAudioSource::SetLooping(bool on)
{
    m_looping = on ? 1 : 0;
    if (m_pSource && SoundUsable())
    {
        ALuint source = m_pSource->m_source;
        g_pSoundLayer->CheckALError(LockedALCall([=] { alSourcei(source, AL_LOOPING, on ? AL_TRUE : AL_FALSE); }));
    }
}

void CKSVAudioSource::SetPitch(float pitch)
{
    m_pitch = pitch;
    if (m_pSource && SoundUsable())
    {
        ALuint source = m_pSource->m_source;
        g_pSoundLayer->CheckALError(LockedALCall([=] { alSourcef(source, AL_PITCH, pitch); }));
    }
}

// The maximum also sets the range that the next Play tests when it has to take a slot.
void CKSVAudioSource::SetDistances(float reference, float maximum)
{
    m_referenceDistance = reference;
    m_maxDistance = maximum;
    if (m_pSource && SoundUsable())
    {
        ALuint source = m_pSource->m_source;
        g_pSoundLayer->CheckALError(LockedALCall([=] {
            alSourcef(source, AL_REFERENCE_DISTANCE, reference);
            alSourcef(source, AL_MAX_DISTANCE, maximum);
        }));
    }
}

// This changes what the stored position means, from a point in the world to an offset from the
// listener. The position itself isn't converted, so the caller has to set a fitting one.
void CKSVAudioSource::SetRelative(bool on)
{
    m_relative = on ? 1 : 0;
    if (m_pSource && SoundUsable())
    {
        ALuint source = m_pSource->m_source;
        g_pSoundLayer->CheckALError(
            LockedALCall([=] { alSourcei(source, AL_SOURCE_RELATIVE, on ? AL_TRUE : AL_FALSE); }));
    }
}

void CKSVAudioSource::UpdateGain()
{
    if (!m_pSource || !SoundUsable())
        return;
    ALuint source = m_pSource->m_source;
    float gain = g_pSoundLayer->EffectsGain() * m_volume;
    g_pSoundLayer->CheckALError(LockedALCall([=] { alSourcef(source, AL_GAIN, gain); }));
}

// Asks OpenAL, because a sound can end by itself while its slot is still held. A paused source
// counts as not playing, and if the query fails the state stays 0, which gives false.
bool CKSVAudioSource::IsPlaying()
{
    if (!m_pSource || !SoundUsable())
        return false;
    ALuint source = m_pSource->m_source;
    ALint state = 0;
    g_pSoundLayer->CheckALError(LockedALCall([&] { alGetSourcei(source, AL_SOURCE_STATE, &state); }));
    return state == AL_PLAYING;
}

// Gives the slot up altogether, so the next Play needs a free one and passes the range test again.
// The buffer name and the stored settings stay.
void CKSVAudioSource::Stop()
{
    FreeSoundSlot(m_pSource);
}

void CKSVAudioSource::_ClearUnusedSource()
{
    ClearSoundSlotIfStopped(m_pSource, "KSVAudioSource", __LINE__,
                            "CKSVAudioSource::_ClearUnusedSource Unable to check if the source is playing!",
                            "CKSVAudioSource::_ClearUnusedSource Unable to Delete sound Source!");
}

void CKSVAudioSource::UpdateGainAll()
{
    s_live.ForEach([](CKSVAudioSource& source) { source.UpdateGain(); });
}

// Sounds that have ended keep their slots until this runs, so it keeps short sounds from using up
// the pool.
void CKSVAudioSource::ClearUnusedAll()
{
    s_live.ForEach([](CKSVAudioSource& source) { source._ClearUnusedSource(); });
}

// CKSVAudioBuffer::Release calls this before it deletes the OpenAL buffer, since several sources
// may be playing the same one.
void CKSVAudioSource::DetachBuffer(uint32_t bufferName)
{
    // 0 means no buffer, so it must not match the sources that have none.
    if (bufferName == 0)
        return;
    s_live.ForEach([bufferName](CKSVAudioSource& source) {
        // Leaves only the lambda; the walk goes on with the next source.
        if (source.m_bufferName != bufferName)
            return;
        FreeSoundSlot(source.m_pSource);
        // OpenAL may give a deleted name to a new buffer, and a source that kept the old one would
        // then play a different sound.
        source.m_bufferName = 0;
    });
}

int CKSVAudioSource::LiveCount()
{
    return s_live.Count();
}
