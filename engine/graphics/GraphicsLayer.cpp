/*
 * Owns the graphics device and takes each frame through it: BeginScene opens the scene or deals
 * with a lost device, EndScene lays the screen fade over what was drawn, and Present shows the
 * result. Present notes a loss in a flag, and the next BeginScene acts on it, trying a Reset once
 * the device allows one. Switching full screen or v-sync runs the same Reset, which builds its
 * parameters from the current members. Video memory is tallied in two global counters that start
 * at zero with each new layer.
 */
#include "engine/graphics/GraphicsLayer.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/FadeStep.h"
#include "engine/app/GameTrace.h"
#include "engine/app/GameWindow.h"
#include "engine/graphics/Sprite.h"

#include "engine/graphics/BitmapFont.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

CGraphicsLayer* g_pGraphicsLayer = nullptr;
int32_t TrackedVideoMemory = 0;
int32_t PeakVideoMemory = 0;

namespace
{
const char* const Source = "GraphicsLayer";
} // namespace

void TrackVideoMemory(int64_t bytes)
{
    // Summed in 64 bits and held to the 32-bit range, so a huge size pins the counter at its limit
    // instead of wrapping round.
    int64_t tracked = std::clamp<int64_t>(int64_t(TrackedVideoMemory) + bytes, INT32_MIN, INT32_MAX);
    TrackedVideoMemory = static_cast<int32_t>(tracked);
    if (TrackedVideoMemory > PeakVideoMemory)
        PeakVideoMemory = TrackedVideoMemory;
}

CGraphicsLayer::CGraphicsLayer(CGameWindow* window) : m_pWindow(window)
{
    g_pGraphicsLayer = this;
    TrackedVideoMemory = 0;
    PeakVideoMemory = 0;
}

CGraphicsLayer::~CGraphicsLayer()
{
    Release();
    // Only the layer the pointer names clears it, so destroying an older layer leaves a newer one
    // reachable.
    if (g_pGraphicsLayer == this)
        g_pGraphicsLayer = nullptr;
}

void CGraphicsLayer::InitWindowed(int width, int height)
{
    GameLogText("CGraphicsLayer:: Initializing Windowed Mode\n");
    CreateDevice(0, 0, width, height);
    GameLogText("CGraphicsLayer::InitWindowed Done!\n");
}

// Built afresh from the members at each call, so a Reset applies whatever SetFullScreen or
// SetVSync has just stored.
platform::PresentParameters CGraphicsLayer::_PresentParameters() const
{
    platform::PresentParameters parameters;
    parameters.backBufferWidth = m_backBufferWidth;
    parameters.backBufferHeight = m_backBufferHeight;
    parameters.windowed = m_windowed != 0;
    parameters.interval = m_presentationInterval;
    return parameters;
}

void CGraphicsLayer::CreateDevice(int x, int y, int width, int height)
{
    // Without a window there is no graphics system to draw with.
    if (!m_pWindow || !m_pWindow->Platform().IsCreated())
        GameFatal(Source, __LINE__, "Could not create IDirect3D8");
    m_backBufferWidth = width;
    m_backBufferHeight = height;
    m_windowed = 1;
    m_presentationInterval = platform::SwapInterval::Default;
    std::string error;
    m_device = platform::CreateGraphicsDevice(m_pWindow->Platform(), _PresentParameters(), error);
    if (!m_device)
        GameFatal(Source, __LINE__, "Could not create IDirect3DDevice8");
    GameLogText("CGraphicsLayer:: Device Created!\n");

    m_viewportX = x;
    m_viewportY = y;
    m_viewportWidth = width;
    m_viewportHeight = height;
    m_hasBackBuffer = true;
    // Counted twice, as the original counted its back buffer.
    TrackVideoMemory(m_device->BackBufferBytes());
    TrackVideoMemory(m_device->BackBufferBytes());
    m_backBufferCounted = true;

    // No projection: the game draws only screen-space sprites.
    MakeViewport();

    // The fade frame: one opaque white texel.
    m_fadeFrame.CreateSolid(1, 1, 0xFFFFFF);
}

// The device is asked for its state only while m_lost is set. Even a reset that works returns
// false and leaves the flag alone: the next frame asks again and draws once the answer is Ok.
bool CGraphicsLayer::BeginScene()
{
    if (!m_device)
        return false;
    if (m_lost)
    {
        switch (m_device->TestCooperativeLevel())
        {
        case platform::DeviceStatus::Lost: GameTrace(Source, __LINE__, "Device is Lost!"); return false;
        case platform::DeviceStatus::NotReset:
            GameTrace(Source, __LINE__, "Device is Ready to reset!");
            if (Reset())
                GameTrace(Source, __LINE__, "Device is Reset Sucessfuly!");
            else
                GameTrace(Source, __LINE__, "Device Failed to reset!");
            return false;
        case platform::DeviceStatus::Failed: return false;
        case platform::DeviceStatus::Ok: m_lost = 0; break;
        }
    }
    m_inScene = 1;
    m_device->BeginScene();
    return true;
}

int CGraphicsLayer::AdvanceFade(float frameTime)
{
    if (!m_fadeActive)
        return -1;
    float progress = StepFade(m_fadeElapsed, m_fadeDuration, frameTime, m_fadeActive);
    // At progress 0.25 a fade out gives 63 (63.75 cut) and a fade in gives 191 (191.25 cut).
    float alpha = m_fadeDirection == 0 ? 255.0f * progress : 255.0f * (1.0f - progress);
    return std::clamp(static_cast<int>(alpha), 0, 255);
}

void CGraphicsLayer::_DrawFade(int alpha)
{
    // Alpha 128 with the colour 0x00FF0000 makes the tint 0x80FF0000.
    DrawOverlay((static_cast<uint32_t>(alpha) << 24) | (m_fadeColour & 0x00FFFFFFu));
}

void CGraphicsLayer::DrawOverlay(uint32_t colour)
{
    if (!m_device || !m_fadeFrame.m_pTexture)
        return;
    // The frame is a single texel, so the back buffer's size in pixels serves directly as the
    // scale.
    m_fadeFrame.DrawRotatedScaledTinted(0, 0, 0.0f, 0.0f, 0.0f, static_cast<float>(m_backBufferWidth),
                                        static_cast<float>(m_backBufferHeight), colour);
}

void CGraphicsLayer::EndScene()
{
    float frameTime = g_pApplicationManager ? static_cast<float>(g_pApplicationManager->m_frameTime) : 0.0f;
    // The fade advances whether or not there is a device or an open scene, so code polling
    // m_fadeActive still sees it end while the device is lost. It is drawn before the device ends
    // the scene because it is a sprite like the others.
    int alpha = AdvanceFade(frameTime);
    if (alpha >= 0)
        _DrawFade(alpha);
    if (m_device)
        m_device->EndScene();
    // Cleared after the device has ended the scene, since texture uploads of the loading thread
    // wait on this flag.
    m_inScene = 0;
}

void CGraphicsLayer::Present()
{
    if (!m_device)
        return;
    platform::PresentResult result = m_device->Present();
    if (result != platform::PresentResult::Ok)
        GameTrace(Source, __LINE__, "Flipping Failed!");
    // Written from every result, so a good Present clears the flag, and a failure that is not a
    // loss is only traced.
    m_lost = result == platform::PresentResult::Lost ? 1 : 0;
}

void CGraphicsLayer::Clear(bool target, bool, uint32_t colour, float)
{
    // There is no depth buffer: only the picture is cleared.
    if (!m_device || !m_hasBackBuffer || !target)
        return;
    if (!m_device->Clear(colour))
        GameTrace(Source, __LINE__, "[CGraphicsLayer::Clear]: Clear failed");
}

void CGraphicsLayer::MakeViewport()
{
    if (!m_device)
    {
        GameTrace(Source, __LINE__, "[CGraphicsLayer::MakeViewport]: no device");
        return;
    }
    platform::Viewport viewport{m_viewportX, m_viewportY, m_viewportWidth, m_viewportHeight, 0.0f, 1.0f};
    if (!m_device->SetViewport(viewport))
        GameFatal(Source, __LINE__, "viewport setting failed.");
}

void CGraphicsLayer::ComputeGammaRamp(int gamma, uint16_t ramp[256])
{
    // The exponent is (256 - gamma) / 128: 2 at gamma 0, 1 at 128, and close to 0 at 255.
    float exponent = static_cast<float>(256 - gamma) * 0.0078125f;
    float step = 1.0f / 255.5f;
    for (int i = 0; i < 256; ++i)
    {
        // The half steps put entry 255 at a base of 1, so it reaches 65535 at every gamma; entry 0
        // stays just above 0 and gives 128 at gamma 128. The 0.5 added below rounds to the nearest
        // whole number.
        float base = (static_cast<float>(i) + 0.5f) * step;
        float value = 65535.0f * std::pow(base, exponent) + 0.5f;
        ramp[i] = static_cast<uint16_t>(std::clamp(static_cast<int>(value), 0, 65535));
    }
}

void CGraphicsLayer::SetGamma(int gamma)
{
    m_gamma = gamma;
    ComputeGammaRamp(gamma, m_gammaRamp);
    if (m_device)
        m_device->SetGammaRamp(m_gammaRamp);
}

void CGraphicsLayer::StartFade(int direction, float duration, uint32_t colour)
{
    // Starting a fade while another runs replaces it and begins again at elapsed 0.
    m_fadeDirection = direction ? 1 : 0;
    m_fadeDuration = duration;
    m_fadeColour = colour;
    m_fadeElapsed = 0.0f;
    m_fadeActive = 1;
}

void CGraphicsLayer::SetFullScreen(bool on)
{
    if ((m_windowed != 0) == !on)
        return;
    m_windowed = on ? 0 : 1;
    if (on)
        m_presentationInterval = m_vSync ? platform::SwapInterval::One : platform::SwapInterval::Immediate;
    else
        m_presentationInterval = platform::SwapInterval::Default;
    Reset();
}

void CGraphicsLayer::SetVSync(bool on)
{
    if ((m_vSync != 0) == on)
        return;
    m_vSync = on ? 1 : 0;
    // While windowed the interval stays Default; the choice is kept in m_vSync, and SetFullScreen
    // turns it into an interval later.
    if (!m_windowed)
        m_presentationInterval = on ? platform::SwapInterval::One : platform::SwapInterval::Immediate;
    Reset();
}

bool CGraphicsLayer::Reset()
{
    if (!m_device)
        return false;
    // The shared sprite batch must not outlive the device's state; the next
    // draw makes it again.
    CSprite::Release();
    // Stays false after a failed reset, which makes Clear and DrawSystemText do nothing until a
    // later one succeeds.
    m_hasBackBuffer = false;
    uint32_t errorCode = 0;
    if (m_device->Reset(_PresentParameters(), errorCode))
    {
        m_hasBackBuffer = true;
        return true;
    }
    GameTrace(Source, __LINE__, "Reset Graphics Layer Failed %x", errorCode);
    if (m_pWindow)
        m_pWindow->Minimize();
    return false;
}

void CGraphicsLayer::DrawText(int x, int y, const char* text, int alpha)
{
    if (!m_pCurrentFont)
        GameFatal(Source, __LINE__, "Trying to draw a text without setting a font!");
    // The cast keeps the low 8 bits of alpha: 255 stays 255, but 256 becomes 0.
    m_pCurrentFont->DrawTextAlpha(x, y, text, static_cast<uint8_t>(alpha), 1.0f);
}

void CGraphicsLayer::GetTextExtents(const char* text, int& width, int& height)
{
    if (!m_pCurrentFont)
        GameFatal(Source, __LINE__, "Trying to get text extents without setting a font!");
    int32_t measuredWidth = 0;
    int32_t measuredHeight = 0;
    m_pCurrentFont->MeasureText(text, measuredWidth, measuredHeight);
    width = measuredWidth;
    height = measuredHeight;
}

void CGraphicsLayer::DrawSystemText(int x, int y, uint32_t colour, const char* text)
{
    if (!m_device || !m_hasBackBuffer)
        return;
    if (!m_device->DrawSystemText(x, y, colour, text))
        GameTrace(Source, __LINE__, "Could not create Font!");
}

void CGraphicsLayer::ReleaseTextures()
{
    // The sizes are subtracted first, because clearing the list destroys the textures that know
    // them.
    for (std::unique_ptr<platform::Texture>& texture : m_textures)
        if (texture)
            TrackVideoMemory(-texture->ByteSize());
    m_textures.clear();
}

void CGraphicsLayer::Release()
{
    ReleaseTextures();
    m_fadeFrame.Reset();
    CSprite::Release();
    // The flag keeps a second Release, such as the destructor's after an explicit call, from
    // subtracting again. This has to come before the device is dropped, since the size is asked of
    // it.
    if (m_backBufferCounted && m_device)
    {
        TrackVideoMemory(-m_device->BackBufferBytes());
        TrackVideoMemory(-m_device->BackBufferBytes());
        m_backBufferCounted = false;
    }
    m_hasBackBuffer = false;
    m_device.reset();
    GameLogText("[CGraphicsLayer] GraphicsLayer Destroyed!\r\n");
}
