#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
class Window;

// ---------------------------------------------------------------------------
// Pixel formats of the game's textures.  The words are written by the game
// exactly as it packs them:
//   A8R8G8B8: one 32-bit word a pixel, alpha << 24 | red << 16 | green << 8 | blue
//   A4R4G4B4: one 16-bit word a pixel, (alpha >> 4) << 12 | (red >> 4) << 8 |
//             (green >> 4) << 4 | blue >> 4
//   X8R8G8B8: as A8R8G8B8 with the top byte ignored (drawn opaque); for
//             pictures that have no alpha, such as the save-slot screenshots.
enum class TextureFormat
{
    A8R8G8B8,
    A4R4G4B4,
    X8R8G8B8,
};

// 4 for the 32-bit formats, 2 for A4R4G4B4.
int BytesPerPixel(TextureFormat format);

// The memory of a locked texture: row y starts at bits + y * pitch; a row
// holds width words of the texture's format.
struct LockedRect
{
    void* bits = nullptr;
    int32_t pitch = 0; // bytes from one row to the next
};

// A texture of the device: width x height pixels of one format, addressable
// exactly at that size (no rounding to powers of two).  Its content is set
// through Lock / Unlock: Lock hands out a zero-filled CPU buffer (it does not
// read the texture back: the game writes every pixel of what it locks),
// Unlock uploads it to the GPU and frees it, so no CPU copy stays behind.
// A new texture is transparent black.
//
// Textures are made and filled on the main thread, or on a thread that has
// made an upload context current (GraphicsDevice::CreateUploadContext).
// Destroying a texture is allowed after its device is gone (static sprites
// are released after the game has shut down): it then only drops its
// handle.  Owned through std::unique_ptr; there is no reference count.
class Texture
{
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    TextureFormat Format() const { return m_format; }
    // What the video-memory counters count for it: width x height x 2 or 4.
    int64_t ByteSize() const { return int64_t(m_width) * m_height * BytesPerPixel(m_format); }

    // The whole surface; false when it is locked already.
    virtual bool Lock(LockedRect& rect) = 0;
    // Uploads what was written since Lock; false when it was not locked or
    // the upload failed.
    virtual bool Unlock() = 0;
    virtual bool IsLocked() const = 0;

protected:
    Texture(int32_t width, int32_t height, TextureFormat format) : m_width(width), m_height(height), m_format(format) {}

private:
    int32_t m_width;
    int32_t m_height;
    TextureFormat m_format;
};

// ---------------------------------------------------------------------------
// Sprite drawing.

// {left, top, right, bottom} in a texture's pixels; right and bottom are
// exclusive, so the whole texture is {0, 0, width, height}.
struct Rect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;
};

// The one sprite batch the game draws every picture through.  Made by the
// device, released (by destroying it) when the device is reset or shut
// down, and made again by the next draw.
class SpriteBatch
{
public:
    virtual ~SpriteBatch() = default;

    // Draws the source rectangle of the texture (null: the whole texture).
    // A pixel p of the rectangle (origin at its top-left) lands at:
    //   q = p * scaling                       (null: 1, 1; negative mirrors)
    //   q = q - centre                        (null: 0, 0; in scaled pixels)
    //   q = (q.x cos a + q.y sin a, -q.x sin a + q.y cos a)
    //   q = q + centre + translation          (null: 0, 0)
    // so a positive angle turns the picture counter-clockwise on the screen,
    // whose y axis points down.  Unturned and unscaled at an integer
    // translation (x, y), the rectangle covers exactly the pixels x ..
    // x + width - 1 and y .. y + height - 1, one texel on each.
    //
    // Each texel is multiplied by the colour (ARGB; 0xFFFFFFFF leaves it
    // unchanged); texels whose alpha after that product is 0 are not drawn
    // at all.  The result is blended with the device's current blend
    // factors.  Sampling is nearest at scale 1 (turned or not), so pixels
    // are copied exactly; a scaled draw (|sx| or |sy| other than 1) samples
    // bilinearly, so stretched pictures stay smooth.  No face is culled.
    //
    // Consecutive draws may be batched; the picture is the same as one draw
    // at a time, in order.  Outside a scene (after BeginScene failed, or
    // before it) a draw has no effect and reports success.  False: no
    // texture, an empty or inverted rectangle, or a device that has gone.
    virtual bool Draw(const Texture* texture, const Rect* source, const Vec2* scaling, const Vec2* rotationCentre,
                      float angle, const Vec2* translation, uint32_t colour) = 0;
};

// ---------------------------------------------------------------------------
// The device.

// Blend factors of the source (the drawn texel) and the destination (the
// picture); both stay set until changed, across frames, as device states do.
// The initial state, and the state after a reset, is SourceAlpha /
// InverseSourceAlpha.
enum class BlendFactor
{
    Zero,
    One,
    SourceColour,
    InverseSourceColour,
    SourceAlpha,
    InverseSourceAlpha,
};

// How presentation waits for the display.  Default: the driver's choice in
// a window (we wait for the vertical blank where the driver can); One: wait
// for every vertical blank; Immediate: never wait.  Where waiting is not
// supported (under Xvfb), presentation runs without it.
enum class SwapInterval
{
    Default,
    One,
    Immediate,
};

struct PresentParameters
{
    int32_t backBufferWidth = 800;
    int32_t backBufferHeight = 600;
    bool windowed = true;          // false: full screen on the desktop's mode
    SwapInterval interval = SwapInterval::Default;
};

// What TestCooperativeLevel finds.
enum class DeviceStatus
{
    Ok,       // usable
    Lost,     // lost, and cannot be reset yet
    NotReset, // lost, and ready to be reset
    Failed,   // anything else
};

enum class PresentResult
{
    Ok,
    Lost,   // the device was lost; drawing does nothing until a reset
    Failed, // the picture was not shown
};

// The rectangle of the back buffer drawing and clearing are clipped to.
// Sprite positions are in back-buffer pixels whatever the viewport.
struct Viewport
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

// A context of a second thread that shares the device's textures, so that
// the level-loading thread can create and fill textures while the main
// thread draws.  Made on the main thread; MakeCurrent and Release are called
// on the thread that uploads.  Every upload is complete (the GPU has
// finished it) when Unlock returns on such a thread.
class UploadContext
{
public:
    virtual ~UploadContext() = default;
    virtual bool MakeCurrent() = 0;
    virtual void Release() = 0;
};

// The graphics device: an 800 x 600 (the back-buffer size) picture the game
// draws into, shown in the window letterboxed at the largest 4:3 size with
// black bars.  Every call except texture creation and filling belongs to
// the main thread.
class GraphicsDevice
{
public:
    virtual ~GraphicsDevice() = default;

    int32_t BackBufferWidth() const { return m_parameters.backBufferWidth; }
    int32_t BackBufferHeight() const { return m_parameters.backBufferHeight; }
    // The back buffer's size in bytes (32 bits a pixel), as the video-memory
    // counters count it.
    int64_t BackBufferBytes() const { return int64_t(BackBufferWidth()) * BackBufferHeight() * 4; }
    const PresentParameters& Parameters() const { return m_parameters; }

    // Textures.  Null on failure, with a driver error code in errorCode
    // when it is given.
    virtual std::unique_ptr<Texture> CreateTexture(int32_t width, int32_t height, TextureFormat format,
                                                   uint32_t* errorCode = nullptr) = 0;
    // Null on failure.
    virtual std::unique_ptr<SpriteBatch> CreateSpriteBatch() = 0;
    // Null when the system cannot make one.
    virtual std::unique_ptr<UploadContext> CreateUploadContext() = 0;

    // Render state.
    virtual void SetSourceBlend(BlendFactor factor) = 0;
    virtual void SetDestinationBlend(BlendFactor factor) = 0;
    void SetBlend(BlendFactor source, BlendFactor destination)
    {
        SetSourceBlend(source);
        SetDestinationBlend(destination);
    }
    virtual BlendFactor SourceBlend() const = 0;
    virtual BlendFactor DestinationBlend() const = 0;

    // Fills the viewport with the colour (ARGB).  On a lost device it does
    // nothing and reports success, as drawing does.
    virtual bool Clear(uint32_t colour) = 0;
    // False when the rectangle lies outside the back buffer or is empty.
    virtual bool SetViewport(const Viewport& viewport) = 0;
    virtual Viewport GetViewport() const = 0;

    // False while the device is lost (nothing drawn until a reset).
    virtual bool BeginScene() = 0;
    virtual bool EndScene() = 0;
    virtual bool InScene() const = 0;
    // Shows the picture in the window (letterboxed, through the gamma ramp).
    virtual PresentResult Present() = 0;

    // Device loss: the status, and a reset with new presentation parameters
    // (full screen, swap interval; the back-buffer size stays).  Textures
    // survive a reset; sprite batches must be destroyed before it.  On
    // failure errorCode is set and the device stays lost.
    virtual DeviceStatus TestCooperativeLevel() = 0;
    virtual bool Reset(const PresentParameters& parameters, uint32_t& errorCode) = 0;

    // 256 entries, 0 .. 65535, the same for red, green and blue: applied to
    // the picture as it is shown (the display's own gamma is never touched).
    // The back buffer itself is not changed.
    virtual void SetGammaRamp(const uint16_t ramp[256]) = 0;

    // The back buffer as ARGB words (alpha 255), rows top-down, back-buffer
    // width x height; false when it cannot be read.
    virtual bool ReadBackBuffer(std::vector<uint32_t>& pixels) = 0;
    // What Present shows: the window's whole drawable (letterbox bars and
    // gamma included) as ARGB words, rows top-down.  Does not show it.
    virtual bool ReadPresentedPicture(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) = 0;

    // Small text in the built-in font (the frames-per-second line): the
    // text's top-left at (x, y) in the colour.  False when the font cannot
    // be made.  Outside a scene it has no effect.
    virtual bool DrawSystemText(int32_t x, int32_t y, uint32_t colour, const char* text) = 0;
    // The size DrawSystemText covers: widest line x number of lines.
    virtual void MeasureSystemText(const char* text, int32_t& width, int32_t& height) const = 0;

    // Texture memory the driver says is free, in bytes; 0 when it does not
    // tell.
    virtual int64_t AvailableTextureMemory() = 0;

    // For tests of the lost-device path: the next Present reports Lost;
    // after that TestCooperativeLevel reports Lost lostChecks times, then
    // NotReset; the next failingResets resets fail (error code 0x88760869,
    // the device stays ready to be reset); the next reset succeeds and the
    // device is usable again.
    virtual void SimulateLoss(int lostChecks, int failingResets) = 0;

protected:
    PresentParameters m_parameters;
};

// The OpenGL 3.3 core device on the window.  Null on failure, with the
// reason in error.  The window must have been created (platform::Window).
std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(Window& window, const PresentParameters& parameters,
                                                     std::string& error);
} // namespace platform
