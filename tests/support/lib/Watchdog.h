#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Ends the whole test program with a message when the code it guards has
// not finished within the limit, so a hang fails at once instead of at the
// test's time limit.
class Watchdog
{
public:
    Watchdog(std::chrono::seconds limit, const char* what);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_stop = false;
    std::thread m_thread;
};
