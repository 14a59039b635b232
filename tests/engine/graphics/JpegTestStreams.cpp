/*
 * Makes the test data and runs the two decoders whose results are compared. MakePicture generates
 * pixels, RunEncoder writes them as Netpbm and has an external program turn them into a JPEG, and
 * BuildGreyStream assembles a small stream by hand. PeerDecode and OurDecode then bring libjpeg's
 * output and the decoder's to the same packed layout, so tests can compare them byte by byte.
 * Encoder and libjpeg failures come back as empty results, which the callers have to check.
 */
#include "tests/engine/graphics/JpegTestStreams.h"

#include "engine/graphics/JpegDecoder.h"
#include "tests/support/lib/TempFolder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <jpeglib.h>

JpegPicture MakePicture(PictureKind kind, int32_t width, int32_t height, bool grey)
{
    JpegPicture picture;
    picture.width = width;
    picture.height = height;
    picture.components = grey ? 1 : 3;
    picture.pixels.resize(size_t(width) * height * picture.components);
    // The standard fixes the sequence of mt19937, so a given size and kind yield the same picture
    // on any platform. For a 37 x 21 Photo the seed is 293003 + 651 + 3 = 293657. Grey is left
    // out, so a grey picture is derived from the same colours.
    std::mt19937 random(uint32_t(width * 7919 + height * 31 + int(kind)));
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            uint8_t rgb[3];
            switch (kind)
            {
            case PictureKind::Gradient:
                // The last column reaches 255 exactly. The max keeps a picture one pixel wide from
                // dividing by zero.
                rgb[0] = uint8_t(x * 255 / std::max(1, width - 1));
                rgb[1] = uint8_t(y * 255 / std::max(1, height - 1));
                rgb[2] = uint8_t((x + y) * 255 / std::max(1, width + height - 2));
                break;
            case PictureKind::Noise:
                for (uint8_t& c : rgb)
                    c = uint8_t(random());
                break;
            case PictureKind::Edges:
            {
                // Cells of 5 x 3 pixels alternate, and the diagonal b cuts across them. At x = 7,
                // y = 1 both are true, which gives 255, 250, 0.
                const bool a = ((x / 5) + (y / 3)) & 1;
                const bool b = x > y;
                rgb[0] = a ? 255 : 0;
                rgb[1] = b ? 250 : 10;
                rgb[2] = (a ^ b) ? 0 : 255;
                break;
            }
            case PictureKind::Photo:
            {
                // Smooth shapes with a little grain: what a sprite sheet looks like.
                const int32_t cx = x - width / 2, cy = y - height / 3;
                // Grows with the squared distance from a point in the upper part. Below width 4
                // the quotient width / 4 is 0, hence the max.
                const int32_t d = (cx * cx + cy * cy) / std::max(1, width / 4);
                // The remainder is 0 to 16, so the grain runs from -8 to 8.
                const int32_t grain = int32_t(random() % 17) - 8;
                // Clamped before the cast, because a negative value would wrap round to a bright
                // one.
                rgb[0] = uint8_t(std::clamp(200 - d + grain, 0, 255));
                rgb[1] = uint8_t(std::clamp(((x * 3 + y) & 255) / 2 + 60 + grain, 0, 255));
                rgb[2] = uint8_t(std::clamp((y * 255) / std::max(1, height) - d / 2 + grain, 0, 255));
                break;
            }
            }
            uint8_t* out = &picture.pixels[(size_t(y) * width + x) * picture.components];
            // The weights add up to 10, so white stays 255 and the result fits a byte.
            if (grey)
                out[0] = uint8_t((rgb[0] * 3 + rgb[1] * 5 + rgb[2] * 2) / 10);
            else
                std::memcpy(out, rgb, 3);
        }
    }
    return picture;
}

Bytes ToNetpbm(const JpegPicture& picture)
{
    // P5 is binary grey and P6 binary colour. The samples start right after the single newline
    // that follows the maximum value 255.
    const std::string header = std::string(picture.components == 1 ? "P5" : "P6") + "\n" +
                               std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    Bytes bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), picture.pixels.begin(), picture.pixels.end());
    return bytes;
}

bool HaveProgram(const char* name)
{
    // The shell's own lookup: it exits with 0 when the name can be run.
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

Bytes RunEncoder(const std::string& program, const std::string& options, const JpegPicture& picture)
{
    // Stays alive until ReadWholeFile has taken the output into memory.
    TempFolder folder;
    const std::string in = folder.File(picture.components == 1 ? "in.pgm" : "in.ppm");
    const std::string out = folder.File("out.jpg");
    if (!WriteWholeFile(in, ToNetpbm(picture)))
        return {};
    std::string command;
    // convert wants its input first and its output last; cjpeg takes the options first and the
    // input at the end.
    if (program == "convert")
        command = "convert " + in + " " + options + " " + out;
    else
        command = program + " " + options + " -outfile " + out + " " + in;
    command += " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return {};
    return ReadWholeFile(out);
}

namespace
{
// The manager must stay the first member: libjpeg hands back a pointer to it, and PeerErrorExit
// casts that to the whole struct.
struct PeerError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg does not allow this handler to return, and its default one ends the process. The jump
// goes back to PeerDecode instead.
void PeerErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<PeerError*>(info->err)->jump, 1);
}

void PeerSilence(j_common_ptr, int)
{
}
} // namespace

JpegPicture PeerDecode(const Bytes& jpeg, bool fastTransform)
{
    JpegPicture picture;
    jpeg_decompress_struct info;
    PeerError error;
    // Set before the decompressor is created, since creating it can already report an error.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = PeerErrorExit;
    error.manager.emit_message = PeerSilence;
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        // A new empty picture, so that rows decoded before the error are not taken for a result.
        return JpegPicture();
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // These settings go between the two calls: jpeg_read_header sets defaults that would overwrite
    // them, and jpeg_start_decompress acts on them.
    info.dct_method = fastTransform ? JDCT_IFAST : JDCT_ISLOW;
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    picture.width = int32_t(info.output_width);
    picture.height = int32_t(info.output_height);
    picture.components = info.output_components;
    picture.pixels.resize(size_t(picture.width) * picture.height * picture.components);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = &picture.pixels[size_t(info.output_scanline) * picture.width * picture.components];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return picture;
}

int32_t JpegTestStream::Read(uint8_t* buffer, int32_t maximum, bool& endOfStream)
{
    // With 2, two reads succeed and each later one fails; a negative value turns failing off.
    if (m_failAfterReads >= 0 && m_reads >= m_failAfterReads)
        return -1;
    ++m_reads;
    const size_t left = m_bytes.size() - m_position;
    // With maximum 4096, chunk 7 and 3 bytes left, 3 are given, and the end is flagged in that
    // same read.
    const size_t count = std::min({size_t(maximum), size_t(m_chunk), left});
    if (count > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, count);
    m_position += count;
    endOfStream = m_position == m_bytes.size();
    return int32_t(count);
}

OurDecodeResult OurDecode(const Bytes& jpeg, bool fastPath, int32_t chunk)
{
    OurDecodeResult result;
    // Declared before the decoder that gets its address, so it is destroyed after it.
    JpegTestStream stream(jpeg, chunk);
    CJpegDecoder decoder(&stream, fastPath);
    result.constructionError = decoder.GetErrorCode();
    result.beginResult = decoder.BeginDecoding();
    JpegPicture& picture = result.picture;
    picture.width = decoder.GetWidth();
    picture.height = decoder.GetHeight();
    picture.components = decoder.GetBytesPerPixel() == 1 ? 1 : 3;
    for (;;)
    {
        const uint8_t* line = nullptr;
        int32_t length = 0;
        // 0 means that a line was delivered. Lines before a failure are kept, so pixels can hold
        // fewer rows than picture.height says.
        result.lastStatus = decoder.Decode(line, length);
        if (result.lastStatus != 0)
            break;
        if (result.lines == 0)
            result.lineLength = length;
        ++result.lines;
        if (picture.components == 1)
            picture.pixels.insert(picture.pixels.end(), line, line + picture.width);
        else
        {
            // Of the 4 bytes of each pixel the first three are kept: x = 2 copies bytes 8 to 10.
            for (int32_t x = 0; x < picture.width; ++x)
                picture.pixels.insert(picture.pixels.end(), line + 4 * x, line + 4 * x + 3);
        }
    }
    result.errorCode = decoder.GetErrorCode();
    return result;
}

int32_t FindMarker(const Bytes& bytes, uint8_t code, size_t from)
{
    // Written as i + 1 < size, so an empty vector ends the loop at once. Segments are not parsed,
    // so bytes inside a table can match too.
    for (size_t i = from; i + 1 < bytes.size(); ++i)
    {
        if (bytes[i] == 0xFF && bytes[i + 1] == code)
            return int32_t(i);
    }
    return -1;
}

Bytes BuildGreyStream(const HuffmanSpec& dc, const HuffmanSpec& ac, const Bytes& entropy, int32_t width,
                      int32_t height)
{
    Bytes s = {0xFF, 0xD8};
    // The segment length 0x43 = 67 covers its own 2 bytes, the table number and 64 entries.
    s.insert(s.end(), {0xFF, 0xDB, 0x00, 0x43, 0x00});
    s.insert(s.end(), 64, 1);
    // Height comes before width, each with its high byte first.
    s.insert(s.end(), {0xFF, 0xC0, 0x00, 0x0B, 0x08, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8),
                       uint8_t(width), 0x01, 0x01, 0x11, 0x00});
    auto table = [&](uint8_t classAndId, const HuffmanSpec& spec) {
        // Counts everything but the marker: 12 symbols give 31. It assumes that counts has its 16
        // entries.
        const size_t length = 2 + 1 + 16 + spec.symbols.size();
        s.insert(s.end(), {0xFF, 0xC4, uint8_t(length >> 8), uint8_t(length), classAndId});
        s.insert(s.end(), spec.counts.begin(), spec.counts.end());
        s.insert(s.end(), spec.symbols.begin(), spec.symbols.end());
    };
    table(0x00, dc);
    table(0x10, ac);
    s.insert(s.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
    // Copied as given, so the caller has to put 0x00 after any 0xFF that is data.
    s.insert(s.end(), entropy.begin(), entropy.end());
    s.insert(s.end(), {0xFF, 0xD9});
    return s;
}
