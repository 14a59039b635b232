#pragma once

#include "engine/io/GameFile.h"

#include <cstdint>
#include <vector>

// A game file on an anonymous temporary file: opened on bytes for the
// game's readers, or empty for its writers, whose output Bytes() returns.
class ScratchGameFile : public CGameFile
{
public:
    ScratchGameFile() = default;
    explicit ScratchGameFile(const std::vector<uint8_t>& bytes) { OpenBytes(bytes); }

    // Positioned at the first byte.
    bool OpenBytes(const std::vector<uint8_t>& bytes);
    bool OpenEmpty() { return OpenBytes({}); }
    // Everything written so far; the position is kept.
    std::vector<uint8_t> Bytes();
};
