/*
 * Lets vorbisfile read an Ogg stream from memory through four callbacks that share one
 * VorbisMemoryReader. A callback cannot throw through the library, so a fatal error is recorded
 * and flagged in the reader; the caller checks the flag after each vorbisfile call and can then
 * use RaiseVorbisReaderFatal.
 */
#include "engine/sound/VorbisMemoryReader.h"

#include "engine/app/GameTrace.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

namespace
{
const char* const UnknownSeekText = "KSVAudioBuffer: *** ERROR *** Unknown seek command in VorbisSeek.";
// Fixed here so that the recorded and the directly raised error report the same line.
constexpr int UnknownSeekLine = __LINE__;
} // namespace

size_t VorbisRead(void* destination, size_t elementSize, size_t count, void* reader)
{
    auto* memory = static_cast<VorbisMemoryReader*>(reader);
    if (memory->position >= memory->size || elementSize == 0 || count == 0)
        return 0;
    size_t left = memory->size - memory->position;
    // elementSize x count, without overflowing past what is left.
    size_t wanted = count > left / elementSize ? left : elementSize * count;
    if (wanted > left)
        wanted = left;
    std::memcpy(destination, memory->data + memory->position, wanted);
    memory->position += wanted;
    return wanted;
}

int VorbisSeek(void* reader, int64_t offset, int whence)
{
    auto* memory = static_cast<VorbisMemoryReader*>(reader);
    const int64_t size = static_cast<int64_t>(memory->size);
    int64_t base = 0;
    switch (whence)
    {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = static_cast<int64_t>(memory->position);
        break;
    case SEEK_END:
        base = size;
        break;
    default:
        // vorbisfile may take a failed seek for an unseekable source and carry on, so the flag,
        // not the -1, tells the caller.
        memory->failed = true;
        RecordFatal("KSVAudioBuffer", UnknownSeekLine, UnknownSeekText);
        return -1;
    }
    // Clamped to the data: a position before the start would let the next
    // read copy from before the bytes.
    int64_t position = 0;
    // Compares against the room left instead of adding first, which could overflow. With size 1000
    // and position 900, a relative offset of 200 exceeds 100 and gives 1000, while -950 gives 0.
    if (offset > size - base)
        position = size;
    else if (offset < -base)
        position = 0;
    else
        position = base + offset;
    memory->position = static_cast<size_t>(position);
    return 0;
}

long VorbisTell(void* reader)
{
    return static_cast<long>(static_cast<VorbisMemoryReader*>(reader)->position);
}

int VorbisClose(void*)
{
    // Nothing to release: the reader only points at bytes owned elsewhere.
    return 0;
}

int OpenVorbisFromMemory(OggVorbis_File* file, VorbisMemoryReader* reader)
{
    ov_callbacks callbacks;
    callbacks.read_func = VorbisRead;
    callbacks.seek_func = [](void* r, ogg_int64_t offset, int whence) { return VorbisSeek(r, offset, whence); };
    callbacks.close_func = VorbisClose;
    callbacks.tell_func = VorbisTell;
    // The null pointer and 0 say that no bytes were read from the stream beforehand.
    return ov_open_callbacks(reader, file, nullptr, 0, callbacks);
}

void RaiseVorbisReaderFatal()
{
    if (IsMainThread() && HasPendingFatal())
        RaisePendingFatal();
    // Off the main thread this unwinds the worker; the recorded error stays
    // the one reported.
    GameFatal("KSVAudioBuffer", UnknownSeekLine, "%s", UnknownSeekText);
}
