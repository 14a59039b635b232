#pragma once

#include "engine/sound/VorbisMemoryReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The sample source of a music stream: a copy of a WAV image or an Ogg
// Vorbis stream (the memory file), read as 16-bit (or 8-bit WAV) PCM from
// the start, and rewound for a repeat.
class CMusicDecoder
{
public:
    enum Kind
    {
        Wave = 0,
        OggVorbis = 1,
    };

    // Null when the data cannot be decoded, or hold more than two channels
    // (traced).  A WAV image is decoded whole here, which needs the sound
    // layer's context to be current.
    static std::unique_ptr<CMusicDecoder> Open(const void* data, size_t size, int kind);
    ~CMusicDecoder();

    CMusicDecoder(const CMusicDecoder&) = delete;
    CMusicDecoder& operator=(const CMusicDecoder&) = delete;

    // Up to capacity bytes of whole frames; 0 at the end of the data, -1
    // when the data cannot be decoded any further.
    long Read(uint8_t* out, size_t capacity);
    bool Rewind();

    int Format() const { return m_format; } // an AL_FORMAT_*
    int Rate() const { return m_rate; }
    int FrameBytes() const { return m_frameBytes; }
    // A vorbisfile callback met a fatal error (recorded for the main thread).
    bool Failed() const { return m_reader.failed; }

private:
    CMusicDecoder() = default;
    bool _OpenOgg();
    bool _OpenWave();

    int m_kind = Wave;
    std::vector<uint8_t> m_bytes;
    VorbisMemoryReader m_reader;
    std::unique_ptr<OggVorbis_File> m_pVorbis;
    int m_channels = 0;
    std::vector<uint8_t> m_pcm; // a WAV image's samples
    size_t m_pcmPosition = 0;
    int m_format = 0;
    int m_rate = 0;
    int m_frameBytes = 0;
};
