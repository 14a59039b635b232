#pragma once

#include <AL/al.h>

#include <mutex>

// OpenAL keeps its error state per context, not per thread, and three
// threads call it: the main thread, the level-loading thread (buffer
// loads) and the music feeder.  Every OpenAL call is made together with
// the read of its error under this one lock, so each thread sees only the
// errors of its own calls.  A fatal error is raised after the lock is let
// go, so the shutdown it runs can wait for the feeder.
std::recursive_mutex& OpenALMutex();

class COpenALLock
{
public:
    COpenALLock() : m_guard(OpenALMutex()) {}

private:
    std::lock_guard<std::recursive_mutex> m_guard;
};

// Runs OpenAL calls under the lock and returns the error they raised.
template <class Calls>
ALenum LockedALCall(Calls&& calls)
{
    COpenALLock lock;
    calls();
    return alGetError();
}
