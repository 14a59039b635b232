/*
 * Turns a copied WAV image or Ogg Vorbis stream into PCM that the caller pulls in whole frames.
 * Open chooses the path by kind: a WAV is decoded at once into m_pcm, while an Ogg keeps its
 * compressed bytes and is decoded piece by piece in Read. Both paths set the format, rate, channel
 * count and frame size before the first Read, which rounds by the frame size. Rewind takes either
 * kind back to its first sample.
 */
#include "engine/sound/MusicDecoder.h"

#include "engine/app/GameTrace.h"
#include "engine/sound/OpenALLock.h"

#include <AL/alut.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdlib>
#include <cstring>

std::unique_ptr<CMusicDecoder> CMusicDecoder::Open(const void* data, size_t size, int kind)
{
    // The upper limit keeps the size within the signed ALsizei that _OpenWave casts it to.
    if (!data || size == 0 || size > 0x7FFFFFFF || (kind != Wave && kind != OggVorbis))
        return nullptr;
    std::unique_ptr<CMusicDecoder> decoder(new CMusicDecoder());
    decoder->m_kind = kind;
    const auto* bytes = static_cast<const uint8_t*>(data);
    decoder->m_bytes.assign(bytes, bytes + size);
    bool opened = kind == OggVorbis ? decoder->_OpenOgg() : decoder->_OpenWave();
    if (!opened)
        return nullptr;
    return decoder;
}

CMusicDecoder::~CMusicDecoder()
{
    // The destructor body runs before the members go, so m_reader and m_bytes still exist while
    // vorbisfile closes.
    if (m_pVorbis)
        ov_clear(m_pVorbis.get());
}

bool CMusicDecoder::_OpenOgg()
{
    // The reader points into m_bytes and is itself used by every later ov_read, so neither may
    // move or change while the file is open.
    m_reader.data = m_bytes.data();
    m_reader.size = m_bytes.size();
    m_reader.position = 0;
    auto file = std::make_unique<OggVorbis_File>();
    if (OpenVorbisFromMemory(file.get(), &m_reader) != 0)
        return false;
    vorbis_info* info = ov_info(file.get(), -1);
    m_channels = info ? info->channels : 0;
    if (m_channels < 1 || m_channels > 2)
    {
        GameTrace("KSVAudioStream", __LINE__, "CKSVAudioStream:: Ogg file with %d channels is not played!", m_channels);
        // The file has not reached m_pVorbis yet, so the destructor would not clear it.
        ov_clear(file.get());
        return false;
    }
    m_rate = static_cast<int>(info->rate);
    m_format = m_channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    m_frameBytes = m_channels * 2;
    m_pVorbis = std::move(file);
    return true;
}

bool CMusicDecoder::_OpenWave()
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
    // alut hands over a malloc block that the caller has to free; m_pcm holds its own copy by now.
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
    // Drops a cut-off last frame: 4003 bytes of 16-bit stereo, at 4 bytes a frame, become 4000.
    m_pcm.resize(m_pcm.size() - m_pcm.size() % static_cast<size_t>(m_frameBytes));
    // The image itself is no longer needed.
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    return m_rate > 0;
}

long CMusicDecoder::Read(uint8_t* out, size_t capacity)
{
    // With 4-byte frames a capacity of 10 becomes 8. A capacity below one frame gives 0, the same
    // result as the end of the data.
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
    // Each hole is reported once and the data goes on after it; a stream
    // of nothing but holes is undecodable.
    for (int holes = 0; holes < 64; ++holes)
    {
        int link = 0;
        // Asks for little-endian, 16-bit, signed samples. vorbisfile often returns less than the
        // capacity, so a short count does not mean the end.
        long got = ov_read(m_pVorbis.get(), reinterpret_cast<char*>(out), static_cast<int>(capacity), 0, 2, 1, &link);
        // Tested before the result, because a failed callback can look like an ordinary end of
        // data.
        if (m_reader.failed)
            return -1;
        if (got == OV_HOLE)
            continue; // a gap in the data: decoding goes on after it
        if (got < 0)
            return -1;
        vorbis_info* info = got > 0 ? ov_info(m_pVorbis.get(), link) : nullptr;
        // A chained link of another layout cannot go into this stream.
        if (info && info->channels != m_channels)
            return -1;
        return got;
    }
    return -1;
}

bool CMusicDecoder::Rewind()
{
    if (m_kind == Wave)
    {
        m_pcmPosition = 0;
        return true;
    }
    return ov_pcm_seek(m_pVorbis.get(), 0) == 0 && !m_reader.failed;
}
