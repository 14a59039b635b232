#pragma once

#include "engine/sound/SoundSlot.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cfloat>
#include <cstdint>
#include <memory>

class CLibraryFile;
class CMusicDevice;

// The two sound back ends: an OpenAL device and context for the effects,
// with the pool of sources they share, and the music device for the
// streams.  Holds the effects, music and master volumes, the master fade of
// the focus changes, the listener and the sound library.  Without a sound
// device the game runs silently: every sound operation returns at once.
class CSoundLayer
{
public:
    static constexpr int PoolSize = 32;

    CSoundLayer();
    ~CSoundLayer();

    CSoundLayer(const CSoundLayer&) = delete;
    CSoundLayer& operator=(const CSoundLayer&) = delete;

    void Shutdown();
    void Update();

    // The first free slot with a new OpenAL source; null without sound,
    // with every slot taken, or when OpenAL cannot make a source.
    SoundSlot* AllocateSource();

    void SetEffectsVolume(float volume);
    void SetMusicVolume(float volume);
    // 1 fades in towards 1.0, 0 out towards 0.0; nothing when the master
    // volume is at the target already.
    void StartFade(int direction, float duration);
    // No master fade is running (the last one has reached its end).
    bool IsFadeOver() const { return !m_fadeActive; }
    void ResetMasterVolume();

    void SetListenerPosition(float x, float y, float z);
    void SetListenerVelocity(float x, float y, float z);
    void SetListenerOrientation(float atX, float atY, float atZ, float upX, float upY, float upZ);

    // Reads OpenAL's error (under the OpenAL lock); any error is fatal.
    // During the shutdown it is traced instead: the fatal path would run
    // the shutdown again from inside itself.
    void CheckALError();
    // The same for an error read together with its calls (LockedALCall).
    void CheckALError(ALenum error);

    // A new reference to the music device, null when music is silent.
    std::shared_ptr<CMusicDevice> GetMusicDevice() const { return m_pMusicDevice; }

    bool IsSoundAvailable() const { return m_soundAvailable != 0; }
    float EffectsGain() const { return m_masterVolume * m_effectsVolume; }
    float MusicGain() const { return m_masterVolume * m_musicVolume; }

    // Given to every new positional source.
    float m_defaultReferenceDistance = 100.0f;
    float m_defaultMaxDistance = FLT_MAX;
    SoundSlot m_slots[PoolSize];
    std::shared_ptr<CMusicDevice> m_pMusicDevice;
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 1.0f;
    float m_masterVolume = 1.0f; // the fade level
    float m_fadeDuration = 0.0f; // ms
    float m_fadeElapsed = 0.0f;  // ms
    uint8_t m_fadeDirection = 0;
    uint8_t m_fadeActive = 0;
    uint8_t m_soundAvailable = 0;
    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
    CLibraryFile* m_pLibrary = nullptr;

private:
    void _OpenContext();
    void _ApplyAllGains();
    void _OpenMusicDevice();

    bool m_shuttingDown = false;
    bool m_alutReady = false;
};

extern CSoundLayer* g_pSoundLayer;
