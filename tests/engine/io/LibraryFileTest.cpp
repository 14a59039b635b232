/*
 * Builds sound libraries in memory with CSoundLibraryWriter, writes them to a temporary folder and
 * reads them back through CLibraryFile. A library is an entry count, a directory sorted by lowered
 * name, and blocks of kind, size and payload that the directory points to. Lookup relies on that
 * order. Loading on demand, a block is read at its first GetEntry and the file stays open;
 * otherwise Open reads the blocks, closes the file and fails if one is bad. The corruption tests
 * patch the built bytes through the offset helpers and run both modes on the same file.
 */
#include "engine/io/LibraryFile.h"
#include "tests/support/lib/TempFolder.h"
#include "tools/SoundLibraryWriter.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Writes the low byte first, as the file stores it, whatever the byte order of the machine. The
// unsigned cast keeps the shift well defined for negative values: -1 becomes four 0xFF bytes.
void PutInt32At(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// The directory record of entry i, and the offset of its block.
size_t RecordAt(size_t i)
{
    // The 4 skips the entry count at the start of the file.
    return 4 + i * LibraryEntry::RecordSize;
}

int32_t BlockOffset(const std::vector<uint8_t>& bytes, size_t i)
{
    int32_t offset = 0;
    // The offset comes right after the name field. It counts from the start of the file, so tests
    // use it directly as an index into the bytes. There the block has its kind, with its size 4
    // bytes further on.
    std::memcpy(&offset, bytes.data() + RecordAt(i) + LibraryEntry::NameFieldSize, 4);
    return offset;
}

std::string WriteLibrary(const TempFolder& folder, const std::vector<uint8_t>& bytes, const char* name = "lib.kap")
{
    std::string path = folder.File(name);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_TRUE(WriteWholeFile(path, bytes));
    return path;
}

std::string PayloadOf(LibraryBlob* blob)
{
    // A missing block becomes "<null>", so a failed lookup shows up as a text mismatch instead of
    // a crash.
    return blob ? std::string(blob->data.begin(), blob->data.end()) : std::string("<null>");
}

TEST(CompareNameNoCase, DirectoryOrder)
{
    struct Case
    {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"HatchDropped.WAV", "hatchdropped.wav", 0},
        {"_", "a", -1},   // after lowering, "_" comes before every letter
        {"_", "A", -1},   // ... upper-case ones too
        {"_", "9", 1},    // and after the digits
        {"Z", "_", 1},
        {"ab", "abc", -1},
        {"", "", 0},
        {"\xE9", "z", 1}, // bytes above 0x7F compare as unsigned
        {"[", "a", -1},   // '[' is 0x5B: not a letter, not lowered
    };
    for (const Case& c : cases)
    {
        int result = CompareNameNoCase(c.a, c.b);
        // Reduces the result to -1, 0 or 1, because only its sign is part of the contract.
        int sign = (result > 0) - (result < 0);
        EXPECT_EQ(sign, c.sign) << c.a << " vs " << c.b;
        // Swapping the arguments must flip the sign. A binary search over an order without this
        // property could turn the wrong way.
        EXPECT_EQ(-sign, (CompareNameNoCase(c.b, c.a) > 0) - (CompareNameNoCase(c.b, c.a) < 0));
    }
}

TEST(LibraryFile, EmptyLibraryOpensAndFindsNothing)
{
    TempFolder folder;
    CSoundLibraryWriter writer;
    std::string path = WriteLibrary(folder, writer.Build());
    // The file holds a count of 0 and no records. Both modes must treat that as a valid library.
    for (bool onDemand : {true, false})
    {
        CLibraryFile library(onDemand);
        ASSERT_TRUE(library.Open(path.c_str()));
        EXPECT_EQ(library.EntryCount(), 0);
        EXPECT_EQ(library.Find("anything"), nullptr);
        EXPECT_EQ(library.GetEntry("anything"), nullptr);
    }
}

TEST(LibraryFile, FindsEveryNameInAnyLetterCase)
{
    // Names whose order differs between a case-sensitive sort and the
    // library's: "_" falls between the digits and the letters only once
    // upper case is lowered.
    const char* names[] = {"HatchDropped.WAV", "Gun_A.wav", "gun0.wav", "GunB.wav", "gun9.wav",
                           "Crestwing Menu.ogg", "a", "A_", "ZR2072.WAV", "_first", "zz"};
    CSoundLibraryWriter writer;
    // Added in no particular order; the writer sorts. By lowered name the run is gun0, gun9,
    // Gun_A, GunB, while raw bytes would put GunB before Gun_A, as 'B' is 0x42 and '_' is 0x5F.
    for (const char* name : names)
        ASSERT_TRUE(writer.Add(name, 0, Bytes(std::string("data of ") + name)));
    TempFolder folder;
    std::string path = WriteLibrary(folder, writer.Build());
    CLibraryFile library(true);
    // A failed open must leave the object usable for the next one.
    ASSERT_TRUE(library.Open("\\dev\\null") == false);
    ASSERT_TRUE(library.Open(path.c_str()));
    for (const char* name : names)
    {
        std::string lower = name;
        std::string upper = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const std::string& asked : {std::string(name), lower, upper})
            EXPECT_EQ(PayloadOf(library.GetEntry(asked.c_str())), std::string("data of ") + name) << asked;
    }
    // These fall before the first name, between names and after the last. "gun" and the name with
    // a trailing space also show that a shared beginning is not a match.
    for (const char* missing : {"", "Gun_", "gun", "HatchDropped.WAV ", "zzz", "0"})
        EXPECT_EQ(library.GetEntry(missing), nullptr) << missing;
}

TEST(LibraryFile, UnsortedDirectoryMissesPresentNames)
{
    CSoundLibraryWriter writer;
    writer.m_sortDirectory = false;
    for (const char* name : {"b", "c", "a"})
        ASSERT_TRUE(writer.Add(name, 1, Bytes(name)));
    TempFolder folder;
    std::string path = WriteLibrary(folder, writer.Build());
    CLibraryFile library(true);
    ASSERT_TRUE(library.Open(path.c_str()));
    // The directory holds b, c, a. The search starts at the middle entry, "c". For "a" it goes on
    // to the left, meets only "b" and gives up, though "a" is the last entry.
    EXPECT_NE(library.Find("c"), nullptr) << "the middle entry is met first";
    EXPECT_EQ(library.Find("a"), nullptr) << "present, but before its place in the order";
}

TEST(LibraryFile, LoadsABlockOnceOnDemand)
{
    CSoundLibraryWriter writer;
    ASSERT_TRUE(writer.Add("one.wav", 0, Bytes("first block")));
    ASSERT_TRUE(writer.Add("two.ogg", 1, Bytes("second block")));
    TempFolder folder;
    std::string path = WriteLibrary(folder, writer.Build());
    CLibraryFile library(true);
    ASSERT_TRUE(library.Open(path.c_str()));
    // Find returns the directory entry without loading its block; GetEntry is what loads it.
    EXPECT_EQ(library.Find("one.wav")->blob, nullptr) << "nothing is read before it is asked for";
    LibraryBlob* first = library.GetEntry("ONE.WAV");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, 0);
    EXPECT_EQ(first->size, 11);
    // Cut the file under the open library: only a block read from now on
    // can see it.
    std::filesystem::resize_file(path, 4);
    // The pointer itself is compared: the loaded block is kept in memory and handed out again, so
    // callers may hold on to it while the library stays open.
    EXPECT_EQ(library.GetEntry("one.wav"), first) << "the same block, not read again";
    EXPECT_EQ(library.GetEntry("two.ogg"), nullptr);
    // A later call tries again.
    ASSERT_TRUE(WriteWholeFile(path, writer.Build()));
    // The failed attempt above left no mark on the entry, so the restored file is read as if for
    // the first time.
    LibraryBlob* second = library.GetEntry("two.ogg");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->kind, 1);
    EXPECT_EQ(PayloadOf(second), "second block");
}

TEST(LibraryFile, EagerModeReadsEveryBlockAndClosesTheFile)
{
    CSoundLibraryWriter writer;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(writer.Add("sound" + std::to_string(i), i % 2, Bytes("payload " + std::to_string(i))));
    TempFolder folder;
    std::string path = WriteLibrary(folder, writer.Build());
    CLibraryFile library(false);
    ASSERT_TRUE(library.Open(path.c_str()));
    EXPECT_FALSE(library.IsOpen());
    // With the file gone, the payloads below can only come from memory.
    std::filesystem::remove(path);
    for (int i = 0; i < 5; ++i)
    {
        // Find is enough to see the blob here, because Open has already filled it in.
        const LibraryEntry* entry = library.Find(("SOUND" + std::to_string(i)).c_str());
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(entry->blob, nullptr);
        EXPECT_EQ(PayloadOf(library.GetEntry(entry->name)), "payload " + std::to_string(i));
    }

    // Opened again on another file: the earlier blocks are gone.
    CSoundLibraryWriter other;
    ASSERT_TRUE(other.Add("else", 0, Bytes("x")));
    std::string otherPath = WriteLibrary(folder, other.Build(), "other.kap");
    // Open on a used library replaces its directory and blocks. Pointers taken from the earlier
    // library must not be used after this.
    ASSERT_TRUE(library.Open(otherPath.c_str()));
    EXPECT_EQ(library.EntryCount(), 1);
    EXPECT_EQ(library.GetEntry("sound0"), nullptr);
}

// A library of three entries with one part corrupted, and what each
// loading mode makes of it.
struct Corruption
{
    const char* what;
    void (*apply)(std::vector<uint8_t>& bytes);
    // False means that the count or directory is bad, which fails Open in both modes. Damage
    // inside a block shows only when that block is read.
    bool opensOnDemand;
    // With load on demand: which of "a", "b", "c" still load.
    bool loads[3];
};

// Googletest finds this overload by its argument type and prints the description in place of the
// raw bytes of the struct.
void PrintTo(const Corruption& c, std::ostream* out)
{
    *out << c.what;
}

void NoChange(std::vector<uint8_t>&) {}

// The names sort as a, b, c, so record 1 is b's. The blocks have an 8-byte head and payloads of 4,
// 8 and 12 bytes. A count of 4 fails because another record needs at least 296 bytes and the
// blocks are far smaller than that. An entry that opens but has a bad b must still load a and c.
const Corruption Corruptions[] = {
    {"intact", NoChange, true, {true, true, true}},
    {"negative count", [](std::vector<uint8_t>& b) { PutInt32At(b, 0, -1); }, false, {}},
    {"count past the file", [](std::vector<uint8_t>& b) { PutInt32At(b, 0, 0x7FFFFFFF); }, false, {}},
    {"count one too many", [](std::vector<uint8_t>& b) { PutInt32At(b, 0, 4); }, false, {}},
    {"directory cut short", [](std::vector<uint8_t>& b) { b.resize(RecordAt(2) + 100); }, false, {}},
    {"b's size past the end",
     [](std::vector<uint8_t>& b) { PutInt32At(b, static_cast<size_t>(BlockOffset(b, 1)) + 4, 1000000); },
     true,
     {true, false, true}},
    {"b's size negative",
     [](std::vector<uint8_t>& b) { PutInt32At(b, static_cast<size_t>(BlockOffset(b, 1)) + 4, -5); },
     true,
     {true, false, true}},
    {"b's kind unknown", [](std::vector<uint8_t>& b) { PutInt32At(b, static_cast<size_t>(BlockOffset(b, 1)), 7); },
     true,
     {true, false, true}},
    {"b's offset negative",
     [](std::vector<uint8_t>& b) { PutInt32At(b, RecordAt(1) + LibraryEntry::NameFieldSize, -300); },
     true,
     {true, false, true}},
    {"b's offset past the end",
     [](std::vector<uint8_t>& b) {
         // Four bytes from the end there is room for the block's kind but not for its size, so the
         // head cannot be read whole.
         PutInt32At(b, RecordAt(1) + LibraryEntry::NameFieldSize, static_cast<int32_t>(b.size()) - 4);
     },
     true,
     {true, false, true}},
    {"c's block cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }, true, {true, true, false}},
};

class LibraryCorruption : public ::testing::TestWithParam<Corruption>
{
};

TEST_P(LibraryCorruption, TakesTheFailurePath)
{
    const Corruption& c = GetParam();
    CSoundLibraryWriter writer;
    ASSERT_TRUE(writer.Add("a", 0, Bytes("aaaa")));
    ASSERT_TRUE(writer.Add("b", 0, Bytes("bbbbbbbb")));
    ASSERT_TRUE(writer.Add("c", 1, Bytes("cccccccccccc")));
    std::vector<uint8_t> bytes = writer.Build();
    // Applied to the finished bytes, since the writer itself would not produce such a file.
    c.apply(bytes);
    TempFolder folder;
    std::string path = WriteLibrary(folder, bytes);

    CLibraryFile lazy(true);
    ASSERT_EQ(lazy.Open(path.c_str()), c.opensOnDemand);
    if (c.opensOnDemand)
    {
        const char* names[] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(lazy.GetEntry(names[i]) != nullptr, c.loads[i]) << names[i];
            // Asked twice, so that a failed load does not leave behind a half-filled block that
            // the second call would return.
            EXPECT_EQ(lazy.GetEntry(names[i]) != nullptr, c.loads[i]) << names[i] << " asked again";
        }
    }
    // The strict mode has to open exactly those files from which the lazy one can load all three
    // blocks.
    bool allLoad = c.opensOnDemand && c.loads[0] && c.loads[1] && c.loads[2];
    CLibraryFile eager(false);
    EXPECT_EQ(eager.Open(path.c_str()), allLoad) << "without load on demand a bad block fails the open";
}

INSTANTIATE_TEST_SUITE_P(Cases, LibraryCorruption, ::testing::ValuesIn(Corruptions),
                         [](const ::testing::TestParamInfo<Corruption>& info) {
                             // Googletest allows only letters, digits and underscores in these
                             // names: "b's size negative" becomes "b_s_size_negative". Two
                             // descriptions that differ only in other characters would collide.
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(LibraryFile, NameFillingItsFieldIsCutThere)
{
    // A name with no terminator in its 292 bytes: found by those 292
    // characters, and never read on into the offset field.
    CSoundLibraryWriter writer;
    ASSERT_TRUE(writer.Add("a", 0, Bytes("first")));
    ASSERT_TRUE(writer.Add("m", 0, Bytes("filled")));
    std::vector<uint8_t> bytes = writer.Build();
    // Record 1 is "m", as "a" sorts before it. The copy fills its name field to the last byte and
    // leaves the offset behind it intact, so the entry still leads to "filled".
    std::string full(LibraryEntry::NameFieldSize, 'm');
    std::memcpy(bytes.data() + RecordAt(1), full.data(), full.size());
    TempFolder folder;
    std::string path = WriteLibrary(folder, bytes);
    CLibraryFile library(true);
    ASSERT_TRUE(library.Open(path.c_str()));
    EXPECT_EQ(std::strlen(library.Find("a")->name), 1u);
    EXPECT_EQ(PayloadOf(library.GetEntry(full.c_str())), "filled");
    EXPECT_EQ(PayloadOf(library.GetEntry((full + "longer").c_str())), "filled") << "the key is cut at the field too";
    // One 'm' is only the beginning of the 292 now stored, so it no longer matches.
    EXPECT_EQ(library.GetEntry("m"), nullptr);
}

TEST(LibraryFile, TwoThreadsLoadTheSameBlocks)
{
    CSoundLibraryWriter writer;
    const int count = 64;
    // Entry i holds 1000 + i bytes of value i, so a mix-up of blocks or of read positions shows in
    // the size or in the content.
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(writer.Add("entry" + std::to_string(i), 0, std::vector<uint8_t>(1000 + i, uint8_t(i))));
    TempFolder folder;
    std::string path = WriteLibrary(folder, writer.Build());
    CLibraryFile library(true);
    ASSERT_TRUE(library.Open(path.c_str()));
    // One list per thread, so the threads share nothing but the library and recording the results
    // needs no lock.
    std::vector<LibraryBlob*> seen[2];
    auto work = [&](int which) {
        for (int i = 0; i < count; ++i)
        {
            // One thread goes up from 0 and the other down from 63, so they read from different
            // places in the file at the same time and ask for the same blocks around the middle.
            int n = which == 0 ? i : count - 1 - i;
            seen[which].push_back(library.GetEntry(("entry" + std::to_string(n)).c_str()));
        }
    };
    std::thread other(work, 1);
    work(0);
    other.join();
    for (int i = 0; i < count; ++i)
    {
        LibraryBlob* blob = seen[0][static_cast<size_t>(i)];
        ASSERT_NE(blob, nullptr);
        // Entry i is at 63 - i in the second list. Equal pointers mean that both threads got one
        // shared block and neither was left with a replaced copy.
        EXPECT_EQ(blob, seen[1][static_cast<size_t>(count - 1 - i)]);
        EXPECT_EQ(blob->size, 1000 + i);
        EXPECT_EQ(blob->data.back(), uint8_t(i));
    }
}

TEST(SoundLibraryWriter, RefusesWhatTheReaderCouldNotFind)
{
    CSoundLibraryWriter writer;
    EXPECT_TRUE(writer.Add("Fire01.WAV", 0, Bytes("x")));
    EXPECT_FALSE(writer.Add("fire01.wav", 0, Bytes("y"))) << "the same name in other letters";
    EXPECT_FALSE(writer.Add("", 0, Bytes("y")));
    // The name field has 292 bytes and the writer keeps one for the terminator, so 291 characters
    // is the longest name it takes.
    EXPECT_FALSE(writer.Add(std::string(292, 'n'), 0, Bytes("y")));
    EXPECT_TRUE(writer.Add(std::string(291, 'n'), 0, Bytes("y")));
    EXPECT_FALSE(writer.Add("other", 2, Bytes("y")));
    EXPECT_EQ(CSoundLibraryWriter::KindOf(MakeWaveImage({0, 0}, 1, 8000)), 0);
    std::vector<uint8_t> ogg;
    ASSERT_TRUE(EncodeOggVorbis(MakeTone(440.0f, 50, 1, 22050, 0.5f), 1, 22050, ogg));
    EXPECT_EQ(CSoundLibraryWriter::KindOf(ogg), 1);
    EXPECT_EQ(CSoundLibraryWriter::KindOf(Bytes("ID3 not a sound we take")), -1);
    TempFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder.File("x.mp3"), Bytes("ID3 something")));
    EXPECT_FALSE(writer.AddFile("x.mp3", folder.File("x.mp3")));
    ASSERT_TRUE(WriteWholeFile(folder.File("t.ogg"), ogg));
    // No kind is passed to AddFile; the reader below must still see kind 1, the one KindOf gives
    // for these bytes.
    EXPECT_TRUE(writer.AddFile("t.ogg", folder.File("t.ogg")));
    ASSERT_TRUE(writer.Write(folder.File("out.kap")));
    // This mode reads all blocks in Open, so the entries added earlier are checked as well.
    CLibraryFile library(false);
    ASSERT_TRUE(library.Open(folder.File("out.kap").c_str()));
    LibraryBlob* blob = library.GetEntry("T.OGG");
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->kind, 1);
    EXPECT_EQ(blob->data, ogg) << "the file goes in as it is";
}
} // namespace
