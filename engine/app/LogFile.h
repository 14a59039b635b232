#pragma once

#include <cstdio>
#include <mutex>

// The text log "GameLog.txt".  The game executable owns the one instance
// (a static built before main); test programs make their own or none.
class CLogFile
{
public:
    // Opens the path with mode "w", emptying an earlier log.  A failed open
    // stays silent; the debugger output still gets every line.
    explicit CLogFile(const char* path);
    ~CLogFile();

    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // Writes the text unchanged and flushes at once, so a crash leaves every
    // line written so far on disk.  Several threads write the log: one line
    // is written whole under the lock.
    static void Write(const char* text);

private:
    std::FILE* m_stream = nullptr;
    std::mutex m_lock;
};

extern CLogFile* g_pLogFile;
