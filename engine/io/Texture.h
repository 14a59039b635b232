#pragma once

#include "engine/io/GameString.h"

#include <cstdint>
#include <memory>

class CGameFile;
class CJpegMemoryStream;

namespace platform
{
class GraphicsDevice;
class Texture;
enum class TextureFormat;
struct Rect;
} // namespace platform

// The fixed part of a texture record, seven int32 read as one block.
struct TextureHeader
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t reserved = 0; // carried along, never interpreted
    int32_t dataSize = 0;  // bytes of pixel data
    int32_t alphaSize = 0; // bytes of alpha map; 0: every pixel opaque
    int32_t encoding = 0;  // 0 raw pixels, 1 a JPEG stream
};
static_assert(sizeof(TextureHeader) == 28, "the header is read as one 28-byte block");

// One texture record of the sprite pack, and the device texture made from
// it.  Raw pixels are rows top-down, each pixel's first three bytes blue,
// green, red; a JPEG record holds a whole stream of the record's size.
class CTexture
{
public:
    static constexpr int32_t EncodingRaw = 0;
    static constexpr int32_t EncodingJpeg = 1;

    CTexture();
    virtual ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // Reads the record at the file's position.  With createTexture off the
    // pixel data and alpha map stay in memory; otherwise the texture is made
    // at native size (width or height -1) or scaled to width x height, and
    // the buffers are freed.  False when the record cannot be read whole or
    // is not one the game can show (see _CheckHeader).
    bool Read(CGameFile& file, bool createTexture, int32_t width, int32_t height);
    // Reads the name and the header and passes over the pixel data and the
    // alpha map.  False when they run past the end of the file.
    bool Skip(CGameFile& file);

    // The record's pixels top-down, width x height x bitsPerPixel / 8 bytes;
    // for raw records the record's own data.  Give them back with FreePixels.
    // Null when the record holds no pixel data.
    uint8_t* GetPixels();
    void FreePixels(uint8_t* buffer);

    // Only inside an upload (the device handshake held): makes the device
    // texture, replacing any texture the record held.  Failure is fatal.
    void CreateTexture(int32_t width, int32_t height, platform::TextureFormat format);
    // The uploads: at native size, scaled bilinearly to the target size, or
    // this record as one tile (the rectangle) of a larger picture whose
    // top-down pixels are given.
    void CreateSurface();
    void CreateSurfaceScaled(int32_t targetWidth, int32_t targetHeight);
    void CreateTileSurface(const CTexture& source, const platform::Rect& rectangle, const uint8_t* sourcePixels);

    // A raw 24-bit record of one colour (0xRRGGBB), uploaded at once.
    void CreateSolid(int32_t width, int32_t height, uint32_t colour);
    // Shows the other record's texture without owning it; the other record
    // must outlive this one.
    void CopyShared(const CTexture& other);
    // Back to an empty record; a texture of its own is released and no
    // longer counted in the tracked video memory.
    void Release();

    // The device format the graphics layer's texture depth asks for.
    static platform::TextureFormat CurrentFormat();
    // The device textures and the sprite batch are made on: the graphics
    // layer's.  Tests hand in a device of their own; null gives the graphics
    // layer's back.
    static platform::GraphicsDevice* Device();
    static void SetDevice(platform::GraphicsDevice* device);

    CGameString m_name;
    TextureHeader m_header;
    platform::Texture* m_pTexture = nullptr;
    // The texture belongs to another record: never released or counted here.
    uint8_t m_shared = 0;
    // Present only while the record is being read, or when it was read
    // without making a texture.
    uint8_t* m_pPixels = nullptr;
    uint8_t* m_pAlpha = nullptr;

private:
    bool _CheckHeader(long bytesLeft) const;
    bool _CheckJpegSize();
    void _FreeBuffers();
    void _ReleaseTexture();

    // The JPEG stream of the pixel data as Read checked it, its decoder
    // standing after the frame header: the next GetPixels goes on from
    // there, so that a load reads the header once.
    std::unique_ptr<CJpegMemoryStream> m_pJpeg;
};
