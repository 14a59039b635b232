#pragma once

#include "engine/graphics/SpriteFrame.h"
#include "platform/GraphicsDevice.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CGameWindow;
class CBitmapFont;

// The program's graphics device and everything that frames a drawn picture:
// creation and reset after loss, clearing, the scene with the screen fade
// drawn over it, presentation, gamma, windowed or full screen, v-sync, the
// texture depth texture creation uses, the tracked video memory, and text
// through the current bitmap font.  One instance, made by the application
// manager after the window; g_pGraphicsLayer reaches it from everywhere.
class CGraphicsLayer
{
public:
    explicit CGraphicsLayer(CGameWindow* window);
    ~CGraphicsLayer();
    CGraphicsLayer(const CGraphicsLayer&) = delete;
    CGraphicsLayer& operator=(const CGraphicsLayer&) = delete;

    // Creates the device windowed with the viewport (0, 0, width, height).
    void InitWindowed(int width, int height);
    // Failure to make the device is fatal.
    void CreateDevice(int x, int y, int width, int height);

    // False: no scene was begun (the device is lost, or was reset by this
    // call); the caller skips its drawing this frame, and the drawing,
    // EndScene and Present it does anyway have no visible effect.
    bool BeginScene();
    // Advances and draws the fade, ends the scene.
    void EndScene();
    // Shows the picture; sets or clears the lost flag.
    void Present();
    void Clear(bool target, bool depth, uint32_t colour, float depthValue);
    void MakeViewport();
    // 0 .. 255; 128 is linear, lower brightens, higher darkens.
    void SetGamma(int gamma);
    // Direction 1 fades in from the colour to the picture, 0 fades out from
    // the picture to the colour.  Callers that wait for the end poll
    // m_fadeActive.
    void StartFade(int direction, float duration, uint32_t colour);
    // The fade's frame stretched over the whole back buffer in one colour
    // (ARGB): the pause shade.  Inside a scene.
    void DrawOverlay(uint32_t colour);
    void SetFullScreen(bool on);
    void SetVSync(bool on);
    bool Reset();

    // Through the current font; fatal while no screen has set one.
    void DrawText(int x, int y, const char* text, int alpha);
    void GetTextExtents(const char* text, int& width, int& height);
    // The engine's small built-in text (the default frame's frames per
    // second).
    void DrawSystemText(int x, int y, uint32_t colour, const char* text);

    void ReleaseTextures();
    void Release();

    // The device the sprites, textures and the game's own render states go
    // through; null before InitWindowed and after Release.
    platform::GraphicsDevice* GetDevice() const { return m_device.get(); }

    // The ramp SetGamma applies, for each of red, green and blue.
    static void ComputeGammaRamp(int gamma, uint16_t ramp[256]);
    // One frame of the fade: advances it by the frame time (ms) and gives
    // the overlay's alpha, or -1 when no fade is active.  EndScene uses it
    // with the application manager's frame time.
    int AdvanceFade(float frameTime);

    // Presentation.
    int32_t m_backBufferWidth = 800;
    int32_t m_backBufferHeight = 600;
    uint8_t m_windowed = 1;
    // Default while windowed; in full screen One with v-sync, else Immediate.
    platform::SwapInterval m_presentationInterval = platform::SwapInterval::Default;

    // Viewport rectangle.
    int32_t m_viewportX = 0;
    int32_t m_viewportY = 0;
    int32_t m_viewportWidth = 0;
    int32_t m_viewportHeight = 0;

    int32_t m_gamma = 0;
    uint16_t m_gammaRamp[256] = {};
    // The last Present reported a lost device.
    uint8_t m_lost = 0;
    uint8_t m_vSync = 0;
    // Set from a BeginScene that returns true to the end of EndScene;
    // texture uploads of the loading thread wait on it.
    std::atomic<uint8_t> m_inScene{0};

    // 16 (A4R4G4B4) or 32 (A8R8G8B8); texture creation reads it.
    int32_t m_textureBitDepth = 32;

    CGameWindow* m_pWindow = nullptr;

    // Textures owned by the layer itself, released by ReleaseTextures; no
    // part of the game adds to it.
    std::vector<std::unique_ptr<platform::Texture>> m_textures;

    // Set by the screens on Enter, cleared on Leave.
    CBitmapFont* m_pCurrentFont = nullptr;

    // The fade.
    float m_fadeDuration = 0.0f; // ms
    float m_fadeElapsed = 0.0f;  // ms
    uint32_t m_fadeColour = 0;   // ARGB; its alpha byte is replaced while drawing
    uint8_t m_fadeDirection = 0; // 1 in, 0 out
    uint8_t m_fadeActive = 0;

private:
    void _DrawFade(int alpha);
    platform::PresentParameters _PresentParameters() const;

    std::unique_ptr<platform::GraphicsDevice> m_device;
    // The back buffer is held (it is not between a failed reset and the
    // next good one), and counted in the video memory (from the device's
    // creation to its release).
    bool m_hasBackBuffer = false;
    bool m_backBufferCounted = false;
    // The fade frame: a 1 x 1 white texture stretched over the picture,
    // drawn through the shared sprite batch (CSprite: released at reset and
    // shutdown, made again at the next draw).
    CSpriteFrame m_fadeFrame;
};

extern CGraphicsLayer* g_pGraphicsLayer;
// Bytes of video memory the game's resources hold now and at most so far;
// every creator adds its size (raising the peak), every releaser subtracts.
// The loading thread changes them only inside the device handshake.
extern int32_t TrackedVideoMemory;
extern int32_t PeakVideoMemory;
// Adds (or with a negative size subtracts) a resource's bytes, raising the
// peak when exceeded.
void TrackVideoMemory(int64_t bytes);
