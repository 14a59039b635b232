#include "engine/app/LogFile.h"

CLogFile* g_pLogFile = nullptr;

CLogFile::CLogFile(const char* path)
{
    g_pLogFile = this;
    m_stream = std::fopen(path, "w");
}

CLogFile::~CLogFile()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_stream)
        std::fclose(m_stream);
    m_stream = nullptr;
    // Static destructors that run later (class-wide sprites releasing) may
    // still log: they must find no log rather than a closed stream.
    if (g_pLogFile == this)
        g_pLogFile = nullptr;
}

void CLogFile::Write(const char* text)
{
    CLogFile* log = g_pLogFile;
    if (!log || !text)
        return;
    std::lock_guard<std::mutex> guard(log->m_lock);
    if (!log->m_stream)
        return;
    std::fputs(text, log->m_stream);
    std::fflush(log->m_stream);
}
