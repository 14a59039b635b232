// The save slots: the slot file's stored form, each slot read on its own
// whatever the others hold, the screenshots scaled into their textures,
// safe writes, and which slot is the most recent.

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameFile.h"
#include "frontend/SaveGameManager.h"
#include "tests/support/lib/RecordingGraphicsDevice.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tools/SaveSlotWriter.h"
#include "tools/SpritePackWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// The stored form of a date: 25 characters with the newline, and a day below ten padded with a
// space. In UTC it is 1704272707.
const char* const Date = "Wed Jan  3 09:05:07 2024\n";
// Opaque red, green, blue and yellow, for the top left, top right, bottom left and bottom right of
// the test picture.
const uint32_t Quarters[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};

// Dates are local time: the tests fix the zone.
class FixedTimeZone
{
public:
    // Keeps the old TZ and switches the process to UTC. The tzset() call makes the C library take
    // up the changed variable.
    FixedTimeZone()
    {
        if (const char* zone = std::getenv("TZ"))
            m_previous = zone, m_had = true;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // A TZ that was not set is removed again, not left empty, since the two can mean different
    // zones; m_had tells them apart.
    ~FixedTimeZone()
    {
        if (m_had)
            ::setenv("TZ", m_previous.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string m_previous;
    bool m_had = false;
};

class SaveGameManagerTest : public ::testing::Test
{
protected:
    // Makes a sprite pack whose only sprite is the 16 x 12 "EmptySave" picture, and an empty
    // folder for the saves. The pack must be open before LoadSlots() runs, as unused slots show
    // that picture.
    void SetUp() override
    {
        CSpritePackWriter writer;
        writer.Add(OneFrameSprite("EmptySave", PackPicture(16, 12, 0xFF303030u)));
        const std::string pack = m_folder.File("2DArt.kvt");
        ASSERT_TRUE(writer.Write(pack));
        ASSERT_TRUE(m_app.m_spritePack.Open(pack.c_str(), "rb"));
        m_saves = m_folder.File("SaveGames");
        std::filesystem::create_directory(m_saves);
        m_manager.m_folder = m_saves.c_str();
    }

    // The default level 4 differs from the 0 of fresh progress, so a slot that was read can be
    // told from one that was reset.
    SaveSlotFile Slot(int32_t slot, int32_t level = 4) const
    {
        SaveSlotFile file;
        file.slot = slot;
        file.date = Date;
        file.progress.m_levelIndex = level;
        return file;
    }

    std::string SavePath(const char* name) const { return m_saves + "/" + name; }

    // Checks the flag and the picture together; the size 16 x 12 identifies the picture packed in
    // SetUp().
    static bool ShowsEmptySave(const SaveSlot& slot)
    {
        const CSpriteFrame* frame = slot.m_screenshot.GetFrame(0);
        return slot.m_empty == 1 && frame && frame->m_header.width == 16 && frame->m_header.height == 12;
    }
    // Gives null unless the slot shows a 256 x 192 screenshot, which also rules out the empty
    // picture. The cast relies on the recording device having made the texture.
    static RecordingGraphicsDevice::MemoryTexture* Screenshot(const SaveSlot& slot)
    {
        const CSpriteFrame* frame = slot.m_screenshot.GetFrame(0);
        if (!frame || frame->m_header.width != 256 || frame->m_header.height != 192)
            return nullptr;
        return static_cast<RecordingGraphicsDevice::MemoryTexture*>(frame->m_pTexture);
    }

    // The order matters: members are destroyed from the last to the first, so the manager and its
    // textures go before the application and the device, and the zone is restored at the very end.
    FixedTimeZone m_zone;
    TempFolder m_folder;
    ScopedRecordingDevice m_device;
    CApplicationManager m_app{true};
    CSaveGameManager m_manager;
    std::string m_saves;
    DebugOutputCapture m_output;
};
} // namespace

TEST_F(SaveGameManagerTest, SlotFileHoldsNameDateAndProgress)
{
    ASSERT_TRUE(WriteSaveSlot(m_saves, Slot(3, 0)));
    const std::vector<unsigned char> bytes = ReadWholeFile(SavePath("slot3.dat"));
    // 4 + "game3.dat", 4 + the 25 characters of the date, the 56 of the
    // default progress.
    ASSERT_EQ(bytes.size(), 98u);
    // The name's length takes bytes 0 to 3, the name 4 to 12, the date's length 13 to 16 and the
    // date 17 to 41. The progress fills 42 to 97.
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 13), "game3.dat");
    EXPECT_EQ(bytes[13], 25);
    EXPECT_EQ(std::string(bytes.begin() + 17, bytes.begin() + 42), Date);

    EXPECT_TRUE(m_manager.LoadSlots());
    const SaveSlot& slot = m_manager.m_slots[3];
    EXPECT_EQ(slot.m_empty, 0);
    EXPECT_STREQ(slot.m_name.CStr(), "game3.dat");
    EXPECT_STREQ(slot.m_date.CStr(), Date);
    const CPlayerSettings defaults;
    EXPECT_EQ(slot.m_progress.m_lives, defaults.m_lives);
    EXPECT_EQ(slot.m_progress.m_hull, defaults.m_hull);
    EXPECT_EQ(slot.m_progress.m_difficulty, defaults.m_difficulty);
    EXPECT_EQ(slot.m_progress.m_primaries, defaults.m_primaries);

    // Written back, the same bytes.
    std::filesystem::remove(SavePath("slot3.dat"));
    // The old file is gone by now, so equal bytes can only come from this write.
    EXPECT_TRUE(m_manager.SaveSlots());
    EXPECT_EQ(ReadWholeFile(SavePath("slot3.dat")), bytes);
}

TEST_F(SaveGameManagerTest, NoFilesGiveEightEmptySlots)
{
    // Missing files are not an error: the call succeeds and every slot is empty.
    EXPECT_TRUE(m_manager.LoadSlots());
    for (const SaveSlot& slot : m_manager.m_slots)
    {
        EXPECT_TRUE(ShowsEmptySave(slot));
        EXPECT_EQ(slot.m_name.GetLength(), 0);
        EXPECT_EQ(slot.m_progress.m_levelIndex, 0);
    }
    EXPECT_FALSE(m_manager.HasSavedGame());
    EXPECT_EQ(m_manager.GetMostRecentSlot(), -1);

    // Nothing used, nothing written.
    EXPECT_TRUE(m_manager.SaveSlots());
    EXPECT_TRUE(std::filesystem::is_empty(m_saves));
}

// A damaged slot is empty; its neighbours are read all the same, and so
// is a slot that held a game before it was damaged.
TEST_F(SaveGameManagerTest, DamagedSlotIsEmptyAndTheOthersAreRead)
{
    ASSERT_TRUE(WriteSaveSlot(m_saves, Slot(3)));
    const std::vector<unsigned char> good = ReadWholeFile(SavePath("slot3.dat"));
    ASSERT_EQ(good.size(), 98u);
    // Copies the good file with one 32-bit value replaced, lowest byte first: 99 at offset 86
    // becomes 0x63, 0, 0, 0.
    auto with = [&](size_t at, int32_t value) {
        std::vector<unsigned char> bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i));
        return bytes;
    };
    // Keeps only the first bytes. The name ends at 13, the date at 42 and the progress at 98, so
    // sizes 8, 30 and 70 each stop inside one of them.
    auto cut = [&](size_t size) { return std::vector<unsigned char>(good.begin(), good.begin() + size); };
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // The first four files end too early; the others have their full 98 bytes with one value out
    // of range. The offsets 58, 86 and 90 all lie in the progress, which begins at 42.
    const Case cases[] = {
        {"empty file", {}},
        {"cut in the name", cut(8)},
        {"cut in the date", cut(30)},
        {"cut in the progress", cut(70)},
        {"name length 0x7FFFFFFF", with(0, 0x7FFFFFFF)},
        {"weapon count -1", with(58, -1)},
        {"weapon count 1 000 000 000", with(58, 1000000000)},
        {"level index 99", with(86, 99)},
        {"difficulty 7", with(90, 7)},
    };
    ASSERT_TRUE(WriteSaveSlot(m_saves, Slot(1)));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case first loads a good slot 3, so that the damaged file has a game in memory to
        // replace.
        ASSERT_TRUE(WriteWholeFile(SavePath("slot3.dat"), good));
        ASSERT_TRUE(WriteSaveSlot(m_saves, Slot(5)));
        ASSERT_TRUE(m_manager.LoadSlots());
        ASSERT_EQ(m_manager.m_slots[3].m_empty, 0);

        // The slots after the damaged one have changed on disk, and hold
        // no picture in memory.
        ASSERT_TRUE(WriteWholeFile(SavePath("slot3.dat"), c.bytes));
        ASSERT_TRUE(WriteSaveSlot(m_saves, Slot(5, 6)));
        m_manager.Clear();
        // Drops what the good load wrote, so the message below must come from the damaged one.
        m_output.Clear();
        // One damaged slot makes the whole call return false, though the other slots are loaded
        // and usable.
        EXPECT_FALSE(m_manager.LoadSlots());
        EXPECT_TRUE(m_output.Contains("Unable to read save slot 3")) << m_output.Text();
        const SaveSlot& damaged = m_manager.m_slots[3];
        EXPECT_TRUE(ShowsEmptySave(damaged));
        EXPECT_EQ(damaged.m_date.GetLength(), 0);
        EXPECT_EQ(damaged.m_progress.m_levelIndex, 0);
        for (int i : {1, 5})
        {
            EXPECT_EQ(m_manager.m_slots[i].m_empty, 0) << i;
            // Slot 5 held level 4 after the first load; 6 shows that it was read from disk again
            // after slot 3 had failed.
            EXPECT_EQ(m_manager.m_slots[i].m_progress.m_levelIndex, i == 1 ? 4 : 6) << i;
            EXPECT_NE(Screenshot(m_manager.m_slots[i]), nullptr) << i;
        }
        EXPECT_TRUE(ShowsEmptySave(m_manager.m_slots[7]));
        // Slots 1 and 5 carry the same date, and the lower one wins. The damaged slot does not
        // count.
        EXPECT_EQ(m_manager.GetMostRecentSlot(), 1);
    }
}

TEST_F(SaveGameManagerTest, ScreenshotIsScaledIntoATrackedTexture)
{
    // All eight slots are used, so each gets a texture of its own even though only slot 2 has a
    // picture file.
    for (int slot = 0; slot < 8; ++slot)
        ASSERT_TRUE(WriteSaveSlot(m_saves, Slot(slot)));
    ASSERT_TRUE(WriteSaveScreenshot(m_saves, 2, QuarteredPicture(800, 600, Quarters), 800, 600));
    // Only differences from this value are checked, so video memory already in use does not
    // disturb the sums.
    const int32_t before = TrackedVideoMemory;
    EXPECT_TRUE(m_manager.LoadSlots());
    const RecordingGraphicsDevice::MemoryTexture* texture = Screenshot(m_manager.m_slots[2]);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Format(), platform::TextureFormat::X8R8G8B8);
    EXPECT_EQ(texture->m_uploads, 1);
    // Both sides shrink by 3.125, from 800 x 600 to 256 x 192, so the quarters meet at x = 128 and
    // y = 96. Rows 95 and 96 and column 127 lie right at those borders and would show a picture
    // shifted by one pixel.
    EXPECT_EQ(texture->Word(0, 0), Quarters[0]);
    EXPECT_EQ(texture->Word(255, 95), Quarters[1]);
    EXPECT_EQ(texture->Word(127, 96), Quarters[2]);
    EXPECT_EQ(texture->Word(255, 191), Quarters[3]);

    // 196 608 bytes a screenshot while it lives, given back on Clear;
    // reading the slots again makes new textures in place of the old.
    EXPECT_EQ(TrackedVideoMemory - before, 8 * 196608);
    m_manager.Clear();
    EXPECT_EQ(TrackedVideoMemory, before);
    EXPECT_EQ(m_manager.m_slots[2].m_screenshot.GetFrame(0), nullptr);
    // Loading twice without Clear() between must still leave eight textures; a leak would count
    // sixteen.
    m_manager.LoadSlots();
    m_manager.LoadSlots();
    EXPECT_EQ(TrackedVideoMemory - before, 8 * 196608);
}

TEST_F(SaveGameManagerTest, UnreadableScreenshotLeavesTheTextureBlack)
{
    ASSERT_TRUE(WriteSaveScreenshot(m_saves, 2, QuarteredPicture(800, 600, Quarters), 800, 600));
    std::vector<unsigned char> picture = ReadWholeFile(SavePath("screenshot2.dat"));
    std::vector<unsigned char> huge = picture;
    // 100 000 x 100 000 in the header.
    for (size_t at : {18u, 22u})
    {
        // The bytes A0 86 01 00, lowest first, are 0x000186A0 = 100 000.
        huge[at] = 0xA0;
        huge[at + 1] = 0x86;
        huge[at + 2] = 0x01;
        huge[at + 3] = 0x00;
    }
    // One missing byte at the end is enough to make the picture unreadable.
    picture.resize(picture.size() - 1);
    for (int slot = 0; slot < 3; ++slot)
        ASSERT_TRUE(WriteSaveSlot(m_saves, Slot(slot)));
    // The slots now cover three cases: slot 0 has no picture file, slot 1 one that is cut short,
    // and slot 2 one with an enormous size.
    std::filesystem::remove(SavePath("screenshot2.dat"));
    ASSERT_TRUE(WriteWholeFile(SavePath("screenshot1.dat"), picture));
    ASSERT_TRUE(WriteWholeFile(SavePath("screenshot2.dat"), huge));

    m_output.Clear();
    // A bad picture does not make the slot bad: the call succeeds, the slot stays used, and its
    // texture exists but never receives an upload.
    EXPECT_TRUE(m_manager.LoadSlots());
    for (int slot = 0; slot < 3; ++slot)
    {
        const RecordingGraphicsDevice::MemoryTexture* texture = Screenshot(m_manager.m_slots[slot]);
        ASSERT_NE(texture, nullptr) << slot;
        EXPECT_EQ(texture->m_uploads, 0) << slot;
        EXPECT_EQ(m_manager.m_slots[slot].m_empty, 0);
    }
    EXPECT_FALSE(m_output.Contains("GAME_TRACE")) << m_output.Text();
}

TEST_F(SaveGameManagerTest, SaveSlotsReplacesOnlyWholeFiles)
{
    ASSERT_TRUE(WriteSaveSlot(m_saves, Slot(2)));
    ASSERT_TRUE(WriteSaveSlot(m_saves, Slot(6)));
    const std::vector<unsigned char> before = ReadWholeFile(SavePath("slot2.dat"));
    m_manager.LoadSlots();
    // The new levels are only in memory; on disk both slots still have level 4.
    m_manager.m_slots[2].m_progress.m_levelIndex = 9;
    m_manager.m_slots[6].m_progress.m_levelIndex = 11;
    // An empty slot's file stays where it is.
    m_manager.m_slots[0].m_empty = 1;
    ASSERT_TRUE(WriteSaveSlot(m_saves, Slot(0)));

    // Slot 2's write fails when its bytes meet a full disk.
    ASSERT_EQ(::symlink("/dev/full", SavePath("slot2.dat.tmp").c_str()), 0);
    m_output.Clear();
    // Opening the temporary file succeeds through the link to /dev/full, and it is the writing
    // that fails. That is reported and makes the call return false, whereas a file that cannot be
    // opened is fatal.
    EXPECT_FALSE(m_manager.SaveSlots());
    EXPECT_TRUE(m_output.Contains("GAME_TRACE -- FILE:'SaveGameManager' LINE:94 -- Unable to write save slot 2"))
        << m_output.Text();
    EXPECT_EQ(ReadWholeFile(SavePath("slot2.dat")), before);
    // symlink_status() looks at the link itself, so this asks whether the temporary name is gone,
    // not whether /dev/full exists.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(SavePath("slot2.dat.tmp"))));
    EXPECT_TRUE(std::filesystem::exists(SavePath("slot0.dat")));

    // A second manager reads what is really on disk. Slot 2 has its old level 4, while slot 6 has
    // 11, so saving went on after the failure.
    CSaveGameManager reader;
    reader.m_folder = m_saves.c_str();
    EXPECT_TRUE(reader.LoadSlots());
    EXPECT_EQ(reader.m_slots[2].m_progress.m_levelIndex, 4);
    EXPECT_EQ(reader.m_slots[6].m_progress.m_levelIndex, 11);
}

TEST_F(SaveGameManagerTest, SlotThatCannotBeCreatedIsFatal)
{
    // The hook is set for the whole process, so it is taken out again at the end of the test.
    SetFatalShutdownHook([] {});
    // This folder is never created, so no file can be opened in it. Slot 4 is marked as used
    // because empty slots are not written.
    m_manager.m_folder = m_folder.File("missing").c_str();
    m_manager.m_slots[4].m_empty = 0;
    try
    {
        m_manager.SaveSlots();
        FAIL() << "no fatal error";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(error.SourceFile(), "SaveGameManager");
        EXPECT_EQ(error.Line(), 91);
        EXPECT_EQ(error.Description(), "Unable to open slot to save!");
    }
    SetFatalShutdownHook(nullptr);
}

TEST(SaveDates, ReadAsLocalCalendarTime)
{
    FixedTimeZone zone;
    // A value of 0 is not compared. The row with the oversized year uses this: it must be
    // readable, but no particular time is expected of it.
    struct Case
    {
        const char* text;
        bool readable;
        std::time_t value;
    };
    // The month is matched without regard to case but must be exactly three letters. The weekday
    // is not checked ("xyz" passes), and the newline and the padding of the day may be missing.
    // Seconds are required.
    const Case cases[] = {
        {"Wed Jan  3 09:05:07 2024\n", true, 1704272707},
        {"Wed JAN  3 09:05:07 2024\n", true, 1704272707},
        {"xyz jAn 3 09:05:07 2024", true, 1704272707},
        {"Sun Dec 31 23:59:59 2023\n", true, 1704067199},
        {"Wed January  3 09:05:07 2024\n", false, 0},
        {"Wed Jax  3 09:05:07 2024\n", false, 0},
        {"Wed Jan  3 09:05 2024\n", false, 0},
        {"garbage", false, 0},
        {"", false, 0},
        // Tokens far longer than any field: read in bounded pieces.
        {"Weddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd Jan  3 09:05:07 2024", false, 0},
        {"Wed Jannnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn  3 09:05:07 2024", false, 0},
        {"Wed Jan 3 09:05:07 99999999999999999999", true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::time_t value = 0;
        EXPECT_EQ(CSaveGameManager::DateToTime(c.text, value), c.readable);
        if (c.readable && c.value != 0)
        {
            EXPECT_EQ(value, c.value);
        }
    }
    std::time_t value = 0;
    EXPECT_FALSE(CSaveGameManager::DateToTime(nullptr, value));
    // Formatting gives back the stored form, with the padded day and the newline.
    EXPECT_STREQ(CSaveGameManager::FormatDate(1704272707).CStr(), Date);
}

TEST(SaveDates, MostRecentSlotByDate)
{
    // The dates are read as local time, so the zone is fixed here too.
    FixedTimeZone zone;
    struct Case
    {
        const char* what;
        const char* dates[8]; // null: the slot is empty
        int expected;
    };
    const char* const Later = "Thu Jan  2 09:05:07 2025\n";
    // Dates left out of a row are null. Equal dates give the lowest slot, and an unreadable date
    // loses to any readable one, so the 2099 date with its full month name does not win. If no
    // date is readable, the lowest used slot is taken.
    const Case cases[] = {
        {"saved within the same second", {nullptr, nullptr, Date, nullptr, nullptr, Date}, 2},
        {"a year apart", {nullptr, Later, nullptr, nullptr, Date}, 1},
        {"the later one higher up", {Date, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Later}, 7},
        {"an unreadable date is the oldest", {"garbage", nullptr, nullptr, Date}, 3},
        {"a full month name is unreadable", {nullptr, Date, nullptr, "Sat January  3 09:05:07 2099\n"}, 1},
        {"only unreadable dates: the lowest slot", {nullptr, nullptr, "January", nullptr, "", "x"}, 2},
        {"none used", {}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new manager for each row starts with all slots empty, and the loop marks only those
        // that have a date. No files are involved.
        CSaveGameManager manager;
        for (int i = 0; i < 8; ++i)
            if (c.dates[i])
            {
                manager.m_slots[i].m_empty = 0;
                manager.m_slots[i].m_date = c.dates[i];
            }
        EXPECT_EQ(manager.GetMostRecentSlot(), c.expected);
        // A slot with an unreadable date still counts as a saved game; only a row without used
        // slots gives false.
        EXPECT_EQ(manager.HasSavedGame(), c.expected != -1);
    }
}
