/*
 * Plays two timed logo screens, each blocking its caller until the timeline ends or the user cuts
 * it short. Both go through RunSplash, which evaluates a background track and a logo track at the
 * elapsed time, clears the screen to the first and passes the second to a drawing callback. The
 * publisher's callback draws a texture decoded from a JPEG file, the maker's draws the first frame
 * of a pack sprite. MakeSplashTracks supplies the keys for both.
 */
#include "engine/graphics/LogoSplash.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameTrace.h"
#include "engine/app/GameWindow.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/JpegMemoryStream.h"
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/KeyframeTrack.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/input/InputLayer.h"
#include "engine/io/GameFile.h"
#include "engine/io/Texture.h"
#include "platform/Clock.h"
#include "platform/GraphicsDevice.h"

#include <memory>
#include <vector>

namespace
{
constexpr int32_t SplashLength = 7000; // ms
constexpr uint32_t WaitBeforeSplash = 2000;
constexpr uint32_t OpaqueWhite = 0xffffffff;

// Splits a colour with alpha in its top byte, then red, green and blue: 0xff102030 gives alpha
// 0xff, red 0x10, green 0x20, blue 0x30. Scale is set to 1 because a fresh key has scale 0;
// position and angle stay 0.
KeyframeKey ColourKey(int32_t time, uint32_t argb)
{
    KeyframeKey key;
    key.time = time;
    key.scaleX = 1.0f;
    key.scaleY = 1.0f;
    key.alpha = static_cast<uint8_t>(argb >> 24);
    key.red = static_cast<uint8_t>(argb >> 16);
    key.green = static_cast<uint8_t>(argb >> 8);
    key.blue = static_cast<uint8_t>(argb);
    return key;
}

// The inverse of ColourKey. Each shifted byte is widened to unsigned first, since an alpha of 128
// or more shifted by 24 would not fit a signed int.
uint32_t KeyColour(const KeyframeKey& key)
{
    return uint32_t(key.alpha) << 24 | uint32_t(key.red) << 16 | uint32_t(key.green) << 8 | key.blue;
}

// The loop both splashes share; drawLogo draws the logo with the key.
template <class DrawLogo> void RunSplash(uint32_t backgroundStart, uint32_t backgroundEnd, DrawLogo drawLogo)
{
    CApplicationManager* manager = g_pApplicationManager;
    CGraphicsLayer* graphics = g_pGraphicsLayer;
    CInputLayer* input = manager ? manager->m_pInput : nullptr;
    // The loop polls the input itself, so key events are switched off for its duration; both ways
    // out of the loop reach the line that switches them on again.
    if (input)
        input->m_keyboard.m_sendEvents = 0;
    CKeyframeTrack logo;
    CKeyframeTrack background;
    MakeSplashTracks(backgroundStart, backgroundEnd, logo, background);

    // The wait comes before the start tick is taken, so it does not use up any of the timeline.
    platform::Sleep(WaitBeforeSplash);
    uint32_t start = platform::TickCount();
    int32_t t = 0;
    // Evaluate writes only a track's enabled channels between two keys, so both working keys start
    // as complete copies of a first key.
    KeyframeKey backgroundKey = background.m_keys.front();
    KeyframeKey logoKey = logo.m_keys.front();
    while (t < SplashLength)
    {
        // Only one message a pass; a close request is seen by the main loop.
        if (manager && manager->m_pWindow)
            manager->m_pWindow->PumpMessages();
        background.Evaluate(t, backgroundKey);
        if (graphics)
        {
            graphics->Clear(true, false, KeyColour(backgroundKey), 1.0f);
            graphics->BeginScene();
        }
        logo.Evaluate(t, logoKey);
        drawLogo(logoKey);
        if (graphics)
        {
            graphics->EndScene();
            graphics->Present();
        }
        if (input)
        {
            input->Update();
            // Tested after the frame is presented, so at least one frame is shown even when a key
            // is already held.
            if (input->m_keyboard.IsAnyKeyDown() || (input->m_mouse.m_state.buttons[0] & 0x80) != 0)
                break;
        }
        // Elapsed time comes from the clock, so slow frames make the fades coarser, not longer.
        // The unsigned subtraction survives a wrap of the counter: from 0xffffff00 to 0x00000100
        // is 512 ms.
        t = static_cast<int32_t>(platform::TickCount() - start);
    }
    if (input)
        input->m_keyboard.m_sendEvents = 1;
}

// The publisher's picture at its own size, decoded by the game's own JPEG
// decoder; null when the file is missing or is no picture we can read.
std::unique_ptr<platform::Texture> LoadPictureTexture(const char* path)
{
    platform::GraphicsDevice* device = CTexture::Device();
    CGameFile file;
    if (!device || !file.Open(path, "rb"))
        return nullptr;
    long size = file.Size();
    // The upper limit also keeps the size within the 32-bit value that ReadHeader takes.
    if (size <= 0 || size > 64L * 1024 * 1024)
        return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!file.Read(bytes.data(), bytes.size()))
        return nullptr;
    CJpegMemoryStream stream;
    int32_t width = 0;
    int32_t height = 0;
    int32_t offset = 0;
    // The stream keeps its decoder from here to DecodeToDib, so the bytes must stay unchanged and
    // in place until then.
    if (!stream.ReadHeader(bytes.data(), static_cast<int32_t>(bytes.size()), width, height, offset))
        return nullptr;
    // Rows are padded to 4 bytes: a width of 101 needs 303 bytes and takes 304.
    int32_t stride = CJpegMemoryStream::DibStride(width);
    // The vector starts zeroed. DecodeToDib can return true although a later line failed, and
    // lines it never wrote then come out black.
    std::vector<uint8_t> dib(static_cast<size_t>(stride) * height);
    if (!stream.DecodeToDib(bytes.data(), dib.data()))
        return nullptr;
    std::unique_ptr<platform::Texture> texture = device->CreateTexture(width, height, platform::TextureFormat::A8R8G8B8);
    platform::LockedRect locked;
    if (!texture || !texture->Lock(locked))
        return nullptr;
    for (int32_t y = 0; y < height; ++y)
    {
        // The bitmap is bottom-up: the picture's top line is its last row.
        const uint8_t* source = dib.data() + static_cast<size_t>(height - 1 - y) * stride;
        // The pitch counts bytes and may exceed width * 4, so the row address is worked out in
        // bytes before the cast to pixels.
        uint32_t* target = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch);
        // Source bytes lie in the order blue, green, red. The bytes 0x30, 0x20, 0x10 become
        // 0xff102030, with alpha set to opaque because the bitmap has none.
        for (int32_t x = 0; x < width; ++x)
            target[x] = 0xff000000u | uint32_t(source[3 * x + 2]) << 16 | uint32_t(source[3 * x + 1]) << 8 | source[3 * x];
    }
    if (!texture->Unlock())
        return nullptr;
    return texture;
}
} // namespace

void MakeSplashTracks(uint32_t backgroundStart, uint32_t backgroundEnd, CKeyframeTrack& logo,
                      CKeyframeTrack& background)
{
    // Tracks passed in a second time would otherwise keep their old keys beside the new ones.
    logo.m_keys.clear();
    background.m_keys.clear();
    const int32_t logoTimes[] = {0, 1000, 2000, 3500, 5500, 6500};
    const uint8_t logoAlphas[] = {0, 0, 0, 255, 255, 0};
    // The logo keys are all white and differ only in alpha, so the picture keeps its own colours
    // while it fades. At 6000 ms, halfway from 255 to 0, alpha is 127.
    for (int i = 0; i < 6; ++i)
        logo.AddKey(ColourKey(logoTimes[i], uint32_t(logoAlphas[i]) << 24 | 0x00ffffff));
    background.AddKey(ColourKey(0, backgroundStart));
    // Repeating the start colour holds it for the first second; the change to white then takes 500
    // ms. From black, 1250 ms gives 127 in each colour channel.
    background.AddKey(ColourKey(1000, backgroundStart));
    background.AddKey(ColourKey(1500, OpaqueWhite));
    background.AddKey(ColourKey(6000, OpaqueWhite));
    background.AddKey(ColourKey(7000, backgroundEnd));
    logo.SortKeys();
    background.SortKeys();
}

void PublisherLogoSplash(const char* picturePath, int x, uint32_t backgroundStart, uint32_t backgroundEnd)
{
    std::unique_ptr<platform::Texture> picture = LoadPictureTexture(picturePath);
    if (!picture)
        GameFatal("LogoSplash", __LINE__, "CGraphicsLayer:: Unable to find Texture File : '%s'", picturePath);
    // Makes the batch ahead of the loop. The callback's own Create returns at once while that
    // batch exists.
    CSprite::Create();
    const platform::Vec2 position = {static_cast<float>(x), static_cast<float>(x)};
    // Capturing by reference works because RunSplash calls the callback only before it returns,
    // while the picture and position still exist.
    RunSplash(backgroundStart, backgroundEnd, [&](const KeyframeKey& key) {
        // A device reset during the splash lets the batch go: it is made
        // again here, as every sprite draw does.
        if (!CSprite::Create() ||
            !CSprite::Get()->Draw(picture.get(), nullptr, nullptr, nullptr, 0.0f, &position, KeyColour(key)))
            GameTrace("LogoSplash", __LINE__, "Failed To Blit surface!");
    });
}

void MakerLogoSplash()
{
    // The sprite is local, so its frames are freed when the splash returns.
    CKVSprite logo;
    logo.Load("kesvlogo", -1, -1);
    // With black at both ends the background goes from black to white and back.
    RunSplash(0xff000000, 0xff000000, [&](const KeyframeKey& key) {
        // Only the first frame is drawn, however many the sprite has; movement comes from the key
        // alone.
        if (logo.m_pFirstFrame)
            logo.m_pFirstFrame->DrawKeyframe(400, 300, key);
    });
}
