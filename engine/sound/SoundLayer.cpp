/*
 * Owns the OpenAL device and context and everything that lives on them: the source pool, the
 * listener, the gains and the music device. The constructor opens device, context and music device
 * in that order, and Shutdown takes them down in reverse. Update is the regular pass, which raises
 * fatal errors recorded by other threads, lets the sound classes clear what they no longer use and
 * moves the master fade. A volume change is stored here first and then pushed to the sound
 * classes, which can read the products from EffectsGain and MusicGain. m_soundAvailable gates
 * nearly all of the OpenAL work.
 */
#include "engine/sound/SoundLayer.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/FadeStep.h"
#include "engine/app/GameTrace.h"
#include "engine/app/GameWindow.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "engine/sound/KSVAudioSource.h"
#include "engine/sound/KSVAudioStream.h"
#include "engine/sound/MusicDevice.h"
#include "engine/sound/OpenALLock.h"

#include <AL/al.h>
#include <AL/alut.h>

CSoundLayer* g_pSoundLayer = nullptr;

CSoundLayer::CSoundLayer()
{
    if (g_pSoundLayer)
        GameFatal("SoundLayer", __LINE__, "CSoundLayer already initialized!");
    g_pSoundLayer = this;

    {
        COpenALLock lock;
        m_pDevice = alcOpenDevice(nullptr);
    }
    if (!m_pDevice)
    {
        // The layer stays registered in g_pSoundLayer without a device, so callers still find it
        // and get silent returns.
        m_soundAvailable = 0;
        GameLogText("CSoundLayer:: Sound Card is not Available!\n");
        return;
    }
    // Set before the context is opened, because Shutdown in the catch block frees the device only
    // while this flag is set.
    m_soundAvailable = 1;
    try
    {
        _OpenContext();
    }
    catch (...)
    {
        // A throwing constructor runs no destructor: the device and the
        // global pointer are let go here.
        Shutdown();
        throw;
    }
    // Comes last, since the music feeder runs on the context opened above.
    _OpenMusicDevice();
}

void CSoundLayer::_OpenContext()
{
    {
        COpenALLock lock;
        // Attribute pairs closed by a zero: a request for 100 mono sources.
        const ALCint attributes[] = {ALC_MONO_SOURCES, 100, 0};
        m_pContext = alcCreateContext(m_pDevice, attributes);
        if (m_pContext)
        {
            // Discards an error left over from creating the context.
            alcGetError(m_pDevice);
            alcMakeContextCurrent(m_pContext);
            // The WAV loader needs its own start-up once a context is
            // current; it never opens a device of its own.
            m_alutReady = alutInitWithoutContext(nullptr, nullptr) == AL_TRUE;
        }
    }
    // Tested outside the block above, so the lock is already released when the fatal error is
    // raised.
    if (!m_pContext)
        GameFatal("SoundLayer", __LINE__, "CSoundLayer:: Failed to initialize Open AL\n");

    // The first three values are the direction looked in (+z), the last three the up direction
    // (+y).
    const ALfloat orientation[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    CheckALError(LockedALCall([] { alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f); }));
    CheckALError(LockedALCall([] { alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f); }));
    CheckALError(LockedALCall([&orientation] { alListenerfv(AL_ORIENTATION, orientation); }));
    // Gain falls in a straight line from the reference to the maximum distance and is held beyond
    // them. With distances 100 and 300 and a rolloff of 1, a source at 200 plays at half gain.
    CheckALError(LockedALCall([] { alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED); }));
}

CSoundLayer::~CSoundLayer()
{
    Shutdown();
    if (g_pSoundLayer == this)
        g_pSoundLayer = nullptr;
}

// If both attempts fail, the pointer stays null and only the music is silent; the effects go on.
void CSoundLayer::_OpenMusicDevice()
{
    GameLogText("Initializing Audiere Sound Device...\n");
    m_pMusicDevice = CMusicDevice::Open("directsound");
    if (!m_pMusicDevice)
    {
        GameLogText("Audiere (Error):: Unable to attach to directsound trying default...\n");
        m_pMusicDevice = CMusicDevice::Open(nullptr);
    }
    if (m_pMusicDevice)
        GameLogText("Audiere:: Sound Device Initilized!\n");
    else
        GameLogText("Audiere (Error):: Unable to attach to default device!\n");
}

// May run more than once, for instance after a failed start or again from the destructor. A later
// run finds m_soundAvailable at 0 and skips the OpenAL part.
void CSoundLayer::Shutdown()
{
    m_shuttingDown = true;
    if (m_soundAvailable)
    {
        // The music feeder runs on the context: it is stopped, and the
        // streams' OpenAL objects freed, before the context goes.
        if (m_pMusicDevice)
            m_pMusicDevice->Close();
        // These are the current context and its device, which may differ from the layer's own. The
        // comparisons below keep a handle found both ways from being freed twice.
        ALCcontext* context = nullptr;
        ALCdevice* device = nullptr;
        if (m_pContext)
        {
            CheckALError(LockedALCall([&context] { context = alcGetCurrentContext(); }));
            CheckALError(LockedALCall([&context, &device] { device = context ? alcGetContextsDevice(context) : nullptr; }));
        }
        {
            COpenALLock lock;
            // alutExit goes first, while a context is still current.
            if (m_alutReady)
                alutExit();
            m_alutReady = false;
            if (context)
            {
                // A context must not be current when it is destroyed, and a device can be closed
                // only after its contexts are gone.
                alcMakeContextCurrent(nullptr);
                alcDestroyContext(context);
            }
            // The layer's own handles when the current context is not ours
            // (or there is none yet: a failed start).
            if (m_pContext && m_pContext != context)
            {
                if (alcGetCurrentContext() == m_pContext)
                    alcMakeContextCurrent(nullptr);
                alcDestroyContext(m_pContext);
            }
            if (device)
                alcCloseDevice(device);
            if (m_pDevice && m_pDevice != device)
                alcCloseDevice(m_pDevice);
        }
        m_pContext = nullptr;
        m_pDevice = nullptr;
        // From here on SoundUsable is false, so sound objects released later leave OpenAL alone.
        m_soundAvailable = 0;
        // The slots are only reset, not deleted one by one, as their sources went with the
        // context.
        for (SoundSlot& slot : m_slots)
            slot = SoundSlot();
    }
    // Cleared on every path: the window procedure fades through it.
    if (g_pSoundLayer == this)
        g_pSoundLayer = nullptr;
    // Streams hold references of their own, so the device object may outlive this reset.
    m_pMusicDevice.reset();
    m_shuttingDown = false;
}

// The lock covers only the read; the overload called afterwards may raise a fatal error, which
// must happen unlocked.
void CSoundLayer::CheckALError()
{
    ALenum error = AL_NO_ERROR;
    {
        COpenALLock lock;
        error = alGetError();
    }
    CheckALError(error);
}

void CSoundLayer::CheckALError(ALenum error)
{
    if (error == AL_NO_ERROR)
        return;
    if (m_shuttingDown)
    {
        GameTrace("SoundLayer", __LINE__, "CKSVOggStream:: OpenAL error was raised.");
        return;
    }
    // The window belongs to the main thread; another thread's error is
    // raised there later.
    if (IsMainThread() && g_pApplicationManager && g_pApplicationManager->m_pWindow)
        g_pApplicationManager->m_pWindow->Minimize();
    GameFatal("SoundLayer", __LINE__, "CKSVOggStream:: OpenAL error was raised.");
}

void CSoundLayer::Update()
{
    // A fatal error met by the music feeder or the loading thread.
    RaisePendingFatal();
    if (!m_soundAvailable)
        return;
    CKSVAudioSource::ClearUnusedAll();
    CKSVAudioBuffer::ClearUnusedAll();
    if (!m_fadeActive)
        return;
    float frameTime = g_pApplicationManager ? static_cast<float>(g_pApplicationManager->m_frameTime) : 0.0f;
    float progress = StepFade(m_fadeElapsed, m_fadeDuration, frameTime, m_fadeActive);
    // A fade out mirrors the progress: at 0.25 a fade in gives a master volume of 0.25, a fade out
    // 0.75.
    float master = m_fadeDirection ? progress : 1.0f - progress;
    if (master < 0.0f)
        master = 0.0f;
    if (master > 1.0f)
        master = 1.0f;
    m_masterVolume = master;
    _ApplyAllGains();
}

void CSoundLayer::_ApplyAllGains()
{
    CKSVAudioStream::ApplyVolumeAll();
    CKSVAudioBuffer::ApplyGainAll();
    CKSVAudioSource::UpdateGainAll();
}

// A source name of 0 marks a free slot. When OpenAL refuses a source, the slot is left untouched
// and stays free, and the caller gets null instead of a fatal error.
SoundSlot* CSoundLayer::AllocateSource()
{
    if (!m_soundAvailable)
        return nullptr;
    for (SoundSlot& slot : m_slots)
    {
        if (slot.m_source != 0)
            continue;
        ALuint source = 0;
        if (LockedALCall([&source] { alGenSources(1, &source); }) != AL_NO_ERROR || source == 0)
            return nullptr;
        slot.m_source = source;
        slot.m_playing = 0;
        return &slot;
    }
    return nullptr;
}

// Only the effects classes are refreshed, as the music gain does not depend on this value. With a
// master volume of 0.5, a volume of 0.8 gives a gain of 0.4.
void CSoundLayer::SetEffectsVolume(float volume)
{
    m_effectsVolume = volume;
    CKSVAudioBuffer::ApplyGainAll();
    CKSVAudioSource::UpdateGainAll();
}

void CSoundLayer::SetMusicVolume(float volume)
{
    m_musicVolume = volume;
    CKSVAudioStream::ApplyVolumeAll();
}

// Only records the fade; the master volume first moves in the next Update.
void CSoundLayer::StartFade(int direction, float duration)
{
    float target = direction ? 1.0f : 0.0f;
    if (m_masterVolume == target)
        return;
    m_fadeDuration = duration;
    m_fadeElapsed = 0.0f;
    m_fadeDirection = direction ? 1 : 0;
    m_fadeActive = 1;
}

void CSoundLayer::ResetMasterVolume()
{
    m_masterVolume = 1.0f;
    _ApplyAllGains();
}

void CSoundLayer::SetListenerPosition(float x, float y, float z)
{
    if (!m_soundAvailable)
        return;
    if (LockedALCall([&] { alListener3f(AL_POSITION, x, y, z); }) != AL_NO_ERROR)
        GameFatal("SoundLayer", __LINE__, "CSoundLayer:: Setting Listener Position Failed!");
}

void CSoundLayer::SetListenerVelocity(float x, float y, float z)
{
    if (!m_soundAvailable)
        return;
    if (LockedALCall([&] { alListener3f(AL_VELOCITY, x, y, z); }) != AL_NO_ERROR)
        GameFatal("SoundLayer", __LINE__, "CSoundLayer:: Setting Listener Velocity Failed!");
}

void CSoundLayer::SetListenerOrientation(float atX, float atY, float atZ, float upX, float upY, float upZ)
{
    if (!m_soundAvailable)
        return;
    // OpenAL takes both vectors in one array, the at vector before the up vector.
    const ALfloat orientation[] = {atX, atY, atZ, upX, upY, upZ};
    if (LockedALCall([&orientation] { alListenerfv(AL_ORIENTATION, orientation); }) != AL_NO_ERROR)
        GameFatal("SoundLayer", __LINE__, "CSoundLayer:: Setting Listener Orientation Failed!");
}
