#pragma once

#include "world/PlayerSettings.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes save slots as the game stores them, for tests and end-to-end
// set-ups: "slot%d.dat" (the name and the date as int32 length + bytes,
// then the progress record's stored form) and, when wanted, the screenshot
// "screenshot%d.dat" as a 24-bit bottom-up BMP.
struct SaveSlotFile
{
    int32_t slot = 0;
    // Empty: "game%d.dat" with the slot number, as the game names it.
    std::string name;
    // asctime's form, newline included.
    std::string date = "Mon Jan  1 12:00:00 2024\n";
    CPlayerSettings progress;
};

// folder/slot%d.dat.
bool WriteSaveSlot(const std::string& folder, const SaveSlotFile& slot);
// folder/screenshot%d.dat from width x height ARGB words, rows top-down.
bool WriteSaveScreenshot(const std::string& folder, int32_t slot, const std::vector<uint32_t>& pixels, int32_t width,
                         int32_t height);

// A picture of four coloured quarters (ARGB): top-left, top-right,
// bottom-left, bottom-right, split at half the width and height.
std::vector<uint32_t> QuarteredPicture(int32_t width, int32_t height, const uint32_t colours[4]);
