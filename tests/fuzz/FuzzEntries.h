#pragma once

#include <cstddef>
#include <cstdint>

// One fuzzing entry point: takes any bytes, returns 0 (or -1 for an input
// that should not be kept in a corpus).
struct FuzzEntry
{
    const char* name;
    int (*entry)(const uint8_t* data, size_t size);
};

// Made by the build from the tests/fuzz/<Name>Fuzz.cpp files.
extern const FuzzEntry FuzzEntries[];
extern const size_t FuzzEntryCount;
