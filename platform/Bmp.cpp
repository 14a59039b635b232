/*
 * Encodes ARGB pictures as 24-bit BMP bytes and reads BMP bytes back, scaled to the size the
 * caller asks for. Both ways of reading wrap their input in a ByteSource and meet in ReadScaled,
 * which has ReadLayout check the header first and then hands the rows one at a time to a
 * PictureScaler. Loading into a texture goes through a pixel vector, so the texture is locked only
 * once the whole picture has been read. Header numbers are split and joined byte by byte, whatever
 * the machine's byte order.
 */
#include "platform/Bmp.h"

#include "platform/GraphicsDevice.h"
#include "platform/Paths.h"
#include "platform/PictureScaler.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace platform
{
namespace
{
constexpr int64_t FileHeaderSize = 14;
constexpr int64_t InfoHeaderSize = 40;
constexpr uint32_t Uncompressed = 0; // BI_RGB

void PutU16(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// Low byte first. PutU16 drops what lies above its 16 bits, so the low half needs no mask: 54 is
// stored as 36 00 00 00 in hexadecimal.
void PutU32(uint8_t* at, uint32_t value)
{
    PutU16(at, value);
    PutU16(at + 2, value >> 16);
}

uint32_t GetU16(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8;
}

uint32_t GetU32(const uint8_t* at)
{
    return GetU16(at) | GetU16(at + 2) << 16;
}

// Rounds a row up to a multiple of 4 bytes: 5 pixels of 24 bits are 15 bytes and give (15 + 3) / 4
// * 4 = 16.
int64_t RowBytes(int64_t width, int64_t bitsPerPixel)
{
    return (width * (bitsPerPixel / 8) + 3) / 4 * 4;
}

// Where the bytes of a picture come from: a file or memory.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual int64_t Size() = 0;
    // False unless all n bytes at the offset were read.
    virtual bool ReadAt(int64_t offset, uint8_t* buffer, size_t n) = 0;
};

// Borrows the bytes, so they must outlive the source.
class MemorySource : public ByteSource
{
public:
    MemorySource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int64_t Size() override { return static_cast<int64_t>(m_size); }
    bool ReadAt(int64_t offset, uint8_t* buffer, size_t n) override
    {
        // The offset is tested first, so the subtraction cannot wrap below zero. With 54 bytes and
        // offset 50, 4 remain and a read of 8 is refused.
        if (offset < 0 || static_cast<uint64_t>(offset) > m_size || n > m_size - static_cast<size_t>(offset))
            return false;
        std::memcpy(buffer, m_data + offset, n);
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};

// Owns the open file and closes it; a copy would close it twice, hence no copying.
class FileSource : public ByteSource
{
public:
    explicit FileSource(const char* path) : m_file(std::fopen(NativePath(path).c_str(), "rb")) {}
    ~FileSource() override
    {
        if (m_file)
            std::fclose(m_file);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    // Leaves the file position at the end, which does no harm because ReadAt seeks before it
    // reads. The -1 of a failure is below the header's 54 bytes, so ReadLayout refuses it.
    int64_t Size() override
    {
        if (!m_file || ::fseeko(m_file, 0, SEEK_END) != 0)
            return -1;
        return ::ftello(m_file);
    }
    bool ReadAt(int64_t offset, uint8_t* buffer, size_t n) override
    {
        if (!m_file || offset < 0 || ::fseeko(m_file, offset, SEEK_SET) != 0)
            return false;
        return std::fread(buffer, 1, n, m_file) == n;
    }

private:
    std::FILE* m_file;
};

// ReadLayout fills this only when all its checks have passed. The height is positive here; topDown
// keeps what its sign said.
struct BmpLayout
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    bool topDown = false;
    int64_t pixelOffset = 0;
    int64_t rowBytes = 0;
};

// Everything the pixel reading relies on, checked against the file's size
// before a pixel is read.
bool ReadLayout(ByteSource& source, BmpLayout& layout)
{
    const int64_t size = source.Size();
    uint8_t header[FileHeaderSize + InfoHeaderSize];
    if (size < static_cast<int64_t>(sizeof header) || !source.ReadAt(0, header, sizeof header))
        return false;
    if (header[0] != 'B' || header[1] != 'M')
        return false;
    const uint8_t* info = header + FileHeaderSize;
    const int64_t pixelOffset = GetU32(header + 10);
    const int64_t infoSize = GetU32(info);
    // Read as signed: a negative height is a top-down picture.
    const int64_t width = static_cast<int32_t>(GetU32(info + 4));
    const int64_t height = static_cast<int32_t>(GetU32(info + 8));
    const uint32_t planes = GetU16(info + 12);
    const uint32_t bitsPerPixel = GetU16(info + 14);
    const uint32_t compression = GetU32(info + 16);
    // A longer information header passes: only its first 40 bytes are read, and the pixel offset
    // says where the rows begin.
    if (infoSize < InfoHeaderSize || planes != 1 || compression != Uncompressed)
        return false;
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        return false;
    // In 64 bits even the lowest 32-bit height can be negated without overflow.
    const int64_t rows = height < 0 ? -height : height;
    if (width < 1 || width > MaxBmpSide || rows < 1 || rows > MaxBmpSide)
        return false;
    const int64_t rowBytes = RowBytes(width, bitsPerPixel);
    // The pixels must start behind both headers and lie wholly within the file, the last row's
    // padding included. With sides of at most 8192 the product stays within 32768 * 8192, far from
    // overflow.
    if (pixelOffset < FileHeaderSize + infoSize || pixelOffset > size || rowBytes * rows > size - pixelOffset)
        return false;
    layout.width = static_cast<int32_t>(width);
    layout.height = static_cast<int32_t>(rows);
    layout.bytesPerPixel = static_cast<int32_t>(bitsPerPixel / 8);
    layout.topDown = height < 0;
    layout.pixelOffset = pixelOffset;
    layout.rowBytes = rowBytes;
    return true;
}

bool ReadScaled(ByteSource& source, int32_t targetWidth, int32_t targetHeight, std::vector<uint32_t>& pixels)
{
    BmpLayout layout;
    if (targetWidth < 1 || targetHeight < 1 || !ReadLayout(source, layout))
        return false;
    PictureScaler scaler(layout.width, layout.height, targetWidth, targetHeight);
    // One file row and one converted row are held at a time, at most 32768 bytes each.
    std::vector<uint8_t> bytes(static_cast<size_t>(layout.rowBytes));
    std::vector<uint32_t> row(static_cast<size_t>(layout.width));
    for (int32_t fileRow = 0; fileRow < layout.height; ++fileRow)
    {
        if (!source.ReadAt(layout.pixelOffset + fileRow * layout.rowBytes, bytes.data(), bytes.size()))
            return false;
        for (int32_t x = 0; x < layout.width; ++x)
        {
            const uint8_t* p = &bytes[static_cast<size_t>(x) * layout.bytesPerPixel];
            // The file stores blue, green, red; the alpha is set to 255.
            row[static_cast<size_t>(x)] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
        // The scaler is told the row's place from the top: in a bottom-up picture of 600 rows,
        // file row 0 is row 599. It thus gets the rows in falling order there.
        scaler.AddRow(layout.topDown ? fileRow : layout.height - 1 - fileRow, row.data());
    }
    // Assigned only after the last row, so a read that fails half way leaves the caller's vector
    // alone.
    pixels = scaler.Result();
    return true;
}
} // namespace

std::vector<uint8_t> EncodeBmp(const uint32_t* pixels, int32_t width, int32_t height)
{
    if (!pixels || width < 1 || height < 1)
        return {};
    const int64_t rowBytes = RowBytes(width, 24);
    const int64_t imageBytes = rowBytes * height;
    // The zero fill also supplies the row padding and the header fields not written below.
    std::vector<uint8_t> bytes(static_cast<size_t>(FileHeaderSize + InfoHeaderSize + imageBytes), 0);
    uint8_t* header = bytes.data();
    header[0] = 'B';
    header[1] = 'M';
    PutU32(header + 2, static_cast<uint32_t>(bytes.size()));
    PutU32(header + 10, static_cast<uint32_t>(FileHeaderSize + InfoHeaderSize));
    uint8_t* info = header + FileHeaderSize;
    PutU32(info, static_cast<uint32_t>(InfoHeaderSize));
    PutU32(info + 4, static_cast<uint32_t>(width));
    PutU32(info + 8, static_cast<uint32_t>(height));
    PutU16(info + 12, 1);
    PutU16(info + 14, 24);
    PutU32(info + 16, Uncompressed);
    PutU32(info + 20, static_cast<uint32_t>(imageBytes));
    // The bottom row first.
    for (int32_t y = 0; y < height; ++y)
    {
        const uint32_t* source = pixels + static_cast<size_t>(height - 1 - y) * width;
        uint8_t* target = header + FileHeaderSize + InfoHeaderSize + y * rowBytes;
        for (int32_t x = 0; x < width; ++x)
        {
            target[x * 3 + 0] = static_cast<uint8_t>(source[x]);
            target[x * 3 + 1] = static_cast<uint8_t>(source[x] >> 8);
            target[x * 3 + 2] = static_cast<uint8_t>(source[x] >> 16);
        }
    }
    return bytes;
}

bool DecodeBmpScaled(const uint8_t* data, size_t size, int32_t targetWidth, int32_t targetHeight,
                     std::vector<uint32_t>& pixels)
{
    if (!data)
        return false;
    MemorySource source(data, size);
    return ReadScaled(source, targetWidth, targetHeight, pixels);
}

bool ReadBmpFileScaled(const char* path, int32_t targetWidth, int32_t targetHeight, std::vector<uint32_t>& pixels)
{
    FileSource source(path);
    return source.IsOpen() && ReadScaled(source, targetWidth, targetHeight, pixels);
}

bool LoadTextureFromBmpFile(Texture& texture, const char* path)
{
    // Tested before the file is opened, since the copy below moves 4 bytes a pixel.
    if (BytesPerPixel(texture.Format()) != 4)
        return false;
    std::vector<uint32_t> pixels;
    if (!ReadBmpFileScaled(path, texture.Width(), texture.Height(), pixels))
        return false;
    LockedRect locked;
    if (!texture.Lock(locked))
        return false;
    // Copied row by row because the texture's pitch may be more than width * 4.
    for (int32_t y = 0; y < texture.Height(); ++y)
        std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<int64_t>(y) * locked.pitch,
                    &pixels[static_cast<size_t>(y) * texture.Width()], static_cast<size_t>(texture.Width()) * 4);
    return texture.Unlock();
}
} // namespace platform
