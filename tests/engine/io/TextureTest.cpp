/*
 * Checks how CTexture turns a serialized sprite record into pixels in memory and into a device
 * texture, with a recording device in place of a real one. A test builds a record with the pack
 * writer, sends it through a file, and then looks at the CPU copies or at the words the recording
 * device captured. The fixture is built anew for each test, but the video memory counters, the
 * device lock, the upload flag and the scene flag live outside it. Tests that touch those compare
 * with a value taken beforehand or put the state back.
 */
#include "engine/app/DeviceLock.h"
#include "engine/app/GameException.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/io/GameFile.h"
#include "engine/io/Texture.h"
#include "tests/support/lib/RecordingGraphicsDevice.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tools/SpritePackWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace
{
using MemoryTexture = RecordingGraphicsDevice::MemoryTexture;

// The members outlive the test body, so the recording device still stands when a test's local
// textures go out of scope.
class TextureRecords : public ::testing::Test
{
protected:
    // Writes the record to a file and reads it back into the texture.
    bool Read(CTexture& texture, const PackTextureRecord& record, bool create, int32_t width = -1,
              int32_t height = -1)
    {
        // Each call rewrites the same record.bin, so a test can read several records in turn. The
        // checks here are EXPECT because ASSERT needs a function that returns void.
        std::string path = folder.File("record.bin");
        EXPECT_TRUE(WriteWholeFile(path, SerializeTextureRecord(record)));
        CGameFile file;
        EXPECT_TRUE(file.Open(path.c_str(), "rb"));
        // A width and height of -1 keep the record's own size, while given sizes lead to the
        // scaled upload. With create false the pixels stay in memory and no device texture is
        // made.
        return texture.Read(file, create, width, height);
    }

    // The texture must already be uploaded. The cast holds because the fixture's recording device
    // is the one that makes the textures.
    MemoryTexture& Uploaded(const CTexture& texture)
    {
        EXPECT_NE(texture.m_pTexture, nullptr);
        return *static_cast<MemoryTexture*>(texture.m_pTexture);
    }

    TempFolder folder;
    DebugOutputCapture output;
    // The layer's texture depth and counters, without a device of its own.
    CGraphicsLayer layer{nullptr};
    ScopedRecordingDevice device;
};

PackPicture OnePixel(uint32_t argb)
{
    return PackPicture(1, 1, argb);
}

TEST_F(TextureRecords, PixelsArePackedForTheTextureDepth)
{
    struct Case
    {
        int32_t depth;
        PackEncoding encoding;
        bool alpha;
        // The source 0x78563412 is alpha 78, red 56, green 34, blue 12. At 16 bits each channel
        // keeps its high four bits, 7, 5, 3 and 1, which gives 0x7531. Without an alpha plane the
        // alpha bits are filled with ones: 0xF531 or 0xFF563412.
        uint32_t word;
    } cases[] = {
        {16, PackEncoding::Raw24, true, 0x7531},      {32, PackEncoding::Raw24, true, 0x78563412},
        {16, PackEncoding::Raw24, false, 0xF531},     {32, PackEncoding::Raw24, false, 0xFF563412},
        // The fourth byte of a 32-bit raw pixel is not its alpha.
        {32, PackEncoding::Raw32, false, 0xFF563412}, {16, PackEncoding::Raw32, true, 0x7531},
    };
    for (const Case& c : cases)
    {
        // The depth has to be set before the read, because the upload picks its format from it.
        layer.m_textureBitDepth = c.depth;
        CTexture texture;
        ASSERT_TRUE(Read(texture, MakeTextureRecord("p", OnePixel(0x78563412), c.encoding, c.alpha), true));
        MemoryTexture& uploaded = Uploaded(texture);
        EXPECT_EQ(uploaded.Format(), c.depth == 16 ? platform::TextureFormat::A4R4G4B4
                                                   : platform::TextureFormat::A8R8G8B8);
        EXPECT_EQ(uploaded.Word(0, 0), c.word) << "depth " << c.depth;
        EXPECT_TRUE(uploaded.m_lockedInsideHandshake);
        // The CPU copies go as soon as the texture is uploaded.
        EXPECT_EQ(texture.m_pPixels, nullptr);
        EXPECT_EQ(texture.m_pAlpha, nullptr);
    }
}

TEST_F(TextureRecords, RawAndJpegRecordsGiveTopDownPixels)
{
    PackPicture picture(8, 16, 0xFF000000u);
    // White covers rows 0 to 7 and black rows 8 to 15, so the edge falls between two 8 by 8 JPEG
    // blocks. Each block is then one flat colour, and the lossy encoding stays within the small
    // tolerances below.
    picture.FillRect(0, 0, 8, 8, 0xFFFFFFFFu);
    for (PackEncoding encoding : {PackEncoding::Raw24, PackEncoding::Jpeg})
        for (bool alpha : {false, true})
        {
            CTexture texture;
            PackPicture withAlpha = picture;
            // Only the alpha of this pixel differs; its colour stays white. The position (3, 2) is
            // neither symmetric nor on an edge, so a flipped or transposed alpha plane would miss
            // it.
            withAlpha.At(3, 2) = 0x40FFFFFFu;
            ASSERT_TRUE(Read(texture, MakeTextureRecord("half", withAlpha, encoding, alpha), false));
            EXPECT_EQ(texture.m_pAlpha != nullptr, alpha);
            EXPECT_EQ(texture.m_pTexture, nullptr);
            uint8_t* pixels = texture.GetPixels();
            ASSERT_NE(pixels, nullptr);
            // Row 0 is the picture's top line: white; the last row black.
            for (int32_t x = 0; x < 8; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    EXPECT_GE(pixels[x * 3 + c], 250) << "x " << x;
                    // Pixels are three bytes each with no padding between rows, so the last row of
                    // this 8 by 16 picture starts at byte 15 * 8 * 3 = 360.
                    EXPECT_LE(pixels[(15 * 8 + x) * 3 + c], 5) << "x " << x;
                }
            if (alpha)
            {
                EXPECT_EQ(texture.m_pAlpha[2 * 8 + 3], 0x40);
            }
            // The pointer from GetPixels goes back through the texture's own FreePixels rather
            // than a plain delete.
            texture.FreePixels(pixels);
        }
}

TEST_F(TextureRecords, ARecordWithoutAlphaUploadsOpaque)
{
    CTexture texture;
    ASSERT_TRUE(Read(texture, MakeTextureRecord("d", DistinctPicture(3, 2), PackEncoding::Jpeg, false), true));
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(Uploaded(texture).Word(x, y) >> 24, 0xFFu);
}

TEST_F(TextureRecords, AScaledUploadToTheNativeSizeReproducesTheSource)
{
    for (int32_t depth : {16, 32})
    {
        layer.m_textureBitDepth = depth;
        PackTextureRecord record = MakeTextureRecord("d", DistinctPicture(5, 3), PackEncoding::Raw24, true);
        CTexture native;
        CTexture scaled;
        ASSERT_TRUE(Read(native, record, true));
        // Asking for 5 by 3 takes the scaling path with a step of exactly one source pixel. No
        // sample falls between two pixels, so both paths have to give the same words, alpha
        // included, at either depth.
        ASSERT_TRUE(Read(scaled, record, true, 5, 3));
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 5; ++x)
                EXPECT_EQ(Uploaded(scaled).Word(x, y), Uploaded(native).Word(x, y)) << x << "," << y;
    }
}

// Blue of the scaled pixels, from a source whose blue runs 10, 21 (or 10
// over 21): the midpoint truncates, and the last column or row takes its
// missing neighbour from the edge.
TEST_F(TextureRecords, ScalingIsBilinearTruncatedWithTheEdgeRepeated)
{
    struct Case
    {
        int32_t width;
        int32_t height;
        int32_t targetWidth;
        int32_t targetHeight;
        // For 2 to 4 pixels the step is 0.5, so the samples lie at 0, 0.5, 1 and 1.5. They give
        // 10, then 15.5 cut to 15, then 21, then 21 again because the neighbour beyond the edge
        // repeats it. Shrinking to one pixel samples position 0 and gives 10, not an average.
        uint32_t blue[4];
    } cases[] = {
        {2, 1, 4, 1, {10, 15, 21, 21}},
        {1, 2, 1, 4, {10, 15, 21, 21}},
        {2, 1, 1, 1, {10}},
    };
    for (const Case& c : cases)
    {
        PackPicture picture(c.width, c.height, 0xFF000000u);
        picture.pixels[0] |= 10;
        picture.pixels[1] |= 21;
        CTexture texture;
        ASSERT_TRUE(Read(texture, MakeTextureRecord("s", picture, PackEncoding::Raw24, false), true, c.targetWidth,
                         c.targetHeight));
        for (int32_t i = 0; i < c.targetWidth * c.targetHeight; ++i)
        {
            // The targets are one pixel high or one pixel wide, so i runs along x for the wide one
            // and along y for the others.
            const int32_t x = c.targetWidth > 1 ? i : 0;
            const int32_t y = c.targetWidth > 1 ? 0 : i;
            EXPECT_EQ(Uploaded(texture).Word(x, y), 0xFF000000u | c.blue[i]) << "pixel " << i;
        }
        // The record keeps its own size; a sprite frame takes the target's.
        EXPECT_EQ(texture.m_header.width, c.width);
    }
}

TEST_F(TextureRecords, VideoMemoryIsTrackedPerOwnTexture)
{
    const int32_t before = TrackedVideoMemory;
    CTexture texture;
    ASSERT_TRUE(Read(texture, MakeTextureRecord("d", DistinctPicture(4, 2), PackEncoding::Raw24, false), true));
    // 4 by 2 pixels of four bytes each make 32 bytes.
    EXPECT_EQ(TrackedVideoMemory, before + 32);
    EXPECT_TRUE(output.Contains("Texture Created: Tracked Memory 0 MB (32 Bytes), Available Video Memory = "
                                "(64000000 Bytes)\n"));

    // A second creation releases the first texture before counting the new.
    const int32_t peak = PeakVideoMemory;
    {
        // CreateTexture is called directly here, outside Read, so the test takes the creation lock
        // itself and gives it back at the end of the block.
        CTextureCreationLock held;
        texture.CreateTexture(1, 1, platform::TextureFormat::A8R8G8B8);
    }
    EXPECT_EQ(TrackedVideoMemory, before + 4);
    // Counting the new texture before releasing the old one would have brought the total to 32 + 4
    // = 36 bytes over the start and raised the peak.
    EXPECT_EQ(PeakVideoMemory, peak);

    CTexture shared;
    shared.CopyShared(texture);
    EXPECT_EQ(shared.m_pTexture, texture.m_pTexture);
    EXPECT_EQ(shared.m_shared, 1);
    // A sharing texture does not own the device texture, so its release must leave both the
    // texture and the byte count alone.
    shared.Release();
    EXPECT_EQ(TrackedVideoMemory, before + 4);
    EXPECT_NE(device->m_textures.back(), nullptr); // the owner's texture lives on

    texture.Release();
    EXPECT_EQ(TrackedVideoMemory, before);
    EXPECT_EQ(texture.m_pTexture, nullptr);
    EXPECT_EQ(texture.m_header.width, 0);
}

TEST_F(TextureRecords, SharingCopiesThePixelsTheOtherStillHolds)
{
    CTexture owner;
    ASSERT_TRUE(Read(owner, MakeTextureRecord("d", DistinctPicture(2, 2), PackEncoding::Raw24, true), false));
    CTexture copy;
    copy.CopyShared(owner);
    ASSERT_NE(copy.m_pPixels, nullptr);
    ASSERT_NE(copy.m_pAlpha, nullptr);
    // The copy needs buffers of its own, or both textures would free the same memory. For 2 by 2
    // pixels that is 12 bytes of colour and 4 of alpha.
    EXPECT_NE(copy.m_pPixels, owner.m_pPixels);
    EXPECT_EQ(0, std::memcmp(copy.m_pPixels, owner.m_pPixels, 12));
    EXPECT_EQ(0, std::memcmp(copy.m_pAlpha, owner.m_pAlpha, 4));
    EXPECT_STREQ(copy.m_name.CStr(), "d");
}

TEST_F(TextureRecords, SkipPassesOverThePixelsAndAlpha)
{
    std::vector<uint8_t> bytes =
        SerializeTextureRecord(MakeTextureRecord("skip", DistinctPicture(3, 3), PackEncoding::Raw24, true));
    // One extra byte after the record shows that Skip stops exactly at the record's end and not
    // merely at the end of the file.
    bytes.push_back(0xAB);
    std::string path = folder.File("record.bin");
    ASSERT_TRUE(WriteWholeFile(path, bytes));
    CGameFile file;
    ASSERT_TRUE(file.Open(path.c_str(), "rb"));
    CTexture texture;
    ASSERT_TRUE(texture.Skip(file));
    EXPECT_EQ(texture.m_header.width, 3);
    EXPECT_EQ(texture.m_pPixels, nullptr);
    EXPECT_EQ(file.Tell(), static_cast<long>(bytes.size() - 1));

    // Sizes running past the end fail rather than seek beyond the file.
    bytes[8 + 16 + 3] = 0x7F; // the data size's top byte
    ASSERT_TRUE(WriteWholeFile(path, bytes));
    ASSERT_TRUE(file.Open(path.c_str(), "rb"));
    EXPECT_FALSE(texture.Skip(file));
}

TEST_F(TextureRecords, ASolidTextureIsOneOpaqueColour)
{
    CTexture texture;
    texture.CreateSolid(1, 1, 0xFFFFFF);
    // The colour is given without alpha bits, and the upload adds 0xFF on top.
    EXPECT_EQ(Uploaded(texture).Word(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(texture.m_header.bitsPerPixel, 24);
    EXPECT_EQ(texture.m_header.alphaSize, 0);
    EXPECT_EQ(texture.m_pPixels, nullptr);
}

TEST_F(TextureRecords, FailuresOfTheDeviceAndUnsupportedStreamsAreFatal)
{
    struct Case
    {
        const char* what;
        PackTextureRecord record;
        int32_t width;
        int32_t height;
        bool failTextures;
        bool failLock;
        int line;
        const char* text;
    } cases[] = {
        {"texture creation", MakeTextureRecord("d", DistinctPicture(2, 3), PackEncoding::Raw24, false), -1, -1, true,
         false, 444, "Unable to create Static Texture! (Width: 2, Height: 3 , Format: 21) Error Code: 8876017C\n"},
        {"scaled lock", MakeTextureRecord("d", DistinctPicture(2, 3), PackEncoding::Raw24, false), 4, 4, false, true,
         708, "CTexture::CreateSurfaceScaled: Unable To Lock Texture"},
        {"stream without a frame header", MakeTextureRecord("d", DistinctPicture(2, 3), PackEncoding::Raw24, false),
         -1, -1, false, false, 481, " This type of JPEG format is not supported!"},
    };
    // The record still holds raw pixels but now claims another encoding, so the JPEG decoder gets
    // a stream in which it finds no frame header.
    cases[2].record.encoding = 1;
    for (Case& c : cases)
    {
        device->m_failTextures = c.failTextures;
        device->m_failLock = c.failLock;
        CTexture texture;
        try
        {
            Read(texture, c.record, true, c.width, c.height);
            ADD_FAILURE() << c.what << " was not fatal";
        }
        catch (const QRNGameException& error)
        {
            EXPECT_EQ(error.SourceFile(), "Texture") << c.what;
            // The line is a fixed number that belongs to the error report, so it has to stay as it
            // is when the texture code moves.
            EXPECT_EQ(error.Line(), c.line) << c.what;
            EXPECT_EQ(error.Description(), c.text) << c.what;
        }
        // The handshake was given back on the way out.
        EXPECT_EQ(TextureUploadFlag.load(), 0);
        EXPECT_TRUE(DeviceLock.try_lock());
        // The lock taken by the probe is released at once, so the next case does not start with it
        // held.
        DeviceLock.unlock();
    }
}

TEST_F(TextureRecords, AnUploadWaitsWhileASceneIsOpen)
{
    std::atomic<uint8_t> inScene{1};
    std::atomic<bool> done{false};
    CTextureCreationLock::SetSceneFlag(&inScene);
    CTexture texture;
    // Between here and the join the checks are EXPECT. An ASSERT would return early and destroy a
    // joinable thread, which ends the program.
    std::thread loader([&] {
        texture.CreateSolid(1, 1, 0xFFFFFF);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_FALSE(done.load());
    inScene = 0;
    loader.join();
    // The flag is a local variable, so the lock must forget its address before the test returns.
    CTextureCreationLock::SetSceneFlag(nullptr);
    EXPECT_TRUE(done.load());
    EXPECT_EQ(Uploaded(texture).Word(0, 0), 0xFFFFFFFFu);
}
} // namespace
