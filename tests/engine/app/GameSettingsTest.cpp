/*
 * Pins the byte layout of the settings record and the rules for reading, detecting, publishing and
 * scoring. Two helpers carry a record to a file and back as raw bytes, so a test can compare, cut
 * or damage the bytes before a read. Values also reach globals such as GraphicsDetail, which
 * outlive each test, so tests that watch them set them first or check right after a setter.
 * Detection takes its memory figure from g_memory through a replaceable measure function.
 */
#include "engine/app/GameSettings.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/io/GameFile.h"
#include "tests/support/lib/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

int32_t Int32At(const Bytes& b, size_t at)
{
    // The bytes are joined lowest first. Each is widened to uint32_t before the shift, since a
    // plain byte would become a signed int and a top byte of 128 or more would shift into its
    // sign.
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

Bytes WriteToBytes(const CGameSettings& settings, TempFolder& folder)
{
    std::string path = folder.File("GameSettings.dat");
    {
        // The inner scope destroys the file object before ReadWholeFile opens the same path, so
        // the bytes returned are those of a finished write.
        CGameFile file(path.c_str(), "wb");
        EXPECT_TRUE(settings.Write(file));
    }
    return ReadWholeFile(path);
}

bool ReadFromBytes(CGameSettings& settings, const Bytes& bytes, TempFolder& folder)
{
    std::string path = folder.File("in.dat");
    EXPECT_TRUE(WriteWholeFile(path, bytes));
    CGameFile file(path.c_str(), "rb");
    return settings.Read(file);
}

int64_t g_memory = 0;
int64_t FakeMeasure() { return g_memory; }

// AutoDetect measures only while a graphics layer exists.
class WithGraphicsLayer : public ::testing::Test
{
protected:
    void SetUp() override { CGameSettings::SetMeasureFunction(FakeMeasure); }
    void TearDown() override { CGameSettings::SetMeasureFunction(nullptr); }
    CGraphicsLayer graphics{nullptr};
};

TEST(GameSettingsFile, FreshRecordByteForByte)
{
    TempFolder folder;
    Bytes b = WriteToBytes(CGameSettings(), folder);
    ASSERT_EQ(b.size(), 871u);
    // The record has no padding: the single bytes at 20 and 21 are followed by a four-byte value
    // at 22. The jump from 68 to 789 is the two score tables, 2 * 15 rows * 24 bytes = 720 bytes
    // from offset 69, which the loop below checks.
    struct Field
    {
        size_t offset;
        int32_t value;
        int size; // 1 or 4
    } fields[] = {
        {0, 5, 4},    {4, 128, 4},  {8, 81, 4},   {12, 69, 4},  {16, 0, 4},   {20, 0, 1},   {21, 0, 1},
        {22, 203, 4}, {26, 205, 4}, {30, 200, 4}, {34, 208, 4}, {38, 29, 4},  {42, 57, 4},  {46, 42, 4},
        {50, 15, 4},  {54, 3, 4},   {58, 2, 4},   {62, 2, 4},   {66, 1, 1},   {67, 1, 1},   {68, 1, 1},
        {789, 0, 4},  {793, 0, 4},  {797, 0, 4},  {801, 0, 1},  {802, 3, 4},  {806, 2, 4},  {810, 2, 4},
        {814, 1, 1},  {815, 1, 1},  {816, 1, 1},  {817, 0, 4},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.size == 4 ? Int32At(b, f.offset) : b[f.offset], f.value) << "offset " << f.offset;
    // Both tables: 19 dots, 15 000 down to 1000.
    for (size_t table : {69u, 429u})
        for (int i = 0; i < 15; ++i)
        {
            // A row is a 20-byte name with its terminator, then the score. Row 14 of the second
            // table starts at 429 + 336 = 765 and ends at 789, where the next field begins.
            size_t at = table + i * 24;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[at])), "...................");
            EXPECT_EQ(b[at + 19], 0);
            EXPECT_EQ(Int32At(b, at + 20), 15000 - 1000 * i);
        }
    for (size_t at = 821; at < 871; ++at)
        EXPECT_EQ(b[at], 0) << "last typed name";
}

TEST(GameSettingsFile, RoundTripPublishesTheGlobals)
{
    TempFolder folder;
    CGameSettings written;
    written.m_gamma = 99;
    written.m_keys[CGameSettings::KeyFire] = 57;
    written.m_fullScreen = 0;
    written.SetParticlesDetail(1);
    written.SetAnimationDetail(0);
    written.SetGraphicsDetail(1);
    written.SetLayers(false, true);
    written.SetGravity(true);
    written.m_colorDepth = 1;
    std::strcpy(written.m_lastTypedName, "Pilot");
    std::strcpy(written.m_localScores[0].name, "Ace");
    written.m_usableVideoMemory = 123456789;
    Bytes bytes = WriteToBytes(written, folder);

    // The setters above have already published their values, so the globals get numbers that the
    // file does not hold. Only the read can then bring the expected ones back.
    ParticlesDetail = AnimationDetail = GraphicsDetail = 7;
    MiddleLayerOn = BackgroundOn = GravityOn = 9;
    CGameSettings read;
    ASSERT_TRUE(ReadFromBytes(read, bytes, folder));
    EXPECT_EQ(WriteToBytes(read, folder), bytes);
    EXPECT_EQ(read.m_gamma, 99);
    EXPECT_STREQ(read.m_localScores[0].name, "Ace");
    EXPECT_EQ(ParticlesDetail, 1);
    EXPECT_EQ(AnimationDetail, 0);
    EXPECT_EQ(GraphicsDetail, 1);
    EXPECT_EQ(MiddleLayerOn, 0);
    EXPECT_EQ(BackgroundOn, 1);
    EXPECT_EQ(GravityOn, 1);
}

TEST(GameSettingsFile, TruncatedFileKeepsWhatWasRead)
{
    TempFolder folder;
    CGameSettings written;
    written.m_gamma = 42;
    written.SetParticlesDetail(0);
    Bytes bytes = WriteToBytes(written, folder);
    // The cut falls at byte 127: rows 0 and 1 are whole, while row 2 has ten bytes of its name and
    // no score. That is why row 1 reads 14000 and row 2 stays at 0.
    bytes.resize(69 + 24 * 2 + 10); // cut inside the local table's third row

    CGameSettings read;
    ParticlesDetail = 77;
    EXPECT_FALSE(ReadFromBytes(read, bytes, folder));
    EXPECT_EQ(read.m_gamma, 42);
    EXPECT_EQ(read.m_particlesDetail, 0);
    EXPECT_EQ(ParticlesDetail, 77) << "a partial read publishes nothing";
    EXPECT_EQ(read.m_localScores[1].score, 14000);
    EXPECT_EQ(read.m_localScores[2].score, 0);
    EXPECT_EQ(read.m_onlineScores[0].score, 0) << "the tables were cleared first";

    // A fresh record starts with 15000 in its first row, so a 0 here shows that even a file with
    // no bytes clears the tables.
    CGameSettings empty;
    EXPECT_FALSE(ReadFromBytes(empty, Bytes{}, folder));
    EXPECT_EQ(empty.m_localScores[0].score, 0);
}

TEST(GameSettingsFile, NamesWithoutTerminatorAreCut)
{
    TempFolder folder;
    Bytes bytes = WriteToBytes(CGameSettings(), folder);
    // Twenty letters overwrite the terminator at byte 19 of the first row, and the loop below does
    // the same to the 50-byte typed name. The read has to give up the last character of each to
    // end the string.
    for (size_t i = 0; i < 20; ++i)
        bytes[69 + i] = 'N';
    for (size_t i = 821; i < 871; ++i)
        bytes[i] = 'Z';
    CGameSettings read;
    ASSERT_TRUE(ReadFromBytes(read, bytes, folder));
    EXPECT_EQ(std::string(read.m_localScores[0].name), std::string(19, 'N'));
    EXPECT_EQ(std::string(read.m_lastTypedName), std::string(49, 'Z'));
}

TEST_F(WithGraphicsLayer, OtherVersionsTakeTheRecommendations)
{
    TempFolder folder;
    g_memory = 20000000;
    CGameSettings read;
    read.m_gamma = 10;
    // The first four bytes give version 4, where a current file has 5. The three bytes after it
    // are ignored, and the read succeeds with default values and tables although the data is so
    // short.
    ASSERT_TRUE(ReadFromBytes(read, Bytes{4, 0, 0, 0, 1, 2, 3}, folder));
    EXPECT_EQ(read.m_usableVideoMemory, 20000000);
    EXPECT_EQ(read.m_gamma, 128);
    EXPECT_EQ(read.m_recommendedGraphicsDetail, 0);
    EXPECT_EQ(read.m_localScores[0].score, 15000);
    EXPECT_EQ(read.m_localScores[14].score, 1000);
    EXPECT_EQ(graphics.m_textureBitDepth, 16);
}

TEST_F(WithGraphicsLayer, AutoDetectThresholds)
{
    // Two pairs of neighbours pin exact edges: from 12461060 to 12461061 all four values drop, and
    // from 51701764 to 51701765 the color depth rises from 1 to 2. A figure up to the first edge,
    // 0 included, gets the same high values as a very large one.
    struct Case
    {
        int64_t memory;
        int graphics, animation, background, colorDepth;
    } cases[] = {
        {0, 2, 2, 1, 2},           {12461060, 2, 2, 1, 2},    {12461061, 0, 0, 0, 1},    {12592133, 0, 0, 1, 1},
        {14607365, 0, 1, 1, 1},    {18686981, 0, 2, 1, 1},    {20000000, 0, 2, 1, 1},    {21107717, 1, 2, 1, 1},
        {26768389, 2, 2, 1, 1},    {51701764, 2, 2, 1, 1},    {51701765, 2, 2, 1, 2},    {1073741824, 2, 2, 1, 2},
    };
    for (const Case& c : cases)
    {
        g_memory = c.memory;
        CGameSettings settings;
        settings.AutoDetect();
        EXPECT_EQ(settings.m_recommendedGraphicsDetail, c.graphics) << c.memory;
        EXPECT_EQ(settings.m_recommendedAnimationDetail, c.animation) << c.memory;
        EXPECT_EQ(settings.m_recommendedBackground, c.background) << c.memory;
        EXPECT_EQ(settings.m_recommendedColorDepth, c.colorDepth) << c.memory;
        EXPECT_EQ(settings.m_graphicsDetail, c.graphics) << "applied by RestoreRecommended";
        EXPECT_EQ(settings.m_recommendedMiddleLayer, 1);
        EXPECT_EQ(settings.m_fullScreen, 1);
    }
}

TEST(GameSettingsRecord, AutoDetectWithoutGraphicsDoesNothing)
{
    CGameSettings settings;
    // Applying the recommendations would set the gamma to 128, so an unchanged 3 shows that
    // nothing was applied.
    settings.m_gamma = 3;
    settings.AutoDetect();
    EXPECT_EQ(settings.m_gamma, 3);
    EXPECT_EQ(settings.m_recommendedColorDepth, 0);
}

TEST(GameSettingsRecord, SettersPublish)
{
    CGameSettings settings;
    // Only 0 and 1 are published as they are; the other values tried, 5 and -1 among them, publish
    // 2. The record itself keeps the number it was given.
    struct Case
    {
        int value;
        int published;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 2}, {-1, 2}};
    for (const Case& c : cases)
    {
        settings.SetGraphicsDetail(c.value);
        EXPECT_EQ(GraphicsDetail, c.published) << c.value;
        EXPECT_EQ(settings.m_graphicsDetail, c.value);
    }
}

TEST(GameSettingsRecord, RestoreRecommendedKeepsKeysAndTables)
{
    CGameSettings settings;
    settings.m_keys[0] = 30;
    settings.m_localScores[3].score = 777;
    std::strcpy(settings.m_lastTypedName, "x");
    settings.m_gamma = 1;
    settings.RestoreRecommended();
    EXPECT_EQ(settings.m_keys[0], 30);
    EXPECT_EQ(settings.m_localScores[3].score, 777);
    EXPECT_EQ(settings.m_gamma, 128);
    EXPECT_EQ(settings.m_lastTypedName[0], 0);
}

TEST(GameSettingsScores, Insertion)
{
    CGameSettings settings;
    char name[] = "Ace,Pilot";
    EXPECT_EQ(settings.InsertHighScore(name, 7500), 8); // after the eight of 15000 ... 8000
    EXPECT_STREQ(name, "Ace Pilot") << "the comma is replaced in the caller's buffer";
    EXPECT_STREQ(settings.m_localScores[8].name, "Ace Pilot");
    EXPECT_EQ(settings.m_localScores[14].score, 2000) << "1000 fell off";

    char equal[] = "Same";
    EXPECT_EQ(settings.InsertHighScore(equal, 2000), -1) << "equal to the 15th is not a high score";

    char tie[] = "Tie";
    // The table now runs 15000 down to 8000 in rows 0 to 7, with 7500 in row 8. The old 9000 sat
    // in row 6, so the new one takes that row and pushes it to 7.
    EXPECT_EQ(settings.InsertHighScore(tie, 9000), 6);
    EXPECT_STREQ(settings.m_localScores[6].name, "Tie") << "the new entry heads its tie";
    EXPECT_STREQ(settings.m_localScores[7].name, "...................");

    char longName[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    char big[32];
    std::strcpy(big, longName);
    // As a signed number this score is negative and would not enter the table at all. The
    // 26-letter name is cut to 19 characters to leave room for the terminator.
    EXPECT_EQ(settings.InsertHighScore(big, int32_t(0x90000000u)), 0) << "scores compare unsigned";
    EXPECT_STREQ(settings.m_localScores[0].name, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(settings.m_onlineScores[0].score, 15000) << "the online table is untouched";
}
} // namespace
