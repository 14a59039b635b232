#pragma once

#include <cstddef>
#include <cstdint>

struct OggVorbis_File;

// vorbisfile's view of an Ogg Vorbis stream held in memory: the contract of
// fread, fseek and ftell over the bytes.  The position never leaves
// [0, size].
struct VorbisMemoryReader
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    // Set by a callback that met a fatal error (recorded for the main
    // thread: a callback must not throw through vorbisfile).
    bool failed = false;
};

size_t VorbisRead(void* destination, size_t elementSize, size_t count, void* reader);
int VorbisSeek(void* reader, int64_t offset, int whence);
long VorbisTell(void* reader);
int VorbisClose(void* reader);

// ov_open_callbacks on the reader with the callbacks above; its result.
int OpenVorbisFromMemory(OggVorbis_File* file, VorbisMemoryReader* reader);

// After a vorbisfile call that returned with the reader failed: on the main
// thread the recorded error is raised (shutdown, throw); on another thread
// the worker is unwound and the main thread raises it at its next check.
[[noreturn]] void RaiseVorbisReaderFatal();
