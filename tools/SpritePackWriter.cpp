/*
 * Turns pictures into sprite packs and PNG files. MakeTextureRecord encodes a picture's ARGB words
 * as raw or JPEG data, with a separate alpha plane on request; SerializeSpriteRecord joins such
 * textures and their frame data into one record. CSpritePackWriter keeps records already
 * serialised, so Build only has to put a count and a directory of names and offsets in front of
 * them. WritePng stands apart and writes a picture straight to disk.
 */
#include "tools/SpritePackWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace
{
constexpr size_t EntrySize = 280;
// The remaining 4 bytes of an entry hold the record's int32 offset.
constexpr size_t EntryNameSize = 276;

void PutInt32(std::vector<uint8_t>& out, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutString(std::vector<uint8_t>& out, const std::string& text)
{
    PutInt32(out, static_cast<int32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

void PutBytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// libjpeg reports errors through a callback that must not return.
void JpegErrorExit(j_common_ptr info)
{
    // Compression into memory of a well-formed picture cannot fail; should
    // it, abort the program rather than return into libjpeg.
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    std::fprintf(stderr, "EncodeJpeg: %s\n", message);
    std::abort();
}
} // namespace

// right and bottom are exclusive, and pixels outside the picture are skipped: left -2 and right 3
// colour columns 0 to 2.
void PackPicture::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour)
{
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            if (x >= 0 && y >= 0 && x < width && y < height)
                At(x, y) = colour;
}

std::vector<uint8_t> EncodeJpeg(int32_t width, int32_t height, const std::vector<uint8_t>& rgb, int quality)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // jpeg_std_error fills the whole structure, so the own handler is set after it, and both come
    // before jpeg_create_compress, which can already report errors.
    info.err = jpeg_std_error(&error);
    error.error_exit = JpegErrorExit;
    jpeg_create_compress(&info);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself and enlarges it as needed. buffer and
    // size are final only after jpeg_finish_compress, and the caller has to free the memory.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the colour space set above and would overwrite the quality and
    // sampling, so those follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Equal factors for all three components turn off libjpeg's usual halving of the colour
    // channels, so colour edges keep full resolution.
    for (int i = 0; i < 3; ++i)
    {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // Rows are packed without padding: at width 10, row 2 starts at byte 60. The cast is there
        // because libjpeg's row type isn't const, though compression only reads the row.
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<size_t>(info.next_scanline) * static_cast<size_t>(width) * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// The byte order depends on the encoding. The pixel 0x80112233 goes to the JPEG encoder as 11 22
// 33, into Raw24 data as 33 22 11 and into Raw32 data as 33 22 11 80.
PackTextureRecord MakeTextureRecord(const std::string& name, const PackPicture& picture, PackEncoding encoding,
                                    bool withAlpha, int jpegQuality)
{
    PackTextureRecord record;
    record.name = name;
    record.width = picture.width;
    record.height = picture.height;
    size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    if (encoding == PackEncoding::Jpeg)
    {
        record.bitsPerPixel = 24;
        record.encoding = 1;
        std::vector<uint8_t> rgb;
        rgb.reserve(count * 3);
        for (uint32_t p : picture.pixels)
        {
            rgb.push_back(static_cast<uint8_t>(p >> 16));
            rgb.push_back(static_cast<uint8_t>(p >> 8));
            rgb.push_back(static_cast<uint8_t>(p));
        }
        record.data = EncodeJpeg(picture.width, picture.height, rgb, jpegQuality);
    }
    else
    {
        bool wide = encoding == PackEncoding::Raw32;
        record.bitsPerPixel = wide ? 32 : 24;
        record.encoding = 0;
        record.data.reserve(count * (wide ? 4 : 3));
        for (uint32_t p : picture.pixels)
        {
            record.data.push_back(static_cast<uint8_t>(p));
            record.data.push_back(static_cast<uint8_t>(p >> 8));
            record.data.push_back(static_cast<uint8_t>(p >> 16));
            if (wide)
                record.data.push_back(static_cast<uint8_t>(p >> 24));
        }
    }
    // The alpha plane doesn't depend on the encoding. JPEG and 24-bit data have no other place for
    // alpha, while Raw32 with this set carries it twice.
    if (withAlpha)
    {
        record.alpha.reserve(count);
        for (uint32_t p : picture.pixels)
            record.alpha.push_back(static_cast<uint8_t>(p >> 24));
    }
    return record;
}

std::vector<uint8_t> SerializeTextureRecord(const PackTextureRecord& texture)
{
    std::vector<uint8_t> out;
    PutString(out, texture.name);
    PutInt32(out, texture.width);
    PutInt32(out, texture.height);
    PutInt32(out, texture.bitsPerPixel);
    PutInt32(out, texture.reserved);
    // Both sizes come ahead of the data, so a reader can tell where the pixels end and the alpha
    // plane starts; an alpha size of 0 means there is none.
    PutInt32(out, static_cast<int32_t>(texture.data.size()));
    PutInt32(out, static_cast<int32_t>(texture.alpha.size()));
    PutInt32(out, texture.encoding);
    PutBytes(out, texture.data);
    PutBytes(out, texture.alpha);
    return out;
}

std::vector<uint8_t> SerializeSpriteRecord(const PackSprite& sprite)
{
    std::vector<uint8_t> out;
    PutString(out, sprite.name);
    PutString(out, sprite.secondText);
    PutInt32(out, sprite.frameRate);
    PutInt32(out, static_cast<int32_t>(sprite.frames.size()));
    // The loop flag is a single byte, so the fields after it are not aligned to 4.
    out.push_back(sprite.loop ? 1 : 0);
    for (const PackFrame& frame : sprite.frames)
    {
        PutBytes(out, SerializeTextureRecord(frame.texture));
        PutString(out, frame.firstText);
        PutString(out, frame.secondText);
        PutInt32(out, frame.anchorX);
        PutInt32(out, frame.anchorY);
        for (int32_t value : frame.values)
            PutInt32(out, value);
    }
    return out;
}

bool CSpritePackWriter::Add(const PackSprite& sprite, const std::string& entryName)
{
    // Only the directory takes entryName; the record keeps the sprite's own name. The length limit
    // leaves at least one zero after the name. The sprite is serialised at once, so later changes
    // to it don't reach the pack.
    std::string name = entryName.empty() ? sprite.name : entryName;
    if (name.size() >= EntryNameSize)
        return false;
    m_items.push_back({name, SerializeSpriteRecord(sprite)});
    return true;
}

std::vector<int32_t> CSpritePackWriter::RecordOffsets() const
{
    std::vector<int32_t> offsets;
    // Records follow the directory without gaps. Two items put the first at 4 + 2 x 280 = 564; if
    // it has 100 bytes, the second is at 664.
    size_t position = 4 + EntrySize * m_items.size();
    for (const Item& item : m_items)
    {
        offsets.push_back(static_cast<int32_t>(position));
        position += item.record.size();
    }
    return offsets;
}

std::vector<uint8_t> CSpritePackWriter::Build() const
{
    std::vector<uint8_t> out;
    PutInt32(out, static_cast<int32_t>(m_items.size()));
    std::vector<int32_t> offsets = RecordOffsets();
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        uint8_t name[EntryNameSize] = {};
        std::memcpy(name, m_items[i].entryName.data(), m_items[i].entryName.size());
        out.insert(out.end(), name, name + EntryNameSize);
        PutInt32(out, offsets[i]);
    }
    // Same order as in RecordOffsets, or the directory would point to the wrong records.
    for (const Item& item : m_items)
        PutBytes(out, item.record);
    return out;
}

bool CSpritePackWriter::Write(const std::string& path) const
{
    std::vector<uint8_t> bytes = Build();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // Even an empty pack has its 4 count bytes, so the single block is never empty and 1 means all
    // was written.
    bool good = std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    return std::fclose(file) == 0 && good;
}

bool WritePng(const std::string& path, const PackPicture& picture)
{
    // Checked before opening, since "wb" would already empty an existing file.
    if (picture.width <= 0 || picture.height <= 0)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info)
    {
        // Accepts null pointers, so it serves whichever of the two creations failed.
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    // Made before setjmp, so a jump back from an error doesn't skip its destructor.
    std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 4);
    // setjmp gives 0 at first; an error in a later libpng call jumps back here with a nonzero
    // value, and this branch cleans up.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < picture.height; ++y)
    {
        for (int32_t x = 0; x < picture.width; ++x)
        {
            uint32_t p = picture.At(x, y);
            // PNG stores R, G, B, A, so the bytes are picked from the ARGB word by shifts,
            // whatever the host's byte order.
            row[static_cast<size_t>(x) * 4 + 0] = static_cast<uint8_t>(p >> 16);
            row[static_cast<size_t>(x) * 4 + 1] = static_cast<uint8_t>(p >> 8);
            row[static_cast<size_t>(x) * 4 + 2] = static_cast<uint8_t>(p);
            row[static_cast<size_t>(x) * 4 + 3] = static_cast<uint8_t>(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}
