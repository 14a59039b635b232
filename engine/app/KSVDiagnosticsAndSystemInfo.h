#pragma once

#include <cstdint>

// The description of the machine written to the log at start-up.
void LogSystemDiagnostics();

// How much texture memory the graphics device really gives, in bytes; the
// settings recommend detail levels from it.
int64_t MeasureUsableVideoMemory();
