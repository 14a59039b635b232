#include "engine/app/KSVDiagnosticsAndSystemInfo.h"

// Stand-in until the diagnostics are built.
void LogSystemDiagnostics() {}

int64_t MeasureUsableVideoMemory()
{
    return 256 * 1024 * 1024;
}
