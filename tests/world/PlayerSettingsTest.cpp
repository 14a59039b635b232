/*
 * Checks that player settings survive a round trip through a file and that damaged files are
 * refused. The expected bytes are put together by hand with Stream, while the fixture sends
 * settings through one temporary path in both directions, so a mistake shared by the writer and
 * the reader still shows against the hand-made layout. The last two tests need no file and check
 * what the resets change in memory.
 */
#include "engine/io/GameFile.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "world/PlayerSettings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

// The stored form written by hand: int32 fields, floats by their bits.
struct Stream
{
    Bytes bytes;
    Stream& Int(int32_t value)
    {
        // The unsigned cast keeps the bits of negative values for the shifts. The low byte goes
        // first: 250 becomes FA 00 00 00.
        uint32_t bits = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
        return *this;
    }
    Stream& Ints(std::initializer_list<int32_t> values)
    {
        for (int32_t value : values)
            Int(value);
        return *this;
    }
    // Appends the 12 bytes of one weapon record. The time comes as raw bits, so a NaN's payload
    // does not pass through float handling here.
    Stream& Record(int32_t kind, int32_t levelOrAmmo, uint32_t timeBits)
    {
        return Ints({kind, levelOrAmmo, static_cast<int32_t>(timeBits)});
    }
};

class PlayerSettingsFile : public ::testing::Test
{
protected:
    Bytes Written(const CPlayerSettings& settings)
    {
        CGameFile file;
        EXPECT_TRUE(file.Open(path.c_str(), "wb"));
        EXPECT_TRUE(settings.Write(file));
        file.Close();
        return ReadWholeFile(path);
    }
    // Returns the answer of the settings' own Read without judging it, since several tests expect
    // a refusal. Trouble with the file itself is reported here and so is not mistaken for one.
    bool Read(const Bytes& bytes, CPlayerSettings& settings)
    {
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        CGameFile file;
        EXPECT_TRUE(file.Open(path.c_str(), "rb"));
        return settings.Read(file);
    }

    // Comes before the path, which is initialised from it in declaration order.
    TempFolder folder;
    std::string path = folder.File("progress.dat");
    DebugOutputCapture output;
};

void ExpectSameRecords(const std::vector<WeaponRecord>& got, const std::vector<WeaponRecord>& wanted,
                       const char* list)
{
    // A size mismatch leaves only this helper, before the loop could index past the shorter list;
    // the calling test runs on.
    ASSERT_EQ(got.size(), wanted.size()) << list;
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].kind, wanted[i].kind) << list << " " << i;
        EXPECT_EQ(got[i].levelOrAmmo, wanted[i].levelOrAmmo) << list << " " << i;
        // By bits, because a NaN is unequal even to itself.
        EXPECT_EQ(std::bit_cast<uint32_t>(got[i].timeLeft), std::bit_cast<uint32_t>(wanted[i].timeLeft))
            << list << " " << i;
    }
}

TEST_F(PlayerSettingsFile, TheDefaultsWriteFiftySixBytes)
{
    CPlayerSettings defaults;
    // Fourteen fields of 4 bytes make the 56: lives, hull, shield and score, a count with one
    // record of three fields and its selection, two empty counts, then level, difficulty and saves
    // left.
    Bytes wanted = Stream()
                       .Ints({3, 250, 0, 0})
                       .Int(1)
                       .Record(1, 0, 0)
                       .Int(0) // selected primary
                       .Int(0) // no secondaries
                       .Int(0) // no items, so no selected item
                       .Ints({0, 1, 0})
                       .bytes;
    EXPECT_EQ(wanted.size(), 56u);
    EXPECT_EQ(Written(defaults), wanted);
    EXPECT_TRUE(output.Contains("Writing Player Settings...\n"));
}

TEST_F(PlayerSettingsFile, RecordsReadBackAsWritten)
{
    const float odd = std::bit_cast<float>(0x7FC12345u); // a NaN's payload survives too
    // The cases vary which lists are empty, since an empty primary or item list drops its
    // selection from the file. The first takes 16 + 32 + 16 + 32 + 12 = 108 bytes, the last 16 + 4
    // + 16 + 4 + 12 = 52.
    struct Case
    {
        const char* name;
        std::vector<WeaponRecord> primaries, secondaries, items;
        int32_t selectedPrimary, selectedItem;
    } cases[] = {
        {"every list", {{1, 4, 1234.5f}, {3, 2, odd}}, {{8, 12, 0.0f}}, {{14, 3, 0.0f}, {17, 1, 0.0f}}, 1, 1},
        {"no items", {{1, 0, 0.0f}, {5, 1, 99.0f}}, {{9, 2, 0.0f}, {13, 6, 0.0f}}, {}, 1, 0},
        {"secondaries only", {}, {{10, 4, 0.0f}}, {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        CPlayerSettings settings;
        settings.m_lives = 2;
        settings.m_hull = 180;
        settings.m_shield = 40;
        settings.m_totalScore = 123456;
        settings.m_primaries = c.primaries;
        settings.m_secondaries = c.secondaries;
        settings.m_items = c.items;
        settings.m_selectedPrimary = c.selectedPrimary;
        settings.m_selectedItem = c.selectedItem;
        settings.m_levelIndex = 22;
        settings.m_difficulty = 2;
        settings.m_savesLeft = -1;
        Bytes bytes = Written(settings);

        // The selections stand right after their lists, and only after a
        // list that has records.
        Stream layout;
        layout.Ints({2, 180, 40, 123456});
        layout.Int(static_cast<int32_t>(c.primaries.size()));
        for (const WeaponRecord& r : c.primaries)
            layout.Record(r.kind, r.levelOrAmmo, std::bit_cast<uint32_t>(r.timeLeft));
        if (!c.primaries.empty())
            layout.Int(c.selectedPrimary);
        layout.Int(static_cast<int32_t>(c.secondaries.size()));
        for (const WeaponRecord& r : c.secondaries)
            layout.Record(r.kind, r.levelOrAmmo, 0);
        layout.Int(static_cast<int32_t>(c.items.size()));
        for (const WeaponRecord& r : c.items)
            layout.Record(r.kind, r.levelOrAmmo, 0);
        if (!c.items.empty())
            layout.Int(c.selectedItem);
        layout.Ints({22, 2, -1});
        EXPECT_EQ(bytes, layout.bytes) << c.name;

        CPlayerSettings back;
        // Neither the stored value nor the default, so a Read that left the field alone would be
        // noticed.
        back.m_lives = 99;
        ASSERT_TRUE(Read(bytes, back)) << c.name;
        EXPECT_EQ(back.m_lives, 2);
        EXPECT_EQ(back.m_hull, 180);
        EXPECT_EQ(back.m_shield, 40);
        EXPECT_EQ(back.m_totalScore, 123456);
        EXPECT_EQ(back.m_levelIndex, 22);
        EXPECT_EQ(back.m_difficulty, 2);
        EXPECT_EQ(back.m_savesLeft, -1);
        EXPECT_EQ(back.m_selectedPrimary, c.selectedPrimary) << c.name;
        EXPECT_EQ(back.m_selectedItem, c.selectedItem) << c.name;
        // No primaries stored: the basic gun of the defaults.
        ExpectSameRecords(back.m_primaries, c.primaries.empty() ? std::vector<WeaponRecord>{{1, 0, 0.0f}} : c.primaries,
                          c.name);
        ExpectSameRecords(back.m_secondaries, c.secondaries, c.name);
        ExpectSameRecords(back.m_items, c.items, c.name);
    }
    EXPECT_TRUE(output.Contains("Reading Player Settings...\n"));
}

TEST_F(PlayerSettingsFile, ASelectionOutsideItsListIsWrittenAsTheFirst)
{
    for (int32_t selection : {-1, 2, 7})
    {
        CPlayerSettings settings;
        settings.m_primaries = {{1, 0, 0.0f}, {2, 0, 0.0f}};
        settings.m_items = {{15, 1, 0.0f}, {16, 1, 0.0f}};
        settings.m_selectedPrimary = selection;
        settings.m_selectedItem = selection;
        CPlayerSettings back;
        // Read refuses a stored selection outside its list, so success here shows that Write had
        // already replaced it with 0. With two records, 2 is the first index past the end.
        ASSERT_TRUE(Read(Written(settings), back)) << selection;
        EXPECT_EQ(back.m_selectedPrimary, 0) << selection;
        EXPECT_EQ(back.m_selectedItem, 0) << selection;
    }
    // With no primaries at all nothing is selected and nothing stored.
    CPlayerSettings none;
    none.m_primaries.clear();
    none.m_selectedPrimary = 3;
    CPlayerSettings back;
    // Only the count of 0 is stored for the primaries, and Read then supplies one with selection 0
    // instead of the 3 set above.
    ASSERT_TRUE(Read(Written(none), back));
    EXPECT_EQ(back.m_selectedPrimary, 0);
    EXPECT_EQ(back.m_primaries.size(), 1u);
}

TEST_F(PlayerSettingsFile, EveryCutReadsFalse)
{
    CPlayerSettings settings;
    settings.m_primaries = {{1, 2, 10.0f}, {4, 1, 20.0f}};
    settings.m_secondaries = {{11, 5, 0.0f}};
    settings.m_items = {{18, 1, 0.0f}};
    // The file is 16 + 32 + 16 + 20 + 12 = 96 bytes long, so the cuts run from an empty file to 95
    // bytes, where just the last byte of the saves left is missing.
    const Bytes whole = Written(settings);
    for (size_t length = 0; length < whole.size(); ++length)
    {
        CPlayerSettings back;
        EXPECT_FALSE(Read(Bytes(whole.begin(), whole.begin() + static_cast<long>(length)), back)) << length;
    }
    CPlayerSettings back;
    EXPECT_TRUE(Read(whole, back));
}

TEST_F(PlayerSettingsFile, ValuesOutsideTheirRangesReadFalse)
{
    const Stream head = Stream().Ints({3, 250, 0, 0});
    // Takes the stream by value and adds the last three fields. Level and difficulty stay valid in
    // the cases that are about something else, so each refusal has a single cause.
    auto tail = [](Stream s, int32_t level, int32_t difficulty) { return s.Ints({level, difficulty, 0}).bytes; };
    // Counts are checked against the bytes that follow: three secondaries need 36 bytes where 28
    // are left. The largest count times 12 wraps to -12 in 32 bits and would slip past a check
    // made in that width. Levels run from 0 to 22 and difficulties from 0 to 2, while weapon kinds
    // are not limited.
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool good;
    } cases[] = {
        {"negative primary count", tail(Stream(head).Int(-1).Ints({0, 0}), 0, 1), false},
        {"negative secondary count", tail(Stream(head).Ints({0, -2, 0}), 0, 1), false},
        {"negative item count", tail(Stream(head).Ints({0, 0, -1}), 0, 1), false},
        // 1000 records would need 12 000 bytes; 20 are left.
        {"more primaries than bytes", tail(Stream(head).Int(1000).Ints({0, 0}), 0, 1), false},
        {"the largest count", tail(Stream(head).Int(0x7FFFFFFF).Ints({0, 0}), 0, 1), false},
        {"more secondaries than bytes", tail(Stream(head).Ints({0, 3}).Record(8, 1, 0).Int(0), 0, 1), false},
        {"selected primary past the list", tail(Stream(head).Int(1).Record(1, 0, 0).Ints({1, 0, 0}), 0, 1), false},
        {"selected primary negative", tail(Stream(head).Int(1).Record(1, 0, 0).Ints({-1, 0, 0}), 0, 1), false},
        {"selected item past the list", tail(Stream(head).Ints({0, 0, 2}).Record(14, 1, 0).Record(15, 1, 0).Int(2), 0, 1),
         false},
        {"level -1", tail(Stream(head).Ints({0, 0, 0}), -1, 1), false},
        {"level 23", tail(Stream(head).Ints({0, 0, 0}), 23, 1), false},
        {"difficulty -1", tail(Stream(head).Ints({0, 0, 0}), 0, -1), false},
        {"difficulty 3", tail(Stream(head).Ints({0, 0, 0}), 0, 3), false},
        {"the last level, difficulty 2", tail(Stream(head).Ints({0, 0, 0}), 22, 2), true},
        {"unknown weapon kinds", tail(Stream(head).Int(1).Record(99, 7, 0).Int(0).Int(1).Record(-5, 0, 0).Int(0), 0, 1),
         true},
    };
    for (const Case& c : cases)
    {
        CPlayerSettings back;
        EXPECT_EQ(Read(c.bytes, back), c.good) << c.name;
    }
    CPlayerSettings kinds;
    // Uses the last case, so the unknown kinds must stay at the end of the table.
    ASSERT_TRUE(Read(cases[std::size(cases) - 1].bytes, kinds));
    EXPECT_EQ(kinds.m_primaries[0].kind, 99);
    EXPECT_EQ(kinds.m_secondaries[0].kind, -5);
}

TEST(PlayerSettings, SavesLeftFollowTheDifficulty)
{
    CPlayerSettings settings;
    EXPECT_EQ(settings.m_savesLeft, 0) << "no saves before a difficulty is chosen";
    for (auto [difficulty, saves] : {std::pair{0, -1}, std::pair{1, -1}, std::pair{2, 2}})
    {
        settings.m_difficulty = difficulty;
        settings.ResetSavesLeft();
        EXPECT_EQ(settings.m_savesLeft, saves) << difficulty;
    }
}

TEST(PlayerSettings, ResetWeaponsLeavesTheBasicGunAndDefaultsTheRest)
{
    CPlayerSettings settings;
    settings.m_primaries = {{3, 2, 5.0f}, {6, 1, 1.0f}};
    settings.m_secondaries = {{9, 3, 0.0f}};
    settings.m_items = {{16, 2, 0.0f}};
    settings.m_selectedPrimary = 1;
    settings.m_selectedItem = 0;
    settings.m_totalScore = 500;
    settings.ResetWeapons();
    ExpectSameRecords(settings.m_primaries, {{1, 0, 0.0f}}, "primaries");
    EXPECT_TRUE(settings.m_secondaries.empty());
    EXPECT_TRUE(settings.m_items.empty());
    EXPECT_EQ(settings.m_selectedPrimary, 0);
    EXPECT_EQ(settings.m_totalScore, 500) << "only the weapons";

    settings.m_lives = 0;
    settings.m_levelIndex = 9;
    settings.m_difficulty = 2;
    settings.m_savesLeft = 2;
    CPlayerSettings copy = settings;
    // SetDefaults leaves m_savesLeft at 0, although ResetSavesLeft gives -1 for the default
    // difficulty of 1, so the one does not stand in for the other.
    copy.SetDefaults();
    EXPECT_EQ(copy.m_lives, 3);
    EXPECT_EQ(copy.m_hull, 250);
    EXPECT_EQ(copy.m_totalScore, 0);
    EXPECT_EQ(copy.m_levelIndex, 0);
    EXPECT_EQ(copy.m_difficulty, 1);
    EXPECT_EQ(copy.m_savesLeft, 0);
    EXPECT_EQ(settings.m_levelIndex, 9) << "a copy is its own";
}
} // namespace
