#pragma once

#include <cstdint>

namespace platform
{
// The high-resolution counter, its frequency, a millisecond tick count and
// a sleep.  Tests replace them to drive timing rules step by step.
uint64_t PerformanceCounter();
uint64_t PerformanceFrequency();
uint32_t TickCount();
void Sleep(uint32_t milliseconds);

struct ClockFunctions
{
    uint64_t (*counter)();
    uint64_t (*frequency)();
    uint32_t (*tickCount)();
    void (*sleep)(uint32_t milliseconds);
};
// Any member left null keeps the real one; SetClockFunctions({}) restores all.
void SetClockFunctions(const ClockFunctions& functions);
} // namespace platform
