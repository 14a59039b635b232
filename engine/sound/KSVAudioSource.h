#pragma once

#include "engine/sound/LiveList.h"
#include "engine/sound/SoundSlot.h"

#include <cstdint>

// A positional voice on a buffer of a CKSVAudioBuffer.  A source farther
// from the listener than its maximum distance is not started (a
// listener-relative one by its own position, its offset from the
// listener); once started it plays on wherever it moves.
class CKSVAudioSource : public CLiveListLink<CKSVAudioSource>
{
public:
    CKSVAudioSource();
    ~CKSVAudioSource();

    CKSVAudioSource(const CKSVAudioSource&) = delete;
    CKSVAudioSource& operator=(const CKSVAudioSource&) = delete;

    void Play();
    void SetPosition(float x, float y, float z);
    void SetVelocity(float x, float y, float z);
    void SetLooping(bool on);
    void SetPitch(float pitch);
    void SetDistances(float reference, float maximum);
    void SetRelative(bool on);
    void UpdateGain();
    bool IsPlaying();
    void Stop();

    static void UpdateGainAll();
    static void ClearUnusedAll();
    // Stops and frees every source playing the given OpenAL buffer and
    // forgets the buffer: OpenAL keeps a buffer that a source holds.
    static void DetachBuffer(uint32_t bufferName);
    static int LiveCount();

    float m_volume = 1.0f;
    uint32_t m_bufferName = 0;
    float m_positionX = 0.0f;
    float m_positionY = 0.0f;
    float m_positionZ = 0.0f;
    float m_velocityX = 0.0f;
    float m_velocityY = 0.0f;
    float m_velocityZ = 0.0f;
    float m_pitch = 1.0f;
    float m_referenceDistance = 0.0f;
    float m_maxDistance = 0.0f;
    uint8_t m_relative = 0;
    uint8_t m_looping = 0;
    SoundSlot* m_pSource = nullptr;

private:
    void _ClearUnusedSource();
    void _ApplyAll();

    static constinit CLiveList<CKSVAudioSource> s_live;
};
