#pragma once

#include "platform/SystemInfo.h"

#include <cstdint>
#include <string>

// What the start-up log tells about the machine: the graphics interface
// and card, the system and its memory.
struct SystemDescription
{
    platform::GpuDescription gpu;
    platform::SystemVersion system;
    platform::MemoryStatus memory;
};

// The machine's description, asked of the driver through a throw-away
// context (the diagnostics run before the game's window exists), uname and
// /proc/meminfo.  Never fails; what cannot be found stays unknown.
SystemDescription DescribeSystem();

// The description of the machine written to the log at start-up.  Without
// a window system nothing at all is written (the game's window then fails
// to be made); without an OpenGL library or a context to draw with, the
// start of the report is followed by the fatal error "Could not create
// IDirect3D8", before any window exists.
void LogSystemDiagnostics();
void LogSystemDiagnostics(const SystemDescription& description);

// The version of the graphics interface the game draws through (OpenGL),
// 0.0 when no context could be made.
void GetGraphicsVersion(const SystemDescription& description, int& major, int& minor);
// The system's name followed by its release in brackets, "Linux (6.1.0)".
std::string GetSystemVersionText(const platform::SystemVersion& version);

// How much texture memory the graphics device gives, in bytes, as the
// driver reports it (its total, else its free memory), at most
// 1 073 741 824 (what the game ever measured: 1024 textures of
// 512 x 512 x 4); that much when the driver does not tell.  Logs the
// figure.  The settings recommend detail levels from it.
int64_t MeasureUsableVideoMemory();
constexpr int64_t UsableVideoMemoryCap = int64_t(1024) * 512 * 512 * 4;

// What the driver tells of its video memory, in bytes (-1 for a figure it
// does not give): asked of the current context, else of a throw-away one.
struct VideoMemoryFigures
{
    int64_t total = -1;
    int64_t free = -1;
};
// Where MeasureUsableVideoMemory gets the driver's answer; tests replace
// it, null restores the driver.
using VideoMemoryQuery = VideoMemoryFigures (*)();
void SetVideoMemoryQuery(VideoMemoryQuery query);
