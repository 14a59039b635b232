/*
 * Sends the four time calls through one table of function pointers, g_clock, which starts with
 * SDL's clock and can be refilled by SetClockFunctions.
 */
#include "platform/Clock.h"

#include <SDL.h>

namespace platform
{
namespace
{
uint64_t RealCounter() { return SDL_GetPerformanceCounter(); }
uint64_t RealFrequency() { return SDL_GetPerformanceFrequency(); }
uint32_t RealTickCount() { return SDL_GetTicks(); }
void RealSleep(uint32_t milliseconds) { SDL_Delay(milliseconds); }

ClockFunctions g_clock = {RealCounter, RealFrequency, RealTickCount, RealSleep};
} // namespace

uint64_t PerformanceCounter() { return g_clock.counter(); }
uint64_t PerformanceFrequency() { return g_clock.frequency(); }
uint32_t TickCount() { return g_clock.tickCount(); }
void Sleep(uint32_t milliseconds) { g_clock.sleep(milliseconds); }

// Sets all four entries on each call, so a replacement from an earlier call does not outlast a
// later one that leaves its member null.
void SetClockFunctions(const ClockFunctions& functions)
{
    g_clock.counter = functions.counter ? functions.counter : RealCounter;
    g_clock.frequency = functions.frequency ? functions.frequency : RealFrequency;
    g_clock.tickCount = functions.tickCount ? functions.tickCount : RealTickCount;
    g_clock.sleep = functions.sleep ? functions.sleep : RealSleep;
}
} // namespace platform
