/*
 * Carries log text and fatal errors to where they belong. Log lines are formatted into one string
 * and pass through GameLogText, which feeds the debugger output and then the log file. A fatal
 * error on the main thread runs the shutdown hook and throws; on another thread it is parked under
 * g_pendingLock until the main thread calls RaisePendingFatal. The shutdown flag lets waits on
 * other threads end early.
 */
#include "engine/app/GameTrace.h"

#include "engine/app/GameException.h"
#include "engine/app/LogFile.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace
{
// Dynamic initialisation runs on the thread that runs main.
const std::thread::id g_mainThread = std::this_thread::get_id();

DebugOutputHook g_debugOutputHook = nullptr;
FatalShutdownHook g_fatalShutdownHook = nullptr;

// Atomic because worker threads poll it through WaitsGiveUp without taking a lock.
std::atomic<bool> g_shutdownBegun{false};

std::mutex g_pendingLock;
bool g_pendingFatal = false;
std::string g_pendingSource;
int g_pendingLine = 0;
std::string g_pendingText;

std::string FormatV(const char* format, va_list args)
{
    // The measuring pass uses up the list it is given, so it gets a copy and args stays whole for
    // the second pass. A length of 5 needs 6 bytes for the terminator, and the last resize drops
    // it again.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

[[noreturn]] void ThrowFatal(const char* source, int line, const std::string& text)
{
    // Both callers get here only on the main thread, so the hook never runs on a worker.
    if (g_fatalShutdownHook)
        g_fatalShutdownHook();
    throw QRNGameException(source, line, text.c_str());
}
} // namespace

void DebugOutput(const char* text)
{
    if (!text)
        return;
    if (g_debugOutputHook)
    {
        g_debugOutputHook(text);
        return;
    }
    std::fputs(text, stderr);
}

void SetDebugOutputHook(DebugOutputHook hook)
{
    g_debugOutputHook = hook;
}

void GameLogText(const char* text)
{
    DebugOutput(text);
    CLogFile::Write(text);
}

void GameLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    GameLogText(text.c_str());
}

void GameTrace(const char* source, int line, const char* format, ...)
{
    char message[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::string text = "GAME_TRACE -- FILE:'" + std::string(source ? source : "") + "' LINE:" + std::to_string(line) +
                       " -- " + message + "\n";
    // The line is cut to what the trace buffer of 256 characters holds,
    // keeping its line end so the next line of the log starts on its own.
    if (text.size() > 255)
    {
        // A text of 300 characters keeps its first 254 and gains the line end, 255 in all, leaving
        // room for a terminator within 256.
        text.resize(254);
        text += '\n';
    }
    GameLogText(text.c_str());
}

void TraceReleaseIncomplete()
{
    DebugOutput("Releasing an object was not completed!\n");
}

void RecordFatal(const char* source, int line, const char* text)
{
    std::lock_guard<std::mutex> guard(g_pendingLock);
    if (g_pendingFatal)
        return; // the first error is the one reported
    g_pendingFatal = true;
    g_pendingSource = source ? source : "";
    g_pendingLine = line;
    g_pendingText = text ? text : "Unspecified Error!";
}

void GameFatal(const char* source, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    if (!IsMainThread())
    {
        // Recorded before the throw, so the main thread can still find the error after this worker
        // has unwound.
        RecordFatal(source, line, text.c_str());
        throw QRNGameException(source, line, text.c_str());
    }
    ThrowFatal(source, line, text);
}

bool IsMainThread()
{
    return std::this_thread::get_id() == g_mainThread;
}

bool HasPendingFatal()
{
    std::lock_guard<std::mutex> guard(g_pendingLock);
    return g_pendingFatal;
}

void RaisePendingFatal()
{
    if (!IsMainThread())
        return;
    std::string source;
    std::string text;
    int line = 0;
    {
        // The error is copied out and its flag cleared inside this block, so the lock is free
        // again when the hook runs. The mutex is not recursive: a hook that called HasPendingFatal
        // under it would block.
        std::lock_guard<std::mutex> guard(g_pendingLock);
        if (!g_pendingFatal)
            return;
        g_pendingFatal = false;
        source = g_pendingSource;
        line = g_pendingLine;
        text = g_pendingText;
    }
    ThrowFatal(source.c_str(), line, text);
}

void ClearPendingFatal()
{
    std::lock_guard<std::mutex> guard(g_pendingLock);
    g_pendingFatal = false;
}

void SetFatalShutdownHook(FatalShutdownHook hook)
{
    g_fatalShutdownHook = hook;
}

void SetShutdownBegun(bool begun)
{
    g_shutdownBegun.store(begun);
}

bool ShutdownBegun()
{
    return g_shutdownBegun.load();
}

bool WaitsGiveUp()
{
    // The main thread gets false even during shutdown.
    return !IsMainThread() && ShutdownBegun();
}
