/*
 * Turns a WAV image or an Ogg Vorbis stream into PCM that callers pull block by block. Open copies
 * the input and takes one of two paths: a WAV is decoded whole into m_pcm and later just copied
 * out, while an Ogg stream stays compressed in m_bytes and is decoded on demand through m_reader.
 * Either path must settle format, rate and frame size before the first Read, which rounds every
 * request with that frame size.
 */
#include "engine/sound/SoundDecoder.h"

#include "engine/app/GameTrace.h"
#include "engine/sound/OpenALLock.h"

#include <AL/alut.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdlib>
#include <cstring>

std::unique_ptr<CSoundDecoder> CSoundDecoder::Open(const void* data, size_t size, int kind, const char* owner,
                                                   Refusal* refusal)
{
    Refusal why = Refusal::Undecodable;
    std::unique_ptr<CSoundDecoder> decoder;
    // The upper limit is the largest signed 32-bit value, as _OpenWave passes the length on as an
    // ALsizei.
    if (data && size > 0 && size <= 0x7FFFFFFF && (kind == Wave || kind == OggVorbis))
    {
        decoder.reset(new CSoundDecoder());
        decoder->m_kind = kind;
        const auto* bytes = static_cast<const uint8_t*>(data);
        decoder->m_bytes.assign(bytes, bytes + size);
        if (kind == OggVorbis)
            why = decoder->_OpenOgg(owner);
        else
            why = decoder->_OpenWave() ? Refusal::None : Refusal::Undecodable;
        // m_pVorbis is set only by a successful _OpenOgg, so destroying a refused decoder does not
        // clear the Ogg file a second time.
        if (why != Refusal::None)
            decoder.reset();
    }
    if (refusal)
        *refusal = why;
    return decoder;
}

CSoundDecoder::~CSoundDecoder()
{
    if (m_pVorbis)
        ov_clear(m_pVorbis.get());
}

CSoundDecoder::Refusal CSoundDecoder::_OpenOgg(const char* owner)
{
    // The reader points into m_bytes and vorbisfile keeps the address of m_reader, so neither may
    // move or change while the stream is open.
    m_reader.data = m_bytes.data();
    m_reader.size = m_bytes.size();
    m_reader.position = 0;
    auto file = std::make_unique<OggVorbis_File>();
    int opened = OpenVorbisFromMemory(file.get(), &m_reader);
    // Checked before the result, because opening can succeed although a callback failed. Only then
    // is there a file to clear: vorbisfile cleans up after its own failed open.
    if (m_reader.failed)
    {
        if (opened == 0)
            ov_clear(file.get());
        return Refusal::ReaderFailed;
    }
    if (opened != 0)
        return Refusal::Undecodable;
    vorbis_info* info = ov_info(file.get(), -1);
    m_channels = info ? info->channels : 0;
    if (m_channels < 1 || m_channels > 2)
    {
        // Interleaved surround data given to OpenAL as stereo would play as
        // noise at the wrong speed.
        GameTrace(owner, __LINE__, "C%s:: Ogg file with %d channels is not played!", owner, m_channels);
        ov_clear(file.get());
        return Refusal::TooManyChannels;
    }
    m_rate = static_cast<int>(info->rate);
    m_format = m_channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    m_frameBytes = m_channels * 2;
    m_pVorbis = std::move(file);
    return Refusal::None;
}

bool CSoundDecoder::_OpenWave()
{
    ALenum format = 0;
    ALsizei size = 0;
    ALfloat frequency = 0.0f;
    void* pcm = nullptr;
    {
        COpenALLock lock;
        pcm = alutLoadMemoryFromFileImage(m_bytes.data(), static_cast<ALsizei>(m_bytes.size()), &format, &size,
                                          &frequency);
    }
    if (!pcm)
        return false;
    const auto* samples = static_cast<const uint8_t*>(pcm);
    m_pcm.assign(samples, samples + (size > 0 ? size : 0));
    std::free(pcm);
    m_format = format;
    m_rate = static_cast<int>(frequency);
    switch (format)
    {
    case AL_FORMAT_MONO8:
        m_channels = 1;
        m_frameBytes = 1;
        break;
    case AL_FORMAT_MONO16:
        m_channels = 1;
        m_frameBytes = 2;
        break;
    case AL_FORMAT_STEREO8:
        m_channels = 2;
        m_frameBytes = 2;
        break;
    case AL_FORMAT_STEREO16:
        m_channels = 2;
        m_frameBytes = 4;
        break;
    default:
        return false;
    }
    // Drops a partial last frame: 1003 bytes of 16-bit stereo, at 4 bytes a frame, become 1000.
    m_pcm.resize(m_pcm.size() - m_pcm.size() % static_cast<size_t>(m_frameBytes));
    // The image itself is no longer needed.
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    return m_rate > 0;
}

long CSoundDecoder::Read(uint8_t* out, size_t capacity)
{
    // A capacity below one frame ends up as 0 and returns the same value as the end of the data.
    capacity -= capacity % static_cast<size_t>(m_frameBytes);
    if (capacity == 0)
        return 0;
    if (m_kind == Wave)
    {
        size_t left = m_pcm.size() - m_pcmPosition;
        size_t count = capacity < left ? capacity : left;
        std::memcpy(out, m_pcm.data() + m_pcmPosition, count);
        m_pcmPosition += count;
        return static_cast<long>(count);
    }
    int link = 0;
    // Asks for little-endian, two-byte, signed samples. One call may return far less than the
    // capacity, so a caller filling a block has to loop.
    long got = ov_read(m_pVorbis.get(), reinterpret_cast<char*>(out), static_cast<int>(capacity), 0, 2, 1, &link);
    if (m_reader.failed)
        return -1;
    if (got == OV_HOLE)
        return Hole;
    if (got < 0)
        return -1;
    vorbis_info* info = got > 0 ? ov_info(m_pVorbis.get(), link) : nullptr;
    // A chained link of another layout cannot go into the same samples.
    if (info && info->channels != m_channels)
        return -1;
    return got;
}

long CSoundDecoder::ReadPastHoles(uint8_t* out, size_t capacity)
{
    // Counts gaps in a row within this call; the 64th one gives up with -1.
    for (int holes = 0; holes < 64; ++holes)
    {
        long got = Read(out, capacity);
        if (got != Hole)
            return got;
    }
    return -1;
}

bool CSoundDecoder::Rewind()
{
    if (m_kind == Wave)
    {
        m_pcmPosition = 0;
        return true;
    }
    // The seek runs through VorbisSeek, so the reader's flag counts as well as the result.
    return ov_pcm_seek(m_pVorbis.get(), 0) == 0 && !m_reader.failed;
}
