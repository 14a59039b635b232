#include "engine/app/KSVDiagnosticsAndSystemInfo.h"

#include "engine/app/GameTrace.h"

#include <algorithm>

namespace
{
// Decimal megabytes, as every memory line of the log gives them.
long long Megabytes(int64_t bytes)
{
    return static_cast<long long>(bytes / 1000000);
}

// An unknown figure shows as 0, as the original's queries left it.
int64_t Known(int64_t bytes)
{
    return bytes < 0 ? 0 : bytes;
}

void LogMemoryLine(const char* label, int64_t bytes)
{
    GameLog("%s%lld MB (%lld Bytes)\n", label, Megabytes(Known(bytes)), static_cast<long long>(Known(bytes)));
}

VideoMemoryFigures DriverVideoMemory()
{
    VideoMemoryFigures figures;
    platform::QueryCurrentVideoMemory(figures.total, figures.free);
    if (figures.total < 0 && figures.free < 0)
    {
        platform::GpuDescription gpu = platform::DescribeGpu();
        figures.total = gpu.totalVideoMemory;
        figures.free = gpu.freeVideoMemory;
    }
    return figures;
}

VideoMemoryQuery g_videoMemoryQuery = DriverVideoMemory;
} // namespace

SystemDescription DescribeSystem()
{
    SystemDescription description;
    description.gpu = platform::DescribeGpu();
    description.system = platform::GetSystemVersion();
    description.memory = platform::ReadMemoryStatus();
    return description;
}

void GetGraphicsVersion(const SystemDescription& description, int& major, int& minor)
{
    major = description.gpu.haveContext ? description.gpu.versionMajor : 0;
    minor = description.gpu.haveContext ? description.gpu.versionMinor : 0;
}

std::string GetSystemVersionText(const platform::SystemVersion& version)
{
    std::string name = version.name.empty() ? "Unknown Version" : version.name;
    return name + " (" + version.release + ")";
}

void LogSystemDiagnostics()
{
    LogSystemDiagnostics(DescribeSystem());
}

void LogSystemDiagnostics(const SystemDescription& description)
{
    const platform::GpuDescription& gpu = description.gpu;
    // Where the window system is missing, the report is missing too, as on
    // a machine without the interface its memory figures came from.
    if (!gpu.haveWindowSystem)
        return;
    int major = 0;
    int minor = 0;
    GetGraphicsVersion(description, major, minor);
    GameLogText("DirectX Information:\n");
    GameLogText("-----------------------\n");
    GameLog("- DirectX Version: %d.%d\n", major, minor);
    // Nothing to draw with: the game cannot run.  Raised before the
    // application manager exists, so nothing is shut down.
    if (!gpu.haveContext)
        GameFatal("KSVDiagnosticsAndSystemInfo", __LINE__, "Could not create IDirect3D8");

    std::string adapter = gpu.renderer.empty() ? "Unknown" : gpu.renderer;
    std::string driver = gpu.vendor.empty() ? "Unknown" : gpu.vendor;
    if (!gpu.version.empty())
        driver += ", OpenGL " + gpu.version;
    GameLogText("\n");
    GameLogText("Video Card Information:\n");
    GameLogText("-----------------------\n");
    GameLog("- Adapter: %s\n", adapter.c_str());
    GameLog("- Adapter Driver: %s\n", driver.c_str());
    LogMemoryLine("- Total Video Memory: ", gpu.totalVideoMemory);
    LogMemoryLine("- Free  Video Memory: ", gpu.freeVideoMemory);
    GameLogText("\n");

    // Virtual memory is what programs can be given: the physical memory
    // and the swap together.
    const platform::MemoryStatus& memory = description.memory;
    int64_t totalVirtual = memory.totalPhysical < 0 ? -1 : memory.totalPhysical + Known(memory.totalSwap);
    int64_t freeVirtual = memory.freePhysical < 0 ? -1 : memory.freePhysical + Known(memory.freeSwap);
    GameLogText("System Information:\n");
    GameLogText("-------------------\n");
    GameLog("- Windows Version: %s\n", GetSystemVersionText(description.system).c_str());
    LogMemoryLine("- Total Physical Memory: ", memory.totalPhysical);
    LogMemoryLine("- Free  Physical Memory: ", memory.freePhysical);
    LogMemoryLine("- Total Virtual Memory: ", totalVirtual);
    LogMemoryLine("- Free  Virtual Memory: ", freeVirtual);
    GameLogText("\n");
}

void SetVideoMemoryQuery(VideoMemoryQuery query)
{
    g_videoMemoryQuery = query ? query : DriverVideoMemory;
}

int64_t MeasureUsableVideoMemory()
{
    // A GL driver pages textures out rather than refuse them, so filling
    // the memory with textures until one fails would only allocate a
    // gigabyte; the driver's own figure stands in for the count.
    VideoMemoryFigures figures = g_videoMemoryQuery();
    int64_t reported = figures.total >= 0 ? figures.total : figures.free;
    int64_t usable = reported < 0 ? UsableVideoMemoryCap : std::min(reported, UsableVideoMemoryCap);
    GameLogText("\nUsable AGP Mem Size:\n");
    GameLogText("--------------------\n");
    GameLog("- Usable AGP Video Memory: %lld MB (%lld Bytes) (%lld,%lld)\n\n", Megabytes(usable),
            static_cast<long long>(usable), Megabytes(usable), Megabytes(usable));
    return usable;
}
