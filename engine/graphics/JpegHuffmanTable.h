#pragma once

#include <cstdint>

// One Huffman table as defined in the stream, with the lookup structure
// that each scan builds from it.
struct JpegHuffmanTable
{
    uint8_t counts[17];   // codes of each length 1..16
    uint8_t symbols[256];
    int32_t symbolCount;
    // Codes of up to 8 bits: indexed by the next 8 bits, (length << 8) | symbol;
    // length 0 means a longer code (or none).
    uint16_t lookup[256];
    // Longer codes, walked one length at a time: the largest code of each
    // length (-1 when there is none) and the index of its symbols.
    int32_t maxCode[18];
    int32_t valueOffset[18];
    // AC symbols whose code and extra bits together fit in the next 8 bits,
    // decoded whole: (value << 16) | (run << 4) | bits used; 0 otherwise.
    int32_t fastAc[256];
};
