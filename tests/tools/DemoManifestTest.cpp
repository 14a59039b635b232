// The demo Data folder the build writes (build/game/Data) against its
// manifest: every row read back through the game's own loaders.

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/graphics/FontImpact.h"
#include "engine/graphics/FullInfoFont.h"
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/MainFont.h"
#include "engine/graphics/MainFontWhite.h"
#include "engine/graphics/SmallBlueScreenFont.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameString.h"
#include "engine/io/KSVISpritePack.h"
#include "engine/io/LibraryFile.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "engine/sound/KSVAudioStream.h"
#include "engine/sound/SoundLayer.h"
#include "tools/DemoCanvas.h"
#include "tools/DemoManifest.h"
#include "tools/DemoPictures.h"
#include "tools/DemoSounds.h"
#include "tools/DemoTextRenderer.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace
{
// An unset variable and one set to nothing both give the fallback, so an empty setting cannot turn
// the paths built from it into absolute ones.
std::string Environment(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// With the variable unset the path is relative, so the tests then have to be started from the
// source folder.
std::string ManifestPath()
{
    return Environment("CRESTWING_SOURCE_DIR", ".") + "/tools/demo/manifest.tsv";
}

std::string DataFolder()
{
    return Environment("CRESTWING_BUILD_DIR", ".") + "/game/Data";
}

// True for anything stat can reach, a folder as well as a file; a path that cannot be searched
// counts as absent.
bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// One pixel of a frame read without textures: blue, green, red of its
// top-down pixels and its alpha (255 without an alpha map).
struct Pixel
{
    int b, g, r, a;
};
// Rows follow each other without padding. In a frame 8 wide with 24 bits a pixel, (3, 2) is pixel
// 2 * 8 + 3 = 19: its colour starts at byte 57, its alpha is byte 19 of the map. Nothing is range
// checked, so x and y must lie in the frame, and pixels must be that frame's own buffer with at
// least three bytes a pixel.
Pixel PixelAt(CSpriteFrame& frame, const uint8_t* pixels, int32_t x, int32_t y)
{
    const TextureHeader& h = frame.m_header;
    size_t at = (static_cast<size_t>(y) * static_cast<size_t>(h.width) + static_cast<size_t>(x)) *
                static_cast<size_t>(h.bitsPerPixel / 8);
    int alpha = frame.m_pAlpha ? frame.m_pAlpha[static_cast<size_t>(y) * static_cast<size_t>(h.width) + static_cast<size_t>(x)] : 255;
    return {pixels[at], pixels[at + 1], pixels[at + 2], alpha};
}

// The manifest is read once and shared by the whole suite, so the tests must leave it unchanged.
// The pack belongs to the fixture object, which gtest makes anew for each test, so every test
// opens its own.
class DemoDataTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_manifest = new CDemoManifest;
        // The result is only kept here; SetUp asserts it, so that a bad manifest fails each test
        // with the parser's message.
        s_loaded = s_manifest->Load(ManifestPath());
    }
    static void TearDownTestSuite()
    {
        delete s_manifest;
        s_manifest = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_loaded) << s_manifest->Error();
        // Looked for before the pack is opened, so that a build without data fails with the
        // folder's name and the target to run. A failed assertion in SetUp also keeps the test
        // body from running.
        ASSERT_TRUE(Exists(DataFolder() + "/2DArt.kvt"))
            << "no demo data in " << DataFolder() << ": the build's demo_data target writes it";
        ASSERT_TRUE(m_pack.Open((DataFolder() + "/2DArt.kvt").c_str(), "rb"));
    }
    // gtest calls this even after a failed SetUp or body, so the clean-up also happens when a test
    // stops half way.
    void TearDown() override { ClearPendingFatal(); }

    static CDemoManifest* s_manifest;
    static bool s_loaded;
    KSVISpritePack m_pack{false};
};
CDemoManifest* DemoDataTest::s_manifest = nullptr;
bool DemoDataTest::s_loaded = false;
} // namespace

TEST_F(DemoDataTest, EverySpriteLoadsWithTheManifestsFramesSizesAndAnchors)
{
    size_t rows = 0;
    for (const DemoPictureEntry& e : s_manifest->m_pictures)
    {
        // These rows are not entries of the pack, so they must stay out of the count compared with
        // EntryCount at the end.
        if (e.kind == DemoKind::JpegFile)
            continue;
        ++rows;
        SCOPED_TRACE(e.name + " (manifest line " + std::to_string(e.line) + ")");
        CKVSprite sprite;
        ASSERT_TRUE(m_pack.LoadSprite(&sprite, CGameString(e.name.c_str()), -1, -1));
        EXPECT_STREQ(sprite.m_name.CStr(), e.name.c_str());
        EXPECT_EQ(sprite.m_frameCount, e.frames);
        EXPECT_EQ(sprite.m_frameRate, e.frameRate);
        EXPECT_EQ(sprite.m_loop != 0, e.loop);
        // The list is walked to its end rather than to m_frameCount, so a chain shorter or longer
        // than the sprite claims is noticed.
        int32_t count = 0;
        for (CSpriteFrame* f = sprite.m_pFirstFrame; f; f = f->m_pNext, ++count)
        {
            EXPECT_EQ(f->m_header.width, e.width);
            EXPECT_EQ(f->m_header.height, e.height);
            EXPECT_EQ(f->m_anchorX, e.anchorX);
            EXPECT_EQ(f->m_anchorY, e.anchorY);
            EXPECT_EQ(f->m_header.encoding, e.encoding == PackEncoding::Jpeg ? CTexture::EncodingJpeg : CTexture::EncodingRaw);
            EXPECT_EQ(f->m_pAlpha != nullptr, e.alpha);
            // Every JPEG record decodes through the game's own decoder.
            uint8_t* pixels = f->GetPixels();
            ASSERT_NE(pixels, nullptr);
            f->FreePixels(pixels);
        }
        EXPECT_EQ(count, e.frames);
    }
    // The loop shows that each row is in the pack; equal totals then show that the pack holds
    // nothing beyond the manifest.
    EXPECT_EQ(static_cast<int32_t>(rows), m_pack.EntryCount());
}

TEST_F(DemoDataTest, JpegPicturesDecodeToWhatWasDrawn)
{
    // The game's decoder against the pictures as the generators drew them:
    // top-down, the right way round, colours within the JPEG's loss, and
    // the alpha map exact.
    CDemoTextRenderer text;
    int checked = 0;
    for (const DemoPictureEntry& e : s_manifest->m_pictures)
    {
        if (e.kind == DemoKind::JpegFile || e.encoding != PackEncoding::Jpeg)
            continue;
        SCOPED_TRACE(e.name);
        std::vector<PackPicture> drawn;
        std::string error;
        ASSERT_TRUE(DrawDemoPicture(e, text, drawn, error)) << error;
        CKVSprite sprite;
        ASSERT_TRUE(m_pack.LoadSprite(&sprite, CGameString(e.name.c_str()), -1, -1));
        // Only the first frame is compared, which is why the drawing used below is drawn[0].
        CSpriteFrame& frame = *sprite.m_pFirstFrame;
        uint8_t* pixels = frame.GetPixels();
        ASSERT_NE(pixels, nullptr);
        double difference = 0.0;
        size_t counted = 0;
        int alphaMismatches = 0;
        for (int32_t y = 0; y < e.height; ++y)
            for (int32_t x = 0; x < e.width; ++x)
            {
                Pixel p = PixelAt(frame, pixels, x, y);
                uint32_t want = drawn[0].At(x, y);
                // The drawn pixel is packed as alpha, red, green, blue from the top byte down. A
                // row without alpha has to read as 255 everywhere, whatever the drawing holds in
                // its top byte.
                int wantAlpha = e.alpha ? static_cast<int>(want >> 24) : 255;
                alphaMismatches += p.a != wantAlpha;
                if (wantAlpha < 255)
                    continue; // see-through colours are JPEG's to smear
                // Adds the error of all three channels, hence the division by counted * 3 below.
                // Drawn 128, 128, 128 and decoded 130, 127, 128 adds 3, a mean of 1 against the
                // limit of 4.
                difference += std::abs(p.r - static_cast<int>((want >> 16) & 0xFF)) + std::abs(p.g - static_cast<int>((want >> 8) & 0xFF)) +
                              std::abs(p.b - static_cast<int>(want & 0xFF));
                ++counted;
            }
        frame.FreePixels(pixels);
        EXPECT_EQ(alphaMismatches, 0);
        // A picture without one opaque pixel would divide by zero below and prove nothing about
        // its colours.
        ASSERT_GT(counted, 0u);
        EXPECT_LT(difference / static_cast<double>(counted * 3), 4.0);
        ++checked;
    }
    // Keeps the test from passing on a manifest with few or no JPEG rows, where the loop would
    // check next to nothing.
    EXPECT_GE(checked, 10);
}

TEST_F(DemoDataTest, FontPicturesHoldInkExactlyInTheirGlyphRectangles)
{
    std::vector<std::unique_ptr<CBitmapFont>> fonts;
    fonts.push_back(std::make_unique<CMainFontWhite>());
    fonts.push_back(std::make_unique<CMainFont>());
    fonts.push_back(std::make_unique<CSmallBlueScreenFont>());
    fonts.push_back(std::make_unique<CFontImpact>());
    fonts.push_back(std::make_unique<CFullInfoFont>());
    for (auto& font : fonts)
    {
        char name[256];
        font->GetSpriteName(name);
        SCOPED_TRACE(name);
        CKVSprite sprite;
        ASSERT_TRUE(m_pack.LoadSprite(&sprite, CGameString(name), -1, -1));
        CSpriteFrame& frame = *sprite.m_pFirstFrame;
        uint8_t* pixels = frame.GetPixels();
        ASSERT_NE(frame.m_pAlpha, nullptr);
        // For each pixel the code of a glyph whose rectangle covers it, or -1 for none. Where
        // rectangles overlap the later code replaces the earlier, which does no harm as only the
        // sign is read.
        std::vector<int> owner(static_cast<size_t>(frame.m_header.width * frame.m_header.height), -1);
        for (int code = 0; code < GlyphTableSize; ++code)
        {
            const platform::Rect& g = font->m_glyphs[static_cast<size_t>(code)];
            // A right edge of 0 marks a code the font has no glyph for.
            if (g.right == 0)
                continue;
            // These two bounds must hold before the loops below, which index owner and the pixels
            // by the rectangle.
            ASSERT_LE(g.right, frame.m_header.width);
            ASSERT_LE(g.bottom, frame.m_header.height);
            int ink = 0;
            for (int32_t y = g.top; y < g.bottom; ++y)
                for (int32_t x = g.left; x < g.right; ++x)
                {
                    owner[static_cast<size_t>(y * frame.m_header.width + x)] = code;
                    // Only pixels more than about half opaque count, so a glyph of nothing but
                    // faint edges fails as empty.
                    ink += PixelAt(frame, pixels, x, y).a > 128;
                }
            if (code == ' ')
                EXPECT_EQ(ink, 0) << "the space";
            else
                EXPECT_GT(ink, 0) << "character " << static_cast<char>(code);
        }
        // Stricter than the ink count above: outside the rectangles even the faintest alpha is an
        // error.
        int stray = 0;
        for (int32_t y = 0; y < frame.m_header.height; ++y)
            for (int32_t x = 0; x < frame.m_header.width; ++x)
                if (owner[static_cast<size_t>(y * frame.m_header.width + x)] < 0)
                    stray += PixelAt(frame, pixels, x, y).a != 0;
        EXPECT_EQ(stray, 0) << "ink outside every glyph";
        frame.FreePixels(pixels);
    }
}

TEST_F(DemoDataTest, TheShipsTurnedFramesFaceTheirHeadings)
{
    // The red tip of the nose lies along (sin a, cos a) from the middle, a
    // being the heading frame k stands for: 0 right, 18 up, 36 left, 54 down.
    CKVSprite sprite;
    ASSERT_TRUE(m_pack.LoadSprite(&sprite, CGameString("ship"), -1, -1));
    ASSERT_EQ(sprite.m_frameCount, 72);
    // The 72 frames are 5 degrees apart, so frame 9 is 45 degrees and lies up and right. Picture
    // rows run downwards, which makes up a negative dy.
    const struct
    {
        int frame;
        float dx, dy;
    } cases[] = {{0, 1, 0}, {9, 0.7071f, -0.7071f}, {18, 0, -1}, {36, -1, 0}, {54, 0, 1}, {63, 0.7071f, 0.7071f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        CSpriteFrame* frame = sprite.GetFrame(c.frame);
        ASSERT_NE(frame, nullptr);
        uint8_t* pixels = frame->GetPixels();
        float sx = 0, sy = 0;
        int n = 0;
        for (int32_t y = 0; y < frame->m_header.height; ++y)
            for (int32_t x = 0; x < frame->m_header.width; ++x)
            {
                Pixel p = PixelAt(*frame, pixels, x, y);
                // Picks out the nose by colour: nearly opaque, strong red, little green and blue.
                if (p.a > 200 && p.r > 200 && p.g < 130 && p.b < 110)
                {
                    // Measured from the frame's middle to the pixel's centre, hence the half: in a
                    // frame 64 wide, column 0 gives -31.5 and column 63 gives 31.5. The sums are
                    // not divided by n because only their direction is used.
                    sx += static_cast<float>(x) + 0.5f - static_cast<float>(frame->m_header.width) * 0.5f;
                    sy += static_cast<float>(y) + 0.5f - static_cast<float>(frame->m_header.height) * 0.5f;
                    ++n;
                }
            }
        frame->FreePixels(pixels);
        ASSERT_GT(n, 0);
        float length = std::sqrt(sx * sx + sy * sy);
        // The dot product over the length is the cosine of the angle between nose and heading;
        // 0.95 allows about 18 degrees. That is wider than the step between frames, so the exact
        // angle is checked on TurnedFrameHeading below.
        EXPECT_GT((sx * c.dx + sy * c.dy) / length, 0.95f);
        float heading = TurnedFrameHeading(c.frame, 72);
        // The table's 0.7071 is about 0.000007 short of the true value, just inside this
        // tolerance; fewer digits there would fail.
        EXPECT_NEAR(std::sin(heading), c.dx, 1e-5f);
        EXPECT_NEAR(std::cos(heading), c.dy, 1e-5f);
    }
}

TEST_F(DemoDataTest, NamesTheGameSpellsOtherwiseAreFound)
{
    // The pack finds names ignoring case: the help draws "Ship", the
    // splinters "Smoke"; the fonts name their sprites in their classes.
    const char* names[] = {"Ship", "Smoke", "SHIP", CMainFontWhite::SpriteName, CMainFont::SpriteName,
                           CSmallBlueScreenFont::SpriteName, CFontImpact::SpriteName, CFullInfoFont::SpriteName};
    // Find gives an index, and 0 is a valid one, so found means not negative.
    for (const char* name : names)
        EXPECT_GE(m_pack.Find(CGameString(name)), 0) << name;
    for (int i = 1; i <= 7; ++i)
        EXPECT_GE(m_pack.Find(CGameString(("Shot" + std::to_string(i)).c_str())), 0) << i;
}

TEST_F(DemoDataTest, EverySoundDecodesThroughTheGamesLoaders)
{
    CApplicationManager manager(false);
    CSoundLayer layer;
    ASSERT_TRUE(layer.IsSoundAvailable()) << "the tests run with OpenAL Soft's null device";
    CLibraryFile library(true);
    ASSERT_TRUE(library.Open((DataFolder() + "/CrestwingSFX.kap").c_str()));
    // The loaders below are given only a name, so the library is handed to the layer before the
    // first of them runs.
    layer.m_pLibrary = &library;
    int streams = 0;
    for (const DemoSoundEntry& e : s_manifest->m_sounds)
    {
        SCOPED_TRACE(e.name);
        LibraryBlob* blob = library.GetEntry(e.name.c_str());
        ASSERT_NE(blob, nullptr);
        EXPECT_EQ(blob->kind, e.ogg ? 1 : 0);
        // Music goes through the stream class, every other sound through a buffer filled in one
        // go, whose size and rate OpenAL can then report.
        if (e.kind == DemoKind::Music)
        {
            CKSVAudioStream stream;
            // An exception is recorded as a failure of this sound and the loop goes on to the
            // next.
            EXPECT_NO_THROW(EXPECT_TRUE(stream.Load(e.name.c_str(), true)));
            EXPECT_EQ(stream.m_loaded, 1);
            ++streams;
            continue;
        }
        CKSVAudioBuffer buffer;
        EXPECT_NO_THROW(buffer.Load(e.name.c_str()));
        // OpenAL never gives a buffer the name 0, so the queries below would have nothing to ask
        // about.
        ASSERT_NE(buffer.m_bufferName, 0u);
        ALint size = 0;
        ALint frequency = 0;
        alGetBufferi(buffer.m_bufferName, AL_SIZE, &size);
        alGetBufferi(buffer.m_bufferName, AL_FREQUENCY, &frequency);
        EXPECT_EQ(frequency, DemoSoundRate);
        // Mono 16-bit samples for the whole length.
        int32_t samples = e.milliseconds * DemoSoundRate / 1000;
        // Two bytes a sample, with two samples of slack for rounding. At a rate of 22050, say, 100
        // ms would be 2205 samples and 4410 bytes.
        EXPECT_NEAR(size, samples * 2, 4);
    }
    EXPECT_GE(streams, 6);
    // Locals are destroyed in reverse order, the library before the layer, so the layer is shut
    // down while the library it points to still exists.
    layer.Shutdown();
}

TEST(DemoManifestTest, RefusesRowsTheGameWouldTripOver)
{
    // A valid row put in front of each case, so that the fault found is the case's own. It also
    // supplies the "A" that the first case repeats as "a", names being compared without regard to
    // case.
    const std::string header = "sprite\tA\t8\t8\t1\t0\t0\t0\t0\traw24\tglow\t-\n";
    const struct
    {
        const char* row;
        const char* fault;
    } cases[] = {
        {"sprite\ta\t8\t8\t1\t0\t0\t0\t0\traw24\tglow\t-\n", "twice"},
        {"huge\tB\t8\t8\t2\t0\t0\t0\t0\tjpeg\tglow\t-\n", "exactly one frame"},
        {"sprite\tB\t8\t8\t1\t0\t0\t0\t0\tpng\tglow\t-\n", "storage"},
        {"sprite\tB\t8\t0\t1\t0\t0\t0\t0\traw24\tglow\t-\n", "pixels"},
        {"sprite\tB\t8\t8\t1\t0\t2\t0\t0\traw24\tglow\t-\n", "loop"},
        {"sprite\tB\t8\t8\t1\t0\t0\t0\traw24\tglow\t-\n", "12 columns"},
        {"effect\tBeep.ogg\twav\t100\t0\tbeep\t-\n", "extension"},
        {"effect\tbeep.wav\twav\t100\t0\tbeep\t-\neffect\tBEEP.WAV\twav\t100\t0\tbeep\t-\n", "twice"},
        {"jpegfile\tF.jpg\t8\t8\t1\t0\t0\t0\t0\traw24\tpublisher\t-\n", "plain JPEG"},
        {"sound\tx.wav\twav\t100\t0\tbeep\t-\n", "unknown kind"},
    };
    for (const auto& c : cases)
    {
        CDemoManifest manifest;
        EXPECT_FALSE(manifest.Parse(header + c.row)) << c.row;
        // The message is checked too, so a row refused for some other reason does not pass.
        EXPECT_NE(manifest.Error().find(c.fault), std::string::npos) << manifest.Error();
    }
    CDemoManifest good;
    // Comments and blank lines are skipped, and an extension in capitals is accepted as matching
    // wav.
    EXPECT_TRUE(good.Parse("# a comment\n\n" + header + "effect\tBeep.WAV\twav\t100\t1\tbeep\tpitch=880\n")) << good.Error();
    ASSERT_EQ(good.m_sounds.size(), 1u);
    EXPECT_TRUE(good.m_sounds[0].loop);
    // The fallback of 0 differs from the value in the row, so a parameter that was lost would
    // show.
    EXPECT_EQ(good.m_sounds[0].params.Number("pitch", 0.0f), 880.0f);
}

TEST(DemoSoundsTest, LoopingSoundsJoinTheirEnds)
{
    // A looping effect's last sample leads into its first as smoothly as
    // any two neighbours inside it: no click at the joint.
    DemoSoundEntry entry;
    entry.name = "loop.wav";
    entry.synth = "servo";
    entry.milliseconds = 500;
    entry.loop = true;
    std::vector<int16_t> samples;
    int channels = 0;
    std::string error;
    ASSERT_TRUE(SynthesizeDemoSound(entry, samples, channels, error)) << error;
    // With two channels, neighbours in the array would belong to different channels and the steps
    // below would mean nothing.
    ASSERT_EQ(channels, 1);
    // The largest step inside the sound is the limit for the joint. Samples 0, 5, 3 have steps of
    // 5 and 2, so the step of 3 from the last back to the first passes.
    int largest = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    EXPECT_LE(std::abs(samples.front() - samples.back()), largest);
    // The same entry must give the same samples again, so the synthesis may not depend on anything
    // left over from an earlier call.
    std::vector<int16_t> again;
    ASSERT_TRUE(SynthesizeDemoSound(entry, again, channels, error));
    EXPECT_EQ(samples, again);
}
