/*
 * Writes a save slot and its screenshot into a folder and makes simple test pictures. Both writers
 * build the file name from the slot number, then chain opening, writing and flushing with &&, so
 * the first failing step skips the rest and gives false.
 */
#include "tools/SaveSlotWriter.h"

#include "engine/io/GameFile.h"
#include "platform/Bmp.h"

#include <cstdio>

namespace
{
bool PutString(CGameFile& file, const std::string& text)
{
    const int32_t length = static_cast<int32_t>(text.size());
    // An empty text is just its zero length; no write of zero bytes follows.
    return file.Write(&length, sizeof length) && (text.empty() || file.Write(text.data(), text.size()));
}

std::string SlotFileName(const std::string& folder, const char* format, int32_t slot)
{
    char name[64];
    std::snprintf(name, sizeof name, format, slot);
    return folder + "/" + name;
}
} // namespace

bool WriteSaveSlot(const std::string& folder, const SaveSlotFile& slot)
{
    char defaultName[32];
    std::snprintf(defaultName, sizeof defaultName, "game%d.dat", slot.slot);
    CGameFile file;
    // The progress record in the stored form the record itself writes.
    return file.Open(SlotFileName(folder, "slot%d.dat", slot.slot).c_str(), "wb") &&
           PutString(file, slot.name.empty() ? std::string(defaultName) : slot.name) && PutString(file, slot.date) &&
           slot.progress.Write(file) && file.Flush();
}

bool WriteSaveScreenshot(const std::string& folder, int32_t slot, const std::vector<uint32_t>& pixels, int32_t width,
                         int32_t height)
{
    // The sizes are widened before the multiplication, so a large picture can't overflow int32 and
    // match by accident.
    if (width < 1 || height < 1 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    const std::vector<uint8_t> bytes = platform::EncodeBmp(pixels.data(), width, height);
    CGameFile file;
    return file.Open(SlotFileName(folder, "screenshot%d.dat", slot).c_str(), "wb") &&
           file.Write(bytes.data(), bytes.size()) && file.Flush();
}

std::vector<uint32_t> QuarteredPicture(int32_t width, int32_t height, const uint32_t colours[4])
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The lower half adds 2 and the right half adds 1 to the colour index. Odd sizes give the
    // extra line to the right or bottom: width 5 splits at 2, so columns 0-1 are left and 2-4
    // right.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = colours[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
    return pixels;
}
