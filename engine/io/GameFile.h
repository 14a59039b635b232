#pragma once

#include <cstddef>
#include <cstdio>

// A file of fixed-width fields.  Every read or write moves one whole field
// and reports whether it did; loaders stop at the first false.
class CGameFile
{
public:
    CGameFile();
    CGameFile(const char* path, const char* mode);
    virtual ~CGameFile();

    // Closes an open file first (through the virtual Close).  The game's
    // paths use '\', which the system's path rule turns into '/'
    // (platform::NativePath).
    virtual bool Open(const char* path, const char* mode);
    virtual void Close();

    bool IsOpen() const { return m_open != 0; }

    bool Read(void* buffer, size_t n);
    bool Write(const void* buffer, size_t n);
    bool SeekSet(long offset);
    bool SeekCur(long offset);
    bool SeekEnd(long offset);
    long Tell();
    long Size();
    bool Flush();

protected:
    std::FILE* m_stream = nullptr;
    unsigned char m_open = 0;
};
