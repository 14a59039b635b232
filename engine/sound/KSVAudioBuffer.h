#pragma once

#include "engine/sound/LiveList.h"
#include "engine/sound/SoundSlot.h"

#include <cstdint>

class CKSVAudioSource;
class CSoundDecoder;

// One sound of the library decoded into an OpenAL buffer, played without a
// position (relative to the listener).  A buffer has at most one voice:
// playing it again restarts it.  Class-wide sounds are statics of this type,
// loaded on the level-loading thread and played on the main thread.
class CKSVAudioBuffer : public CLiveListLink<CKSVAudioBuffer>
{
public:
    CKSVAudioBuffer();
    ~CKSVAudioBuffer();

    CKSVAudioBuffer(const CKSVAudioBuffer&) = delete;
    CKSVAudioBuffer& operator=(const CKSVAudioBuffer&) = delete;

    // Nothing without a sound device.  A name missing from the library is
    // fatal.
    void Load(const char* name);
    void Play(float volume);
    void SetPitch(float pitch);
    void SetLooping(bool on);
    void ApplyGain();
    void Release();
    // A positional voice on this buffer, owned by the caller.
    CKSVAudioSource* CreateSource();

    static void ApplyGainAll();
    static void ClearUnusedAll();
    static int LiveCount();

    uint32_t m_bufferName = 0;
    SoundSlot* m_pSource = nullptr;
    int32_t m_size = 0;
    int32_t m_frequency = 0;
    int32_t m_format = 0;
    void* m_pData = nullptr;
    float m_pitch = 1.0f;
    float m_volume = 1.0f;
    uint8_t m_looping = 0;

private:
    void _ClearUnusedSource();
    // The decoded samples into the OpenAL buffer.
    void _Fill(CSoundDecoder& decoder);

    static constinit CLiveList<CKSVAudioBuffer> s_live;
};
