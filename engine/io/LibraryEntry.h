#pragma once

#include <cstdint>
#include <vector>

class CGameFile;

// One entry's data block: int32 kind, int32 size, then the sound file's
// bytes unchanged.
struct LibraryBlob
{
    enum Kind : int32_t
    {
        WaveImage = 0,
        OggVorbis = 1,
    };

    // Reads kind, size and the bytes from the file's current position,
    // replacing an earlier buffer.  False when a read fails, and also when
    // the stored size runs past the end of the file or the kind is not one
    // of the two above: a corrupt block is a block that cannot be read.
    bool Read(CGameFile& file);

    std::vector<uint8_t> data;
    int32_t size = 0;
    int32_t kind = 0;
};

// One directory entry.  On disk: name[292], int32 data offset, int32 that
// the reader ignores; 300 bytes.
struct LibraryEntry
{
    static constexpr int NameFieldSize = 292;
    static constexpr int RecordSize = 300;

    // One byte more than the field: a name that fills the whole field
    // without a terminator is cut at the field's end, not read past it.
    char name[NameFieldSize + 1] = {};
    int32_t offset = 0;
    LibraryBlob* blob = nullptr; // loaded block, null until loaded
};
