#pragma once

#include <cstdint>
#include <string>

namespace platform
{
// What the OpenGL driver says about the graphics card.
struct GpuDescription
{
    bool haveWindowSystem = false; // the window system could be started
    bool haveContext = false;      // a context could be made (else all empty)
    int versionMajor = 0;     // of the context: GL_MAJOR_VERSION, GL_MINOR_VERSION
    int versionMinor = 0;
    std::string renderer;     // GL_RENDERER
    std::string vendor;       // GL_VENDOR
    std::string version;      // GL_VERSION (with the driver's own version)
    // Video memory in bytes where the driver tells it (-1 where not).
    int64_t totalVideoMemory = -1;
    int64_t freeVideoMemory = -1;
};

// The video memory the current context's driver reports, through the
// GPU-memory extensions (GL_NVX_gpu_memory_info, GL_ATI_meminfo) or Mesa's
// GLX_MESA_query_renderer; -1 for a figure it does not give.  Needs a
// current context.
void QueryCurrentVideoMemory(int64_t& total, int64_t& free);

// Describes the card through a throw-away hidden window and context (the
// diagnostics run before the game's window exists), or through the
// current context when one is current.  Never fails: without a window
// system, or without an OpenGL library or a context, the description says
// so.
GpuDescription DescribeGpu();

// The kernel's name and release (uname).
struct SystemVersion
{
    std::string name;
    std::string release;
};
SystemVersion GetSystemVersion();

// The memory figures of /proc/meminfo, in bytes (-1 where a line is
// missing).
struct MemoryStatus
{
    int64_t totalPhysical = -1; // MemTotal
    int64_t freePhysical = -1;  // MemAvailable, else MemFree
    int64_t totalSwap = -1;     // SwapTotal
    int64_t freeSwap = -1;      // SwapFree
};
MemoryStatus ReadMemoryStatus();
// The same from the text of such a file; lines it does not know are skipped.
MemoryStatus ParseMemoryStatus(const std::string& text);
} // namespace platform
