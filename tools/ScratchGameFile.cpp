/*
 * Backs a game file with a temporary stream that can be filled from bytes and read back whole.
 */
#include "tools/ScratchGameFile.h"

#include <cstdio>

bool ScratchGameFile::OpenBytes(const std::vector<uint8_t>& bytes)
{
    Close();
    m_stream = std::tmpfile();
    if (!m_stream)
        return false;
    m_open = 1;
    // The bytes go out as one item, so a result of 1 means all of them were written.
    if (!bytes.empty() && std::fwrite(bytes.data(), bytes.size(), 1, m_stream) != 1)
        return false;
    std::rewind(m_stream);
    return true;
}

std::vector<uint8_t> ScratchGameFile::Bytes()
{
    std::vector<uint8_t> bytes;
    if (!m_stream)
        return bytes;
    // C streams need a flush or seek between writing and reading.
    std::fflush(m_stream);
    long position = std::ftell(m_stream);
    std::fseek(m_stream, 0, SEEK_END);
    long size = std::ftell(m_stream);
    std::rewind(m_stream);
    bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    if (!bytes.empty() && std::fread(bytes.data(), bytes.size(), 1, m_stream) != 1)
        bytes.clear();
    std::fseek(m_stream, position, SEEK_SET);
    return bytes;
}
