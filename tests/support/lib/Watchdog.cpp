/*
 * Runs a thread that ends the process unless the destructor stops it in time.
 */
#include "tests/support/lib/Watchdog.h"

#include <cstdio>
#include <cstdlib>

Watchdog::Watchdog(std::chrono::seconds limit, const char* what)
    : m_thread([this, limit, what] {
          std::unique_lock<std::mutex> guard(m_lock);
          // The predicate ignores spurious wakeups and sees a stop set before the wait began.
          if (!m_done.wait_for(guard, limit, [this] { return m_stop; }))
          {
              std::fprintf(stderr, "hung: %s\n", what);
              std::_Exit(3);
          }
      })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_done.notify_all();
    m_thread.join();
}
