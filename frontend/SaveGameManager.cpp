/*
 * Moves the save records between memory and the files of one folder, and finds the newest by
 * parsing the date text stored in each. The owner sets m_folder first, since the slot paths are
 * built from it; LoadSlots then fills m_slots and gives each slot a picture, and SaveSlots writes
 * back those not marked empty. HasSavedGame and GetMostRecentSlot look only at m_slots, so they
 * are as fresh as the last load. FormatDate and DateToTime must agree on one text form.
 */
#include "frontend/SaveGameManager.h"

#include "engine/app/DeviceLock.h"
#include "engine/app/GameTrace.h"
#include "engine/app/VexorApplicationManager.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameFile.h"
#include "engine/io/SafeFile.h"
#include "engine/io/Texture.h"
#include "platform/Bmp.h"
#include "platform/GraphicsDevice.h"
#include "platform/Paths.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
constexpr const char* Source = "SaveGameManager";

const char* const MonthNames[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                    "jul", "aug", "sep", "oct", "nov", "dec"};
} // namespace

CSaveGameManager::CSaveGameManager()
{
    Clear();
}

CSaveGameManager::~CSaveGameManager() = default;

CGameString CSaveGameManager::SlotFilePath(const char* nameFormat, int32_t slot) const
{
    char name[64];
    // nameFormat serves as the format itself, so it must hold one "%d" and no other conversion:
    // "slot%d.dat" with 3 gives "slot3.dat". A name over 63 characters is cut.
    std::snprintf(name, sizeof name, nameFormat, slot);
    return m_folder.Concat("\\").Concat(name);
}

CGameString CSaveGameManager::UserSaveFolder()
{
    const CGameString userFolder = GetGameApp()->GetUserDataFolder();
    platform::CreateFolder(userFolder.CStr());
    // No separator is added here, so the user data folder's path has to end with one.
    const CGameString folder = userFolder.Concat("SaveGames");
    platform::CreateFolder(folder.CStr());
    return folder;
}

bool CSaveGameManager::ReadSlotFile(CGameFile& file, SaveSlot& slot)
{
    // Reading stops at the first field that fails and can leave the slot half filled; LoadSlots
    // then empties it.
    return slot.m_name.Read(file) && slot.m_date.Read(file) && slot.m_progress.Read(file);
}

bool CSaveGameManager::WriteSlotFile(CGameFile& file, const SaveSlot& slot)
{
    return slot.m_name.Write(file) && slot.m_date.Write(file) && slot.m_progress.Write(file);
}

bool CSaveGameManager::LoadSlots()
{
    bool allRead = true;
    for (int32_t i = 0; i < SlotCount; ++i)
    {
        SaveSlot& slot = m_slots[i];
        CGameFile file;
        // A missing file is an unused slot, not an error, so allRead stays true.
        if (!file.Open(SlotFilePath("slot%d.dat", i).CStr(), "rb"))
        {
            _MakeEmpty(slot, true);
            continue;
        }
        slot.m_empty = 0;
        if (!ReadSlotFile(file, slot))
        {
            GameTrace(Source, 58, "Unable to read save slot %d: shown as empty", i);
            _MakeEmpty(slot, true);
            allRead = false;
            continue;
        }
        _LoadScreenshot(slot, i);
    }
    return allRead;
}

void CSaveGameManager::_MakeEmpty(SaveSlot& slot, bool showPicture)
{
    slot.m_empty = 1;
    slot.m_progress.SetDefaults();
    slot.m_date.Clear();
    slot.m_name.Clear();
    slot.m_screenshot.Release();
    if (showPicture)
        slot.m_screenshot.Load("EmptySave");
}

// A frame of its own texture, black until the picture fills it: a missing
// or unreadable screenshot leaves it so.
void CSaveGameManager::_LoadScreenshot(SaveSlot& slot, int32_t index)
{
    slot.m_screenshot.Release();
    platform::GraphicsDevice* device = CTexture::Device();
    std::unique_ptr<platform::Texture> texture;
    {
        // The inner block ends the lock before the fatal call and the logging below.
        CTextureCreationLock deviceHeld;
        if (device)
            texture = device->CreateTexture(ScreenshotWidth, ScreenshotHeight, platform::TextureFormat::X8R8G8B8);
        if (texture)
            platform::LoadTextureFromBmpFile(*texture, SlotFilePath("screenshot%d.dat", index).CStr());
    }
    // A null device ends up here too, as no texture is made without one; the lines below use both
    // without a check.
    if (!texture)
        GameFatal(Source, 63, "Unable to create Static Texture!");
    TrackVideoMemory(texture->ByteSize());
    GameLog("Texture Created: Tracked Memory %d MB (%d Bytes), Available Video Memory = (%lld Bytes)\n",
            TrackedVideoMemory / 1000000, TrackedVideoMemory, static_cast<long long>(device->AvailableTextureMemory()));

    CSpriteFrame* frame = new CSpriteFrame();
    frame->m_header.width = ScreenshotWidth;
    frame->m_header.height = ScreenshotHeight;
    frame->m_header.bitsPerPixel = 32;
    // The frame takes the texture over; the unique_ptr no longer frees it.
    frame->m_pTexture = texture.release();
    slot.m_screenshot.m_pFirstFrame = frame;
    slot.m_screenshot.m_frameCount = 1;
}

bool CSaveGameManager::SaveSlots()
{
    bool allWritten = true;
    for (int32_t i = 0; i < SlotCount; ++i)
    {
        const SaveSlot& slot = m_slots[i];
        // The file of an empty slot is neither written nor deleted, so one that LoadSlots could
        // not read stays on disk.
        if (slot.m_empty)
            continue;
        CSafeFile file;
        if (!file.OpenForWriting(SlotFilePath("slot%d.dat", i).CStr()))
            GameFatal(Source, 91, "Unable to open slot to save!");
        // Until the commit the old file stays as it was.
        if (!WriteSlotFile(file, slot) || !file.Commit())
        {
            GameTrace(Source, 94, "Unable to write save slot %d", i);
            // One failed slot does not stop the others from being written.
            allWritten = false;
        }
    }
    return allWritten;
}

bool CSaveGameManager::HasSavedGame() const
{
    for (const SaveSlot& slot : m_slots)
        if (!slot.m_empty)
            return true;
    return false;
}

int CSaveGameManager::GetMostRecentSlot() const
{
    int best = -1;
    bool bestHasDate = false;
    std::time_t bestTime = 0;
    for (int32_t i = 0; i < SlotCount; ++i)
    {
        if (m_slots[i].m_empty)
            continue;
        std::time_t time = 0;
        const bool hasDate = DateToTime(m_slots[i].m_date.CStr(), time);
        // A date that can't be read is older than any that can; equal dates
        // keep the lower slot.
        const bool later = hasDate && (!bestHasDate || time > bestTime);
        // The first used slot is taken even without a readable date. Say slot 1 has a damaged date
        // and slots 3 and 5 share a good one: best goes to 1, then 3, and stays 3.
        if (best == -1 || later)
        {
            best = i;
            bestHasDate = hasDate;
            bestTime = time;
        }
    }
    return best;
}

void CSaveGameManager::Clear()
{
    // Passing false keeps the constructor, which comes here too, from loading any sprite.
    for (SaveSlot& slot : m_slots)
        _MakeEmpty(slot, false);
}

CGameString CSaveGameManager::FormatDate(std::time_t when)
{
    std::tm local{};
    char text[64] = {};
    // On failure the date is left empty, and DateToTime rejects such a text.
    if (!::localtime_r(&when, &local) || !::asctime_r(&local, text))
        return CGameString();
    return CGameString(text);
}

CGameString CSaveGameManager::CurrentDate()
{
    return FormatDate(std::time(nullptr));
}

bool CSaveGameManager::DateToTime(const char* text, std::time_t& value)
{
    if (!text)
        return false;
    // Bounded tokens and at most nine digits a number: a damaged file can
    // neither overrun them nor overflow.
    char weekday[32] = {};
    char month[32] = {};
    int day = 0, hours = 0, minutes = 0, seconds = 0, year = 0;
    // "Wed Jan  3 09:05:07 2024" fills all seven fields: Wed, Jan, 3, 9, 5, 7 and 2024. The
    // weekday is read only to get past it and is not checked.
    if (std::sscanf(text, "%31s %31s %9d %9d:%9d:%9d %9d", weekday, month, &day, &hours, &minutes, &seconds, &year) !=
        7)
        return false;
    // Lowering three letters is enough: "JAN" becomes "jan" and matches, while a longer name such
    // as "January" fails the full comparison below.
    for (int i = 0; i < 3 && month[i]; ++i)
        month[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(month[i])));
    int monthIndex = -1;
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(month, MonthNames[i]) == 0)
            monthIndex = i;
    if (monthIndex < 0)
        return false;
    std::tm calendar{};
    calendar.tm_sec = seconds;
    calendar.tm_min = minutes;
    calendar.tm_hour = hours;
    calendar.tm_mday = day;
    calendar.tm_mon = monthIndex;
    // tm counts years from 1900, so 2024 becomes 124. Ranges are not checked: mktime carries day
    // 32 of January over to 1 February.
    calendar.tm_year = year - 1900;
    calendar.tm_isdst = 0;
    value = std::mktime(&calendar);
    return true;
}
