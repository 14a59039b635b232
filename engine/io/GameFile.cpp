/*
 * Wraps a C stdio stream that the object owns and closes. Open replaces any stream already held,
 * and the other calls report failure while none is open.
 */
#include "engine/io/GameFile.h"

#include "platform/Paths.h"

#include <string>

CGameFile::CGameFile() = default;

CGameFile::CGameFile(const char* path, const char* mode)
{
    // Not through the virtual Open: a derived class is not built yet.
    CGameFile::Open(path, mode);
}

CGameFile::~CGameFile()
{
    if (m_stream)
        std::fclose(m_stream);
    m_stream = nullptr;
    m_open = 0;
}

bool CGameFile::Open(const char* path, const char* mode)
{
    // The old file is closed even when the new path is null or can't be opened, so a failed Open
    // leaves nothing open.
    Close();
    if (!path || !mode)
        return false;
    m_stream = std::fopen(platform::NativePath(path).c_str(), mode);
    if (!m_stream)
        return false;
    m_open = 1;
    return true;
}

void CGameFile::Close()
{
    if (m_stream)
        std::fclose(m_stream);
    m_stream = nullptr;
    m_open = 0;
}

bool CGameFile::Read(void* buffer, size_t n)
{
    if (!m_stream || n == 0)
        return false;
    // One item of n bytes makes the read all or nothing in its result. On a short read the buffer
    // may be partly filled and the position has moved.
    return std::fread(buffer, n, 1, m_stream) == 1;
}

bool CGameFile::Write(const void* buffer, size_t n)
{
    if (!m_stream || n == 0)
        return false;
    // Success means stdio took the bytes; they may wait in its buffer until Flush or Close.
    return std::fwrite(buffer, n, 1, m_stream) == 1;
}

bool CGameFile::SeekSet(long offset)
{
    return m_stream && std::fseek(m_stream, offset, SEEK_SET) == 0;
}

bool CGameFile::SeekCur(long offset)
{
    return m_stream && std::fseek(m_stream, offset, SEEK_CUR) == 0;
}

bool CGameFile::SeekEnd(long offset)
{
    return m_stream && std::fseek(m_stream, offset, SEEK_END) == 0;
}

long CGameFile::Tell()
{
    return m_stream ? std::ftell(m_stream) : -1;
}

long CGameFile::Size()
{
    if (!m_stream)
        return -1;
    // The position is put back afterwards, so the size can be asked for between reads.
    long position = std::ftell(m_stream);
    std::fseek(m_stream, 0, SEEK_END);
    long size = std::ftell(m_stream);
    std::fseek(m_stream, position, SEEK_SET);
    return size;
}

bool CGameFile::Flush()
{
    return m_stream && std::fflush(m_stream) == 0;
}
