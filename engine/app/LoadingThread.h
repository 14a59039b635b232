#pragma once

#include <atomic>
#include <cstdint>

// Runs the level's loading on a worker thread while the main thread keeps
// drawing the loading screen.  One load at a time: all state is shared by
// every object of the class.
class CLoadingThread
{
public:
    using Worker = void (*)(void* argument);

    CLoadingThread();

    // Starts the worker; a new start may follow only once the finished flag
    // has been seen.
    void Start(Worker worker, void* argument);
    // Polled by the main thread once a frame.
    static bool IsFinished() { return s_finished.load() != 0; }
    // The main thread's poll of the loading loop: once the worker has
    // finished, joins it and raises a fatal error the worker recorded
    // (the shutdown, report and exit of any fatal error).
    static bool PollFinished();

    // Waits for a worker that may still run (shutdown): a thread left
    // running at exit would crash the process.
    static void Join();

private:
    static void _OnceThread();

    static Worker s_worker;
    static void* s_argument;
    static std::atomic<uint8_t> s_finished;
};
