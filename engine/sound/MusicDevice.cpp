/*
 * Runs one feeder thread that visits each registered stream about every FeedPeriodMs and keeps its
 * queue filled. OpenSound creates a stream and registers it as a plain pointer; the stream holds a
 * reference to the device and unregisters itself when destroyed. m_lock guards the list and the
 * stop flags, and is taken before a stream's own lock.
 */
#include "engine/sound/MusicDevice.h"

#include "engine/sound/SoundDecoder.h"
#include "engine/sound/MusicStream.h"
#include "engine/sound/OpenALLock.h"

#include <AL/alc.h>

#include <algorithm>
#include <chrono>

std::shared_ptr<CMusicDevice> CMusicDevice::Open(const char* name)
{
    if (name && *name)
        return nullptr;
    {
        COpenALLock lock;
        if (!alcGetCurrentContext())
            return nullptr;
    }
    std::shared_ptr<CMusicDevice> device(new CMusicDevice());
    // Weak, since a shared reference to itself would keep the device alive for good.
    device->m_self = device;
    // The thread gets a plain pointer and does not keep the device alive; the destructor joins it
    // through Close before the members go.
    device->m_feeder = std::thread([raw = device.get()] { raw->_FeederMain(); });
    return device;
}

CMusicDevice::~CMusicDevice()
{
    Close();
}

void CMusicDevice::_FeederMain()
{
    // Held for a whole round and released in the wait, so a stream cannot unregister and be
    // destroyed while it is being fed.
    std::unique_lock<std::mutex> guard(m_lock);
    while (!m_stop)
    {
        for (CMusicStream* stream : m_streams)
        {
            try
            {
                stream->_Feed();
            }
            catch (...)
            {
                // Nothing may leave the thread; an error the stream met is
                // recorded for the main thread already.
            }
        }
        m_wake.wait_for(guard, std::chrono::milliseconds(FeedPeriodMs), [this] { return m_stop; });
    }
}

std::shared_ptr<CMusicStream> CMusicDevice::OpenSound(std::unique_ptr<CSoundDecoder> decoder)
{
    if (!decoder)
        return nullptr;
    std::shared_ptr<CMusicDevice> self = m_self.lock();
    if (!self)
        return nullptr;
    if (IsClosed())
        return nullptr;
    std::shared_ptr<CMusicStream> stream(new CMusicStream(self, std::move(decoder)));
    if (!stream->_Create())
        return nullptr;
    // Declared after stream, so on the early return it unlocks first; the stream's destructor then
    // takes m_lock again in _Unregister.
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_closed)
    {
        // Closed meanwhile: the context still exists until the closing
        // layer destroys it after Close returned.
        stream->_Close();
        return nullptr;
    }
    m_streams.push_back(stream.get());
    return stream;
}

void CMusicDevice::_Unregister(CMusicStream* stream)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_streams.erase(std::remove(m_streams.begin(), m_streams.end(), stream), m_streams.end());
}

void CMusicDevice::Close()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_closed)
            return;
        m_closed = true;
        m_stop = true;
    }
    m_wake.notify_all();
    // m_lock has to be free here, because the feeder needs it to come out of its wait. A thread
    // cannot join itself, hence the id test.
    if (m_feeder.joinable() && m_feeder.get_id() != std::this_thread::get_id())
        m_feeder.join();
    std::lock_guard<std::mutex> guard(m_lock);
    for (CMusicStream* stream : m_streams)
        stream->_Close();
}

bool CMusicDevice::IsClosed()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_closed;
}
