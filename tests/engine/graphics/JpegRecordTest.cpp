// JPEG texture records of the sprite pack, whose pixels come from the
// decoder's front end.

#include "engine/io/GameFile.h"
#include "engine/io/Texture.h"
#include "tests/engine/graphics/JpegTestStreams.h"
#include "tests/support/lib/SpriteFixtures.h"
#include "tests/support/lib/TempFolder.h"
#include "tools/SpritePackWriter.h"

#include <gtest/gtest.h>

// The first GetPixels goes on with the decoder that read the header when the
// record was read; a second call and a shared copy read the header again.
// All three give the decoder's lines, top-down, blue, green, red.
TEST(JpegRecord, GivesTheSamePixelsOnEveryCallAndThroughASharedCopy)
{
    TempFolder folder;
    const PackTextureRecord record = MakeTextureRecord("d", DistinctPicture(37, 21), PackEncoding::Jpeg, false);
    const std::string path = folder.File("record.bin");
    ASSERT_TRUE(WriteWholeFile(path, SerializeTextureRecord(record)));
    const OurDecodeResult lines = OurDecode(record.data);
    ASSERT_EQ(lines.lastStatus, 1);
    ASSERT_EQ(lines.picture.components, 3);

    CGameFile file;
    ASSERT_TRUE(file.Open(path.c_str(), "rb"));
    CTexture texture;
    ASSERT_TRUE(texture.Read(file, false, -1, -1));
    CTexture copy;
    for (int32_t call = 0; call < 3; ++call)
    {
        SCOPED_TRACE(call);
        CTexture& source = call < 2 ? texture : copy;
        uint8_t* pixels = source.GetPixels();
        ASSERT_NE(pixels, nullptr);
        for (size_t i = 0; i < size_t(37) * 21; ++i)
        {
            const uint8_t* rgb = &lines.picture.pixels[i * 3];
            ASSERT_EQ(pixels[i * 3], rgb[2]) << i;
            ASSERT_EQ(pixels[i * 3 + 1], rgb[1]) << i;
            ASSERT_EQ(pixels[i * 3 + 2], rgb[0]) << i;
        }
        source.FreePixels(pixels);
        if (call == 1)
            copy.CopyShared(texture);
    }
}
