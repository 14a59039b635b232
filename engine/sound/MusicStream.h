#pragma once

#include <AL/al.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CSoundDecoder;
class CMusicDevice;

// One music stream of the music device: a decoder feeding a few queued
// OpenAL buffers on a source of its own (outside the effects' pool, not
// positioned, not attenuated).  The device's feeder thread keeps the queue
// full, so the music goes on while the main thread is busy; with repeat on,
// the end of the data runs on into its start inside one buffer, so the
// loop has no gap.
class CMusicStream
{
public:
    static constexpr int BufferCount = 4;
    static constexpr size_t BlockFrames = 16384;

    ~CMusicStream();

    CMusicStream(const CMusicStream&) = delete;
    CMusicStream& operator=(const CMusicStream&) = delete;

    // Nothing while playing; after Stop it goes on where it stopped, after
    // the end (without repeat) it starts again from the beginning.
    void Play();
    // Pauses at the current position.
    void Stop();
    bool IsPlaying();
    void SetVolume(float volume);
    void SetRepeat(bool on);
    float GetVolume();
    ALuint SourceName();

    // Every block of PCM handed to OpenAL, in order (tests listen here).
    using FeedObserver = std::function<void(const uint8_t* data, size_t size)>;
    void SetFeedObserver(FeedObserver observer);

private:
    friend class CMusicDevice;
    CMusicStream(std::shared_ptr<CMusicDevice> device, std::unique_ptr<CSoundDecoder> decoder);

    bool _Create();
    // The feeder's pass: refills the processed buffers and restarts a
    // source that ran dry.
    void _Feed();
    // The device closes before the context goes: the OpenAL objects are
    // freed and the stream stays silent from then on.
    void _Close();

    ALenum _Refill(int& queuedNow);
    ALenum _KeepRunning(int queuedNow);
    ALenum _StartFromTheBeginning();
    size_t _DecodeBlock();
    void _ReportError(ALenum error);
    void _DeleteALObjects();

    std::shared_ptr<CMusicDevice> m_pDevice;
    std::unique_ptr<CSoundDecoder> m_pDecoder;
    std::mutex m_lock;
    ALuint m_source = 0;
    ALuint m_buffers[BufferCount] = {};
    std::vector<ALuint> m_freeBuffers;
    std::vector<uint8_t> m_block;
    FeedObserver m_observer;
    float m_volume = 1.0f;
    bool m_repeat = false;
    bool m_playing = false; // wanted playing: the feeder keeps it going
    bool m_paused = false;
    bool m_started = false; // the decoder has been read from
    bool m_ended = false;   // the decoder has nothing more for this run
    bool m_failed = false;
    bool m_closed = false;
};
