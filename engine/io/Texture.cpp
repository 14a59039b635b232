#include "engine/io/Texture.h"

#include "engine/app/DeviceLock.h"
#include "engine/app/GameTrace.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/JpegMemoryStream.h"
#include "engine/io/GameFile.h"
#include "platform/GraphicsDevice.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* Source = "Texture";

// The Direct3D numbers of the two formats, as the creation failure reports
// them.
int32_t FormatNumber(platform::TextureFormat format)
{
    switch (format)
    {
    case platform::TextureFormat::A4R4G4B4:
        return 26;
    case platform::TextureFormat::X8R8G8B8:
        return 22;
    case platform::TextureFormat::A8R8G8B8:
        break;
    }
    return 21;
}

// Writes the pixel at column x of a locked row in the texture's format.
void PutPixel(uint8_t* row, int32_t x, platform::TextureFormat format, uint32_t blue, uint32_t green, uint32_t red,
              uint32_t alpha)
{
    if (format == platform::TextureFormat::A4R4G4B4)
    {
        uint16_t word = static_cast<uint16_t>((alpha >> 4) << 12 | (red >> 4) << 8 | (green >> 4) << 4 | blue >> 4);
        std::memcpy(row + static_cast<size_t>(x) * 2, &word, 2);
    }
    else
    {
        uint32_t word = alpha << 24 | red << 16 | green << 8 | blue;
        std::memcpy(row + static_cast<size_t>(x) * 4, &word, 4);
    }
}

uint8_t* CopyBuffer(const uint8_t* source, int32_t size)
{
    if (!source || size <= 0)
        return nullptr;
    uint8_t* copy = new uint8_t[static_cast<size_t>(size)];
    std::memcpy(copy, source, static_cast<size_t>(size));
    return copy;
}

platform::GraphicsDevice* g_pDeviceOverride = nullptr;

// One axis of the scaled upload's bilinear sample: the two source
// positions (c0, c1) and their weights, all in float as the game computes
// them.
struct BilinearTap
{
    int32_t c0;
    int32_t c1;
    float w0;
    float w1;
};

BilinearTap Tap(int32_t target, float scale, int32_t size)
{
    const float f = static_cast<float>(target) * scale;
    const int32_t p0 = static_cast<int32_t>(f);
    const int32_t p1 = p0 + 1;
    // The neighbour past the last column or row is the edge pixel itself.
    return BilinearTap{std::min(p0, size - 1), std::min(p1, size - 1), static_cast<float>(p1) - f,
                       f - static_cast<float>(p0)};
}
} // namespace

CTexture::CTexture() = default;

CTexture::~CTexture()
{
    Release();
}

platform::TextureFormat CTexture::CurrentFormat()
{
    int32_t depth = g_pGraphicsLayer ? g_pGraphicsLayer->m_textureBitDepth : 32;
    return depth == 16 ? platform::TextureFormat::A4R4G4B4 : platform::TextureFormat::A8R8G8B8;
}

platform::GraphicsDevice* CTexture::Device()
{
    if (g_pDeviceOverride)
        return g_pDeviceOverride;
    return g_pGraphicsLayer ? g_pGraphicsLayer->GetDevice() : nullptr;
}

void CTexture::SetDevice(platform::GraphicsDevice* device)
{
    g_pDeviceOverride = device;
}

void CTexture::_FreeBuffers()
{
    m_pJpeg.reset();
    delete[] m_pPixels;
    m_pPixels = nullptr;
    delete[] m_pAlpha;
    m_pAlpha = nullptr;
}

void CTexture::_ReleaseTexture()
{
    if (m_pTexture && !m_shared)
    {
        TrackVideoMemory(-m_pTexture->ByteSize());
        // Allowed after the device is gone (sprites held in statics are
        // released after the game has shut down): it only drops the handle.
        delete m_pTexture;
    }
    m_pTexture = nullptr;
}

void CTexture::Release()
{
    _ReleaseTexture();
    _FreeBuffers();
    m_name.Clear();
    m_header = TextureHeader();
    m_shared = 0;
}

// Everything the uploads and GetPixels rely on, checked before a byte of
// the record's data is used: a damaged pack fails the read instead.
bool CTexture::_CheckHeader(long bytesLeft) const
{
    const TextureHeader& h = m_header;
    if (h.width <= 0 || h.height <= 0 || h.dataSize < 0 || h.alphaSize < 0)
        return false;
    int64_t pixelCount = int64_t(h.width) * h.height;
    if (int64_t(h.dataSize) + h.alphaSize > bytesLeft)
        return false;
    if (h.alphaSize != 0 && h.alphaSize < pixelCount)
        return false;
    switch (h.encoding)
    {
    case EncodingRaw:
        // Three colour bytes a pixel at least; no row padding.
        if (h.bitsPerPixel != 24 && h.bitsPerPixel != 32)
            return false;
        return h.dataSize >= pixelCount * (h.bitsPerPixel / 8);
    case EncodingJpeg:
        // The decoder writes 24-bit rows, which the top-down copy reads with
        // the header's depth.
        return h.bitsPerPixel == 24 && h.dataSize > 0;
    default:
        // No other encoding has pixels the game could show.
        return false;
    }
}

// A JPEG record whose stream is not of the record's size would be decoded
// past its pixel buffer.  A stream whose header can't be read passes here:
// that is reported when its pixels are asked for.
bool CTexture::_CheckJpegSize()
{
    if (m_header.encoding != EncodingJpeg)
        return true;
    m_pJpeg = std::make_unique<CJpegMemoryStream>();
    int32_t width = 0;
    int32_t height = 0;
    int32_t offset = 0;
    if (!m_pJpeg->ReadHeader(m_pPixels, m_header.dataSize, width, height, offset))
    {
        m_pJpeg.reset();
        return true;
    }
    return width == m_header.width && height == m_header.height;
}

bool CTexture::Read(CGameFile& file, bool createTexture, int32_t width, int32_t height)
{
    Release();
    if (!m_name.Read(file) || !file.Read(&m_header, sizeof m_header))
    {
        Release();
        return false;
    }
    long position = file.Tell();
    long size = file.Size();
    if (position < 0 || size < position || !_CheckHeader(size - position))
    {
        Release();
        return false;
    }
    m_pPixels = new uint8_t[static_cast<size_t>(m_header.dataSize > 0 ? m_header.dataSize : 1)];
    bool good = m_header.dataSize == 0 || file.Read(m_pPixels, static_cast<size_t>(m_header.dataSize));
    if (good && m_header.alphaSize != 0)
    {
        m_pAlpha = new uint8_t[static_cast<size_t>(m_header.alphaSize)];
        good = file.Read(m_pAlpha, static_cast<size_t>(m_header.alphaSize));
    }
    if (!good || !_CheckJpegSize())
    {
        Release();
        return false;
    }
    if (!createTexture)
        return true;
    if (width == -1 || height == -1)
        CreateSurface();
    else
        CreateSurfaceScaled(width, height);
    _FreeBuffers();
    return true;
}

bool CTexture::Skip(CGameFile& file)
{
    Release();
    if (!m_name.Read(file) || !file.Read(&m_header, sizeof m_header))
        return false;
    long position = file.Tell();
    long size = file.Size();
    int64_t bytes = int64_t(m_header.dataSize) + (m_header.alphaSize != 0 ? m_header.alphaSize : 0);
    if (m_header.dataSize < 0 || m_header.alphaSize < 0 || position < 0 || size < position || bytes > size - position)
        return false;
    return file.SeekCur(static_cast<long>(bytes));
}

uint8_t* CTexture::GetPixels()
{
    if (!m_pPixels)
        return nullptr;
    if (m_header.encoding != EncodingJpeg)
        return m_pPixels;

    // Read left the stream it checked; a second call, or a record made
    // otherwise, reads the header again.
    std::unique_ptr<CJpegMemoryStream> stream = std::move(m_pJpeg);
    if (!stream)
    {
        stream = std::make_unique<CJpegMemoryStream>();
        int32_t width = 0;
        int32_t height = 0;
        int32_t offset = 0;
        if (!stream->ReadHeader(m_pPixels, m_header.dataSize, width, height, offset))
            GameFatal(Source, 481, " This type of JPEG format is not supported!");
        // Read refuses records whose stream is of another size; a record
        // made some other way gets no pixels rather than an overrun.
        if (width != m_header.width || height != m_header.height)
            return nullptr;
    }
    if (m_header.bitsPerPixel != 24)
        return nullptr;

    // The decoder's rows go straight to the top-down buffer (blue, green,
    // red, no padding).  Rows a broken stream leaves undecoded stay black.
    const size_t rowBytes = static_cast<size_t>(m_header.width) * 3;
    uint8_t* topDown = new uint8_t[rowBytes * static_cast<size_t>(m_header.height)]();
    stream->DecodeTopDown(m_pPixels, topDown);
    return topDown;
}

void CTexture::FreePixels(uint8_t* buffer)
{
    // Raw records handed out their own data.
    if (m_header.encoding == EncodingJpeg && buffer != m_pPixels)
        delete[] buffer;
}

void CTexture::CreateTexture(int32_t width, int32_t height, platform::TextureFormat format)
{
    // The caller holds the device: no scene is open.
    _ReleaseTexture();
    m_shared = 0;
    platform::GraphicsDevice* device = Device();
    uint32_t errorCode = 0;
    std::unique_ptr<platform::Texture> texture;
    if (device && width > 0 && height > 0)
        texture = device->CreateTexture(width, height, format, &errorCode);
    if (!texture)
        GameFatal(Source, 444, "Unable to create Static Texture! (Width: %d, Height: %d , Format: %d) Error Code: %X\n",
                  width, height, FormatNumber(format), errorCode);
    m_pTexture = texture.release();
    TrackVideoMemory(m_pTexture->ByteSize());
    GameLog("Texture Created: Tracked Memory %d MB (%d Bytes), Available Video Memory = (%lld Bytes)\n",
            TrackedVideoMemory / 1000000, TrackedVideoMemory, static_cast<long long>(device->AvailableTextureMemory()));
}

void CTexture::CreateSurface()
{
    CTextureCreationLock deviceHeld;
    const platform::TextureFormat format = CurrentFormat();
    const int32_t width = m_header.width;
    const int32_t height = m_header.height;
    CreateTexture(width, height, format);
    uint8_t* pixels = GetPixels();
    platform::LockedRect locked;
    if (pixels && m_pTexture->Lock(locked))
    {
        const int32_t step = m_header.bitsPerPixel / 8;
        for (int32_t y = 0; y < height; ++y)
        {
            uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch;
            for (int32_t x = 0; x < width; ++x)
            {
                const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
                const uint8_t* p = pixels + index * static_cast<size_t>(step);
                uint32_t alpha = m_pAlpha ? m_pAlpha[index] : 255;
                PutPixel(row, x, format, p[0], p[1], p[2], alpha);
            }
        }
        m_pTexture->Unlock();
    }
    FreePixels(pixels);
}

void CTexture::CreateSurfaceScaled(int32_t targetWidth, int32_t targetHeight)
{
    CTextureCreationLock deviceHeld;
    const platform::TextureFormat format = CurrentFormat();
    CreateTexture(targetWidth, targetHeight, format);
    uint8_t* pixels = GetPixels();
    platform::LockedRect locked;
    if (!m_pTexture->Lock(locked))
        GameFatal(Source, 708, "CTexture::CreateSurfaceScaled: Unable To Lock Texture");
    if (pixels)
    {
        const int32_t width = m_header.width;
        const int32_t height = m_header.height;
        const int32_t step = m_header.bitsPerPixel / 8;
        const float sx = static_cast<float>(width) / static_cast<float>(targetWidth);
        const float sy = static_cast<float>(height) / static_cast<float>(targetHeight);
        auto channel = [&](int32_t x, int32_t y, int32_t c) -> float {
            const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            if (c == 3)
                return m_pAlpha ? static_cast<float>(m_pAlpha[index]) : 255.0f;
            return static_cast<float>(pixels[index * static_cast<size_t>(step) + static_cast<size_t>(c)]);
        };
        for (int32_t i = 0; i < targetHeight; ++i)
        {
            const BilinearTap ty = Tap(i, sy, height);
            uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(i) * locked.pitch;
            for (int32_t j = 0; j < targetWidth; ++j)
            {
                const BilinearTap tx = Tap(j, sx, width);
                uint32_t value[4];
                for (int32_t c = 0; c < 4; ++c)
                {
                    const float lower = tx.w1 * channel(tx.c1, ty.c1, c) + tx.w0 * channel(tx.c0, ty.c1, c);
                    const float upper = tx.w1 * channel(tx.c1, ty.c0, c) + tx.w0 * channel(tx.c0, ty.c0, c);
                    // The weights add up to 1 give or take a rounding.
                    value[c] = std::min(static_cast<uint32_t>(ty.w1 * lower + ty.w0 * upper), 255u);
                }
                PutPixel(row, j, format, value[0], value[1], value[2], value[3]);
            }
        }
    }
    m_pTexture->Unlock();
    FreePixels(pixels);
}

void CTexture::CreateTileSurface(const CTexture& source, const platform::Rect& rectangle, const uint8_t* sourcePixels)
{
    Release();
    m_name = source.m_name;
    m_header.width = rectangle.right - rectangle.left;
    m_header.height = rectangle.bottom - rectangle.top;
    m_header.bitsPerPixel = source.m_header.bitsPerPixel;
    m_header.reserved = source.m_header.reserved;

    CTextureCreationLock deviceHeld;
    const platform::TextureFormat format = CurrentFormat();
    CreateTexture(m_header.width, m_header.height, format);
    platform::LockedRect locked;
    if (sourcePixels && m_pTexture->Lock(locked))
    {
        const int32_t step = source.m_header.bitsPerPixel / 8;
        const size_t sourceWidth = static_cast<size_t>(source.m_header.width);
        for (int32_t y = 0; y < m_header.height; ++y)
        {
            uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch;
            for (int32_t x = 0; x < m_header.width; ++x)
            {
                const size_t index = static_cast<size_t>(rectangle.top + y) * sourceWidth +
                                     static_cast<size_t>(rectangle.left + x);
                const uint8_t* p = sourcePixels + index * static_cast<size_t>(step);
                uint32_t alpha = source.m_pAlpha ? source.m_pAlpha[index] : 255;
                PutPixel(row, x, format, p[0], p[1], p[2], alpha);
            }
        }
        m_pTexture->Unlock();
    }
}

void CTexture::CreateSolid(int32_t width, int32_t height, uint32_t colour)
{
    Release();
    if (width <= 0 || height <= 0)
        return;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    m_header.width = width;
    m_header.height = height;
    m_header.bitsPerPixel = 24;
    m_header.dataSize = static_cast<int32_t>(count * 3);
    m_header.encoding = EncodingRaw;
    m_pPixels = new uint8_t[count * 3];
    for (size_t i = 0; i < count; ++i)
    {
        m_pPixels[i * 3 + 0] = static_cast<uint8_t>(colour);
        m_pPixels[i * 3 + 1] = static_cast<uint8_t>(colour >> 8);
        m_pPixels[i * 3 + 2] = static_cast<uint8_t>(colour >> 16);
    }
    CreateSurface();
    _FreeBuffers();
}

void CTexture::CopyShared(const CTexture& other)
{
    Release();
    m_name = other.m_name;
    m_header = other.m_header;
    m_pTexture = other.m_pTexture;
    if (other.m_pPixels)
    {
        m_pPixels = CopyBuffer(other.m_pPixels, other.m_header.dataSize);
        m_pAlpha = CopyBuffer(other.m_pAlpha, other.m_header.alphaSize);
    }
    m_shared = 1;
}
