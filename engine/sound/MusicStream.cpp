/*
 * Plays decoded music through one OpenAL source and a small set of buffers that circulate between
 * the source's queue and m_freeBuffers. Play fills the first buffers and starts the source; after
 * that the device's feeder calls _Feed, which takes back played buffers, decodes into them and
 * restarts a source that ran dry. m_lock guards the whole state, and the private helpers expect it
 * to be held once the stream is registered. OpenAL errors are carried out of the locked part and
 * reported afterwards. An error while feeding or starting sets m_failed, after which the stream is
 * neither fed nor started again.
 */
#include "engine/sound/MusicStream.h"

#include "engine/app/GameTrace.h"
#include "engine/sound/SoundDecoder.h"
#include "engine/sound/MusicDevice.h"
#include "engine/sound/OpenALLock.h"
#include "engine/sound/SoundLayer.h"

#include <algorithm>

namespace
{
const char* const ALErrorText = "CKSVOggStream:: OpenAL error was raised.";
} // namespace

CMusicStream::CMusicStream(std::shared_ptr<CMusicDevice> device, std::unique_ptr<CSoundDecoder> decoder)
    : m_pDevice(std::move(device)), m_pDecoder(std::move(decoder))
{
    // A block is a whole number of frames, so the decoder can fill it to the last byte.
    m_block.resize(BlockFrames * static_cast<size_t>(m_pDecoder->FrameBytes()));
}

CMusicStream::~CMusicStream()
{
    // Comes before m_lock is taken: the feeder locks the device first and the stream second, and
    // the opposite order here could deadlock. Once it returns, the feeder no longer knows this
    // stream.
    m_pDevice->_Unregister(this);
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_closed)
        _DeleteALObjects();
    m_closed = true;
}

bool CMusicStream::_Create()
{
    COpenALLock lock;
    alGenSources(1, &m_source);
    if (alGetError() != AL_NO_ERROR)
    {
        m_source = 0;
        // Marks the stream closed on each failure path, so the destructor does not delete the
        // OpenAL objects again.
        m_closed = true;
        return false;
    }
    alGenBuffers(BufferCount, m_buffers);
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteSources(1, &m_source);
        // Clears an error the delete may have left, so that it is not blamed on a later call.
        alGetError();
        m_source = 0;
        std::fill(std::begin(m_buffers), std::end(m_buffers), 0u);
        m_closed = true;
        return false;
    }
    // Music is heard the same wherever the listener is.
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(m_source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(m_source, AL_GAIN, m_volume);
    if (alGetError() != AL_NO_ERROR)
    {
        _DeleteALObjects();
        m_closed = true;
        return false;
    }
    m_freeBuffers.assign(std::begin(m_buffers), std::end(m_buffers));
    return true;
}

// The order matters: OpenAL refuses to delete a buffer that a source still holds, so the source is
// stopped, emptied and deleted first. The names are zeroed afterwards, which makes a second call
// harmless.
void CMusicStream::_DeleteALObjects()
{
    ALenum error = LockedALCall([this] {
        if (m_source)
        {
            alSourceStop(m_source);
            alSourcei(m_source, AL_BUFFER, 0);
            alDeleteSources(1, &m_source);
        }
        if (m_buffers[0])
            alDeleteBuffers(BufferCount, m_buffers);
    });
    m_source = 0;
    std::fill(std::begin(m_buffers), std::end(m_buffers), 0u);
    m_freeBuffers.clear();
    if (error != AL_NO_ERROR)
        GameTrace("SoundLayer", __LINE__, "%s", ALErrorText);
}

void CMusicStream::_Close()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_closed)
        return;
    _DeleteALObjects();
    m_closed = true;
    m_playing = false;
}

// Called after m_lock is released. If the fatal path shuts the sound layer down, closing the
// device comes back into _Close, which takes the same non-recursive lock.
void CMusicStream::_ReportError(ALenum error)
{
    if (error == AL_NO_ERROR)
        return;
    // The main thread takes the fatal path at once; the feeder and the
    // loading thread leave it to the main thread's next check.
    if (IsMainThread() && g_pSoundLayer)
        g_pSoundLayer->CheckALError(error);
    else
        RecordFatal("SoundLayer", __LINE__, ALErrorText);
}

// Fills m_block and returns the bytes written, which can be above 0 even when m_ended is set. With
// a block of 4096 bytes and 1000 left in the data, repeat off gives a last block of 1000; repeat
// on rewinds and fills the other 3096 from the start. A negative read ends the stream even with
// repeat on.
size_t CMusicStream::_DecodeBlock()
{
    size_t filled = 0;
    bool rewoundEmpty = false;
    while (filled < m_block.size())
    {
        long got = m_pDecoder->ReadPastHoles(m_block.data() + filled, m_block.size() - filled);
        if (got > 0)
        {
            filled += static_cast<size_t>(got);
            rewoundEmpty = false;
            continue;
        }
        if (m_pDecoder->Failed())
        {
            m_failed = true; // recorded for the main thread by the callback
            m_ended = true;
            break;
        }
        // The end of the data (or undecodable data): with repeat on, the
        // start follows in the same block.  A rewind that yields nothing
        // ends the stream.
        if (got == 0 && m_repeat && !rewoundEmpty && m_pDecoder->Rewind())
        {
            rewoundEmpty = true;
            continue;
        }
        m_ended = true;
        break;
    }
    return filled;
}

// Moves played buffers to m_freeBuffers, then decodes and queues until none is free or the data
// ends. queuedNow tells the caller how many blocks were added in this pass.
ALenum CMusicStream::_Refill(int& queuedNow)
{
    queuedNow = 0;
    ALint processed = 0;
    ALenum error = LockedALCall([&] { alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed); });
    for (ALint i = 0; i < processed && error == AL_NO_ERROR; ++i)
    {
        ALuint buffer = 0;
        error = LockedALCall([&] { alSourceUnqueueBuffers(m_source, 1, &buffer); });
        if (error == AL_NO_ERROR)
            m_freeBuffers.push_back(buffer);
    }
    while (error == AL_NO_ERROR && !m_freeBuffers.empty() && !m_ended && !m_failed)
    {
        size_t size = _DecodeBlock();
        if (size == 0)
            break;
        ALuint buffer = m_freeBuffers.back();
        error = LockedALCall([&] {
            alBufferData(buffer, m_pDecoder->Format(), m_block.data(), static_cast<ALsizei>(size), m_pDecoder->Rate());
            alSourceQueueBuffers(m_source, 1, &buffer);
        });
        if (error != AL_NO_ERROR)
            break;
        // Popped only after the buffer is queued, so a failed or empty pass does not lose it.
        m_freeBuffers.pop_back();
        ++queuedNow;
        if (m_observer)
            m_observer(m_block.data(), size);
    }
    return error;
}

ALenum CMusicStream::_KeepRunning(int queuedNow)
{
    ALint state = 0;
    ALint queued = 0;
    ALenum error = LockedALCall([&] {
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    });
    if (error != AL_NO_ERROR || state == AL_PLAYING)
        return error;
    // Ran dry, or finished.  A stopped source counts every queued buffer as
    // played: the ones queued before this pass are let go, so playing on
    // does not repeat them.
    for (ALint i = queuedNow; i < queued && error == AL_NO_ERROR; ++i)
    {
        ALuint buffer = 0;
        error = LockedALCall([&] { alSourceUnqueueBuffers(m_source, 1, &buffer); });
        if (error == AL_NO_ERROR)
            m_freeBuffers.push_back(buffer);
    }
    if (error != AL_NO_ERROR)
        return error;
    if (queuedNow > 0)
        return LockedALCall([this] { alSourcePlay(m_source); });
    // m_ended alone does not stop playback: the queued blocks play out first, and the stream
    // counts as playing until the source has stopped. If data is left, the source stopped just
    // after _Refill looked, and the next pass fills the freed buffers.
    if (m_ended || m_failed)
    {
        // Over: a later Play starts from the beginning.
        m_playing = false;
        m_paused = false;
    }
    return AL_NO_ERROR;
}

void CMusicStream::_Feed()
{
    ALenum error = AL_NO_ERROR;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_closed || m_failed || !m_playing)
            return;
        int queuedNow = 0;
        error = _Refill(queuedNow);
        if (error == AL_NO_ERROR)
            error = _KeepRunning(queuedNow);
        if (error != AL_NO_ERROR)
        {
            m_failed = true;
            m_playing = false;
        }
    }
    _ReportError(error);
}

// Empties the source and queues the data from its first sample. When nothing can be queued it
// still returns no error; Play then marks the stream as playing, and the next _Feed finds it ended
// and clears that.
ALenum CMusicStream::_StartFromTheBeginning()
{
    ALenum error = LockedALCall([this] {
        alSourceStop(m_source);
        alSourcei(m_source, AL_BUFFER, 0);
    });
    if (error != AL_NO_ERROR)
        return error;
    // Taking the buffer off the source released its whole queue, so all the buffers are free
    // again.
    m_freeBuffers.assign(std::begin(m_buffers), std::end(m_buffers));
    // The first start skips the rewind, as the decoder has not been read yet.
    if (m_started && !m_pDecoder->Rewind())
    {
        m_ended = true;
        return AL_NO_ERROR;
    }
    m_started = true;
    m_ended = false;
    int queuedNow = 0;
    error = _Refill(queuedNow);
    if (error != AL_NO_ERROR || queuedNow == 0)
        return error;
    return LockedALCall([this] { alSourcePlay(m_source); });
}

void CMusicStream::Play()
{
    ALenum error = AL_NO_ERROR;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_closed || m_failed || m_playing)
            return;
        // After Stop the queue is still in place, so the source resumes where it paused; otherwise
        // the music starts over.
        if (m_paused)
            error = LockedALCall([this] { alSourcePlay(m_source); });
        else
            error = _StartFromTheBeginning();
        m_paused = false;
        m_playing = error == AL_NO_ERROR;
        if (error != AL_NO_ERROR)
            m_failed = true;
    }
    _ReportError(error);
}

void CMusicStream::Stop()
{
    ALenum error = AL_NO_ERROR;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_closed || !m_playing)
            return;
        // Pausing keeps the queued blocks and the position for the next Play. With m_playing off,
        // the feeder passes the stream by.
        error = LockedALCall([this] { alSourcePause(m_source); });
        m_playing = false;
        m_paused = true;
    }
    _ReportError(error);
}

bool CMusicStream::IsPlaying()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_playing;
}

void CMusicStream::SetVolume(float volume)
{
    ALenum error = AL_NO_ERROR;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Stored even on a closed stream and before clamping: after -0.5, GetVolume returns -0.5
        // while the source gets 0, because OpenAL rejects a negative gain.
        m_volume = volume;
        if (m_closed)
            return;
        float gain = volume > 0.0f ? volume : 0.0f;
        error = LockedALCall([this, gain] { alSourcef(m_source, AL_GAIN, gain); });
    }
    _ReportError(error);
}

float CMusicStream::GetVolume()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_volume;
}

void CMusicStream::SetRepeat(bool on)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Looked at when _DecodeBlock reaches the end of the data, which is ahead of what is heard.
    // Once m_ended is set, turning repeat on has no effect until a Play from the beginning.
    m_repeat = on;
}

ALuint CMusicStream::SourceName()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Gives 0 once the stream is closed.
    return m_source;
}

void CMusicStream::SetFeedObserver(FeedObserver observer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_observer = std::move(observer);
}
