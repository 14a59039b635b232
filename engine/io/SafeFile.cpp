/*
 * Writes to a ".tmp" neighbour that replaces the target only after a flush and sync without error.
 * A non-empty m_temporary marks a write still pending, which Commit finishes and Discard, the
 * destructor or another OpenForWriting drops.
 */
#include "engine/io/SafeFile.h"

#include "platform/Paths.h"

#include <cstdio>
#include <unistd.h>

CSafeFile::CSafeFile() = default;

CSafeFile::~CSafeFile()
{
    Discard();
}

bool CSafeFile::OpenForWriting(const char* path)
{
    Discard();
    m_target = platform::NativePath(path);
    m_temporary = m_target + ".tmp";
    if (!Open(m_temporary.c_str(), "wb"))
    {
        m_temporary.clear();
        return false;
    }
    return true;
}

bool CSafeFile::Commit()
{
    if (!m_stream || m_temporary.empty())
        return false;
    // fflush comes first because fsync covers only what has left the stream's own buffer.
    bool good = std::fflush(m_stream) == 0 && !std::ferror(m_stream) && ::fsync(::fileno(m_stream)) == 0;
    Close();
    if (good)
        good = platform::ReplaceFile(m_temporary, m_target);
    if (!good)
        std::remove(m_temporary.c_str());
    m_temporary.clear();
    return good;
}

void CSafeFile::Discard()
{
    if (m_temporary.empty())
        return;
    Close();
    std::remove(m_temporary.c_str());
    m_temporary.clear();
}
