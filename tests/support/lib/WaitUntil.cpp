/*
 * Polls a condition against a steady clock, testing it before the deadline, so a zero limit still
 * looks once.
 */
#include "tests/support/lib/WaitUntil.h"

#include <thread>

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
