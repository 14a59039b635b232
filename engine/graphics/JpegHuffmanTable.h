#pragma once

#include <cstdint>

// One Huffman table as defined in the stream, with the lookup structure
// that each scan builds from it.
struct JpegHuffmanTable
{
    // Codes of up to this many bits are decoded with one look-up.
    static constexpr int32_t LookupBits = 10;
    // In an entry: the bits to take (bits 0-5, so that a shift by the whole
    // entry takes them on x86), the ready flag, the symbol (bits 8-15) and,
    // when ready, the coefficient's value (bits 16-31).
    static constexpr int32_t EntryBitsMask = 63;
    static constexpr int32_t EntryReady = 64;

    uint8_t counts[17];   // codes of each length 1..16
    uint8_t symbols[256];
    int32_t symbolCount;
    // Indexed by the next LookupBits bits. 0 for a longer code (or none).
    // Ready when the symbol's magnitude bits follow within those bits too:
    // the bits to take then count both, and the value is decoded. A DC
    // table (slots 0-3) is ready also for a difference of size 0, an AC
    // table only for a coefficient (size 1 and up).
    int32_t lookup[1 << LookupBits];
    // Longer codes, walked one length at a time: the largest code of each
    // length (-1 when there is none) and the index of its symbols.
    int32_t maxCode[18];
    int32_t valueOffset[18];
};
