#pragma once

#include <cstdarg>

// The debugger output of the game: standard error.  Tests may capture it.
void DebugOutput(const char* text);
using DebugOutputHook = void (*)(const char* text);
void SetDebugOutputHook(DebugOutputHook hook); // null restores standard error

// A log line goes to the debugger output first and then to the log; the
// game never writes to the log alone.
void GameLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void GameLogText(const char* text);

// A problem the game survives: "GAME_TRACE -- FILE:'%s' LINE:%d -- %s\n",
// formatted into 256 characters (longer texts are cut).
void GameTrace(const char* source, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// A device object released with references left: debugger output only.
void TraceReleaseIncomplete();

// The fatal path.  On the main thread: the application manager shuts down
// (through the hook it registers), then QRNGameException is thrown.  On
// any other thread the error is recorded for the main thread, which raises
// it at its next check (RaisePendingFatal), and QRNGameException is thrown
// to unwind the worker; the worker's entry must catch it.
[[noreturn]] void GameFatal(const char* source, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// For C callbacks, which must not be unwound: records the error and
// returns; the callback then reports failure to its caller.
void RecordFatal(const char* source, int line, const char* text);

bool IsMainThread();
bool HasPendingFatal();
// On the main thread: when a worker or a callback recorded a fatal error,
// runs the fatal path with it (shutdown, throw).  Otherwise nothing.
void RaisePendingFatal();
// Forgets a recorded error (tests).
void ClearPendingFatal();

using FatalShutdownHook = void (*)();
void SetFatalShutdownHook(FatalShutdownHook hook);

// Raised by the application manager's shutdown while it waits for the other
// threads to end.  A fatal error may come from code that holds the device
// handshake or a lock another thread waits on; such a wait on any thread
// but the main one gives up once the shutdown has begun, so the shutdown
// never waits for the failing code to let go.
void SetShutdownBegun(bool begun);
bool ShutdownBegun();
// True on a thread other than the main one once the shutdown has begun:
// its waits for the main thread give up.
bool WaitsGiveUp();
// Thrown by a wait that gave up; the thread's entry catches it and ends
// quietly (the main thread's error is the one reported).
struct WaitAbandoned
{
};
