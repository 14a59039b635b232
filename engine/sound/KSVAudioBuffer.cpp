/*
 * Decodes whole sounds of the library into OpenAL buffers and plays each through at most one slot
 * of the sound layer's pool. Load finds the entry, makes the OpenAL buffer and has _Fill decode
 * and upload the samples. Play takes a slot when the buffer holds none and otherwise uses the one
 * it has. Pitch, looping and volume are kept in the object, so a later Play can apply them to a
 * new slot. The live buffers are linked in s_live, which the static methods walk to refresh gains
 * or give up finished voices.
 */
#include "engine/sound/KSVAudioBuffer.h"

#include "engine/app/GameTrace.h"
#include "engine/io/LibraryFile.h"
#include "engine/sound/KSVAudioSource.h"
#include "engine/sound/OpenALLock.h"
#include "engine/sound/SoundAvailable.h"
#include "engine/sound/SoundDecoder.h"
#include "engine/sound/VorbisMemoryReader.h"

#include <memory>
#include <vector>

// Constant initialization makes the list ready before any constructor runs, so buffers that are
// statics in other source files can add themselves in any order.
constinit CLiveList<CKSVAudioBuffer> CKSVAudioBuffer::s_live;

namespace
{
// Effects are decoded in chunks of this size.
constexpr size_t DecodeChunkSize = 524288;
} // namespace

CKSVAudioBuffer::CKSVAudioBuffer()
{
    s_live.Add(this);
}

CKSVAudioBuffer::~CKSVAudioBuffer()
{
    Release();
    s_live.Remove(this);
}

void CKSVAudioBuffer::Load(const char* name)
{
    // This check comes before each use of g_pSoundLayer, as the layer may not exist. When it fails
    // here, a sound loaded earlier is left as it was.
    if (!SoundUsable())
        return;
    Release();
    CLibraryFile* library = g_pSoundLayer->m_pLibrary;
    LibraryBlob* blob = library ? library->GetEntry(name) : nullptr;
    if (!blob)
        GameFatal("KSVAudioBuffer", __LINE__, "CKSVAudioBuffer:: Unable to find audio file '%s' in library!",
                  name ? name : "");
    ALuint buffer = 0;
    if (LockedALCall([&buffer] { alGenBuffers(1, &buffer); }) != AL_NO_ERROR)
        GameFatal("KSVAudioBuffer", __LINE__, "CKSVAudioBuffer:: Unable to create Audio Buffers!");
    // Stored before decoding, so that Release can delete the OpenAL buffer even when the decoder
    // refuses the data and nothing is uploaded.
    m_bufferName = buffer;
    CSoundDecoder::Refusal refusal = CSoundDecoder::Refusal::None;
    std::unique_ptr<CSoundDecoder> decoder =
        CSoundDecoder::Open(blob->data.data(), blob->data.size(), blob->kind, "KSVAudioBuffer", &refusal);
    switch (refusal)
    {
    case CSoundDecoder::Refusal::None: break;
    case CSoundDecoder::Refusal::ReaderFailed: RaiseVorbisReaderFatal();
    case CSoundDecoder::Refusal::TooManyChannels: return; // traced; the buffer stays empty
    case CSoundDecoder::Refusal::Undecodable:
        if (blob->kind == LibraryBlob::WaveImage)
            GameFatal("KSVAudioBuffer", __LINE__, "CKSVAudioBuffer:: Failed to load audio file in library!");
        GameFatal("KSVAudioBuffer", __LINE__, "CKSVAudioBuffer:: Could not read Ogg file from memory");
    }
    _Fill(*decoder);
}

// Decodes to the end of the data and uploads the result in one piece; m_bufferName must already
// name an OpenAL buffer. With 600000 bytes of samples the first chunk fills to 524288, the vector
// grows to 1048576, and the second chunk ends at 600000 when Read gives 0. Data of exactly 524288
// bytes also needs a second chunk, because only a read of 0 ends the loop.
void CKSVAudioBuffer::_Fill(CSoundDecoder& decoder)
{
    m_format = decoder.Format();
    m_frequency = decoder.Rate();
    std::vector<uint8_t> result;
    size_t decoded = 0;
    bool ended = false;
    while (!ended)
    {
        // The result grows by one chunk, which the decoder fills until it is
        // full or the data ends.
        result.resize(result.size() + DecodeChunkSize);
        // Growing the vector can move its storage, so the pointer is taken again for each chunk.
        // It is set back to null on the way out because the vector dies with this function.
        m_pData = result.data();
        size_t chunkEnd = result.size();
        while (decoded < chunkEnd)
        {
            // A read may deliver less than was asked for, so the next one goes on at the first
            // unfilled byte.
            long got = decoder.Read(result.data() + decoded, chunkEnd - decoded);
            if (decoder.Failed())
            {
                m_pData = nullptr;
                RaiseVorbisReaderFatal();
            }
            if (got < 0)
            {
                // Undecodable data: the buffer stays empty.
                m_pData = nullptr;
                return;
            }
            if (got == 0)
            {
                ended = true;
                break;
            }
            decoded += static_cast<size_t>(got);
        }
    }
    m_pData = nullptr;
    // The count of decoded bytes, not the vector's size, which includes the unfilled rest of the
    // last chunk.
    m_size = static_cast<int32_t>(decoded);
    ALuint buffer = m_bufferName;
    ALenum format = m_format;
    ALsizei rate = m_frequency;
    const uint8_t* pcm = result.data();
    if (LockedALCall([&] { alBufferData(buffer, format, pcm, static_cast<ALsizei>(decoded), rate); }) != AL_NO_ERROR)
        GameFatal("KSVAudioBuffer", __LINE__, "CKSVAudioBuffer:: Failed copying audio data to AudioLibrary Buffer");
}

void CKSVAudioBuffer::Play(float volume)
{
    m_volume = volume;
    if (!SoundUsable())
        return;
    // Position, buffer and the relative flag stay the same for as long as the slot is held, so
    // they are set only when it is taken.
    if (!m_pSource)
    {
        SoundSlot* slot = g_pSoundLayer->AllocateSource();
        if (!slot)
            return; // the pool is full: this sound is not heard
        m_pSource = slot;
        ALuint source = slot->m_source;
        ALuint buffer = m_bufferName;
        if (LockedALCall([source] { alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f); }) != AL_NO_ERROR)
            GameFatal("KSVAudioBuffer", __LINE__, "CKSVAudioBuffer:: Failed Setting Audio source Position!");
        if (LockedALCall([source, buffer] { alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer)); }) != AL_NO_ERROR)
            GameFatal("KSVAudioBuffer", __LINE__, "CKSVAudioBuffer:: Failed Selecting Audio Buffer!");
        // With position 0, 0, 0 relative to the listener, the sound sits on the listener and
        // doesn't fade as the listener moves.
        if (LockedALCall([source] { alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE); }) != AL_NO_ERROR)
            GameFatal("KSVAudioBuffer", __LINE__, "CKSVAudioBuffer:: Failed Setting Audio Source Relative!");
    }
    ALuint source = m_pSource->m_source;
    // An effects gain of 0.5 and a volume of 0.8 give a source gain of 0.4.
    float gain = g_pSoundLayer->EffectsGain() * m_volume;
    ALint looping = m_looping ? AL_TRUE : AL_FALSE;
    float pitch = m_pitch;
    // Playing a source that plays already starts it again from the start.
    if (LockedALCall([=] {
            // The settings go in before the play call, so the sound doesn't start with old values.
            // The four calls share one error result.
            alSourcef(source, AL_PITCH, pitch);
            alSourcei(source, AL_LOOPING, looping);
            alSourcef(source, AL_GAIN, gain);
            alSourcePlay(source);
        }) != AL_NO_ERROR)
        GameFatal("KSVAudioBuffer", __LINE__, "CKSVAudioBuffer:: Failed Playing Audio Sound!");
    m_pSource->m_playing = 1;
}

// Without a voice the pitch is only remembered, and the next Play applies it.
void CKSVAudioBuffer::SetPitch(float pitch)
{
    m_pitch = pitch;
    if (m_pSource && SoundUsable())
    {
        ALuint source = m_pSource->m_source;
        g_pSoundLayer->CheckALError(LockedALCall([=] { alSourcef(source, AL_PITCH, pitch); }));
    }
}

void CKSVAudioBuffer::SetLooping(bool on)
{
    m_looping = on ? 1 : 0;
    if (m_pSource && SoundUsable())
    {
        ALuint source = m_pSource->m_source;
        g_pSoundLayer->CheckALError(LockedALCall([=] { alSourcei(source, AL_LOOPING, on ? AL_TRUE : AL_FALSE); }));
    }
}

// The gain is computed afresh from the stored volume instead of scaling the source's current gain,
// so repeated calls don't add up.
void CKSVAudioBuffer::ApplyGain()
{
    if (!m_pSource || !SoundUsable())
        return;
    ALuint source = m_pSource->m_source;
    float gain = g_pSoundLayer->EffectsGain() * m_volume;
    g_pSoundLayer->CheckALError(LockedALCall([=] { alSourcef(source, AL_GAIN, gain); }));
}

void CKSVAudioBuffer::_ClearUnusedSource()
{
    ClearSoundSlotIfStopped(m_pSource, "KSVAudioBuffer", __LINE__,
                            "CKSVAudioBuffer::_ClearUnusedSource Unable to check if the source is playing!",
                            "CKSVAudioBuffer::_ClearUnusedSource Unable to Delete sound Source!");
}

// Frees the voices first and the OpenAL buffer last. A second call finds m_bufferName 0 and skips
// the deletion.
void CKSVAudioBuffer::Release()
{
    if (SoundUsable() && m_bufferName != 0)
    {
        // A source that still holds the buffer, even a stopped one, would
        // make OpenAL refuse to delete it.
        CKSVAudioSource::DetachBuffer(m_bufferName);
        // The positional sources are off the buffer by now; this slot is the buffer's own voice
        // and must also go before the deletion.
        FreeSoundSlot(m_pSource);
        ALuint buffer = m_bufferName;
        m_bufferName = 0;
        g_pSoundLayer->CheckALError(LockedALCall([buffer] { alDeleteBuffers(1, &buffer); }));
    }
    // Reached as well when there is no usable device or no OpenAL buffer, where the block above
    // was skipped.
    FreeSoundSlot(m_pSource);
    m_bufferName = 0;
    // Load calls Release, so looping has to be switched on after loading. Pitch and volume are
    // kept.
    m_looping = 0;
}

// The source gets a copy of the OpenAL name, not a link to this object. Releasing or reloading the
// buffer sets that copy to 0, and the source stays silent from then on, so sources have to be
// created again after a reload.
CKSVAudioSource* CKSVAudioBuffer::CreateSource()
{
    auto* source = new CKSVAudioSource();
    source->m_bufferName = m_bufferName;
    return source;
}

void CKSVAudioBuffer::ApplyGainAll()
{
    s_live.ForEach([](CKSVAudioBuffer& buffer) { buffer.ApplyGain(); });
}

// Has to be called from time to time: a voice that has ended keeps its slot until then, and a full
// pool makes Play drop new sounds.
void CKSVAudioBuffer::ClearUnusedAll()
{
    s_live.ForEach([](CKSVAudioBuffer& buffer) { buffer._ClearUnusedSource(); });
}

int CKSVAudioBuffer::LiveCount()
{
    return s_live.Count();
}
