#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CSoundDecoder;
class CMusicStream;

// The music output: streams played on the sound layer's own OpenAL
// context (a second device would need a second context, and only one can
// be current), with one feeder thread that keeps every playing stream's
// queue full.  Handed out by reference; the sound layer closes it before
// its context goes.
class CMusicDevice
{
public:
    static constexpr int FeedPeriodMs = 10;

    // Only the default output (no name) exists here; a named one, such as
    // "directsound", does not open.  Null without a current OpenAL context.
    static std::shared_ptr<CMusicDevice> Open(const char* name);
    ~CMusicDevice();

    CMusicDevice(const CMusicDevice&) = delete;
    CMusicDevice& operator=(const CMusicDevice&) = delete;

    // A streaming sound on the decoder; null when the device is closed or
    // OpenAL has no source for it.
    std::shared_ptr<CMusicStream> OpenSound(std::unique_ptr<CSoundDecoder> decoder);

    // Stops and joins the feeder, then frees the OpenAL objects of every
    // stream still open; streams made before stay valid and silent.
    void Close();
    bool IsClosed();

private:
    friend class CMusicStream;
    CMusicDevice() = default;
    void _Unregister(CMusicStream* stream);
    void _FeederMain();

    std::weak_ptr<CMusicDevice> m_self;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<CMusicStream*> m_streams;
    std::thread m_feeder;
    bool m_stop = false;
    bool m_closed = false;
};
