#pragma once

#include "engine/sound/VorbisMemoryReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The samples of one entry of the sound library, for effects and music
// alike: a copy of a WAV image (decoded whole by the WAV loader, which
// needs the sound layer's context to be current) or of an Ogg Vorbis
// stream (the memory file), read as 16-bit (or 8-bit WAV) PCM from the
// start, and rewound for a repeat.
class CSoundDecoder
{
public:
    enum Kind
    {
        Wave = 0,
        OggVorbis = 1,
    };

    // Why Open made no decoder.
    enum class Refusal
    {
        None,
        Undecodable,     // not a WAV image or Ogg stream we can read
        TooManyChannels, // an Ogg stream of more than two channels (traced)
        ReaderFailed,    // a vorbisfile callback met a fatal error (recorded)
    };

    // Null when the data cannot be decoded, with the reason.  The trace of
    // a stream with too many channels names its owner's class
    // ("KSVAudioBuffer": "CKSVAudioBuffer:: Ogg file with ...").
    static std::unique_ptr<CSoundDecoder> Open(const void* data, size_t size, int kind, const char* owner,
                                               Refusal* refusal = nullptr);
    ~CSoundDecoder();

    CSoundDecoder(const CSoundDecoder&) = delete;
    CSoundDecoder& operator=(const CSoundDecoder&) = delete;

    // A gap in an Ogg stream's data, which decoding can go on after.
    static constexpr long Hole = -2;

    // Up to capacity bytes of whole frames; 0 at the end of the data, -1
    // when the data cannot be decoded any further (a chained link of
    // another channel count included), Hole for a gap.
    long Read(uint8_t* out, size_t capacity);
    // The same, going on after gaps (a stream of nothing but gaps is
    // undecodable).
    long ReadPastHoles(uint8_t* out, size_t capacity);
    bool Rewind();

    int Format() const { return m_format; } // an AL_FORMAT_*
    int Rate() const { return m_rate; }
    int FrameBytes() const { return m_frameBytes; }
    // A vorbisfile callback met a fatal error (recorded for the main thread).
    bool Failed() const { return m_reader.failed; }

private:
    CSoundDecoder() = default;
    Refusal _OpenOgg(const char* owner);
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
