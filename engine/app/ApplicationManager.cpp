#include "engine/app/ApplicationManager.h"

#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/app/GameWindow.h"
#include "engine/app/LoadingThread.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/input/InputLayer.h"
#include "engine/sound/SoundLayer.h"
#include "platform/Clock.h"
#include "platform/Letterbox.h"

#include <cmath>
#include <cstdio>

CApplicationManager* g_pApplicationManager = nullptr;

namespace
{
void ShutdownForFatalError()
{
    if (g_pApplicationManager)
        g_pApplicationManager->Shutdown();
}

// Passes shorter than this sleep the rest: many timers of the game count
// whole milliseconds of the frame time and would stall on shorter passes.
constexpr float ShortestPass = 2.0f;
} // namespace

CApplicationManager::CApplicationManager(bool createTextures)
    : m_createTextures(createTextures ? 1 : 0), m_spritePack(createTextures)
{
    g_pApplicationManager = this;
    SetFatalShutdownHook(ShutdownForFatalError);
}

CApplicationManager::~CApplicationManager()
{
    if (g_pApplicationManager == this)
    {
        g_pApplicationManager = nullptr;
        SetFatalShutdownHook(nullptr);
    }
}

void CApplicationManager::InitializeFullScreen()
{
    GameFatal("ApplicationManager", __LINE__, "Calling an obsolete Function: (InitializeFullScreen)");
}

void CApplicationManager::InitializeWindowed(int width, int height, const char* title, int, bool)
{
    m_pWindow = new CGameWindow();
    m_pWindow->Create(title, width, height);
    OnWindowCreated();
    m_pGraphics = new CGraphicsLayer(m_pWindow);
    m_pGraphics->InitWindowed(width, height);
    m_pInput = new CInputLayer();
    m_pInput->Init(this, m_pWindow, false, true, true, true);
    m_pSound = new CSoundLayer();
    m_fullScreen = 0;
}

// The fixed-function lighting of the original device has no use in a game
// drawn entirely from sprites; the game's manager overrides this anyway.
void CApplicationManager::CreateDefaultLights()
{
    GameLogText("Default Lights Created!");
}

void CApplicationManager::Create(int width, int height, int bitsPerPixel, const char* title, bool fullScreen)
{
    InitializeWindowed(width, height, title, bitsPerPixel, fullScreen);
    CreateDefaultLights();
}

void CApplicationManager::StartFrameTimer()
{
    m_lastFrameCounter = platform::PerformanceCounter();
    m_frameCount = 0;
    m_fpsWindowStart = 0; // so the first window's figure comes out 0
}

void CApplicationManager::MeasureFrame(uint64_t frequency)
{
    uint64_t now = platform::PerformanceCounter();
    // Single precision, as everything computed on the main thread once the
    // graphics device exists.
    uint64_t last = m_lastFrameCounter.load();
    float frameTime = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
    frameTime = frameTime * 1000.0f;
    if (frameTime < ShortestPass)
    {
        platform::Sleep(static_cast<uint32_t>(std::ceil(ShortestPass - frameTime)));
        now = platform::PerformanceCounter();
        frameTime = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
        frameTime = frameTime * 1000.0f;
    }
    m_frameTime = frameTime;
    if (frameTime > 0.0f)
    {
        if (frameTime > 100.0f)
            m_frameTime = 10.0;
        if (now - m_fpsWindowStart > frequency)
        {
            float seconds = static_cast<float>(static_cast<double>(now - m_fpsWindowStart) / static_cast<double>(frequency));
            m_framesPerSecond = static_cast<int32_t>(static_cast<float>(m_frameCount) / seconds);
            m_fpsWindowStart = now;
            m_frameCount = 0;
        }
    }
    m_frameCount += 1;
    m_lastFrameCounter = now;
}

void CApplicationManager::Run()
{
    uint64_t frequency = platform::PerformanceFrequency();
    StartFrameTimer();
    for (;;)
    {
        if (!m_pWindow || !m_pWindow->PumpMessages())
            break;
        if (m_quitFlag)
            break;
        if (m_pGraphics && m_pGraphics->m_lost)
            platform::Sleep(100);
        if (m_pWindow->IsForeground() && m_pInput)
            m_pInput->Update();
        // Raises a fatal error recorded by a worker thread or a C callback.
        if (m_pSound)
            m_pSound->Update();
        Frame();
        MeasureFrame(frequency);
    }
}

void CApplicationManager::RestartFrameTimer()
{
    m_lastFrameCounter = platform::PerformanceCounter();
}

void CApplicationManager::OnShutdown() {}
void CApplicationManager::OnGameOver() {}
void CApplicationManager::RequestGameOver() {}
void CApplicationManager::OnFocusChanged(bool) {}
void CApplicationManager::OnWindowCreated() {}
void CApplicationManager::OnGameEvent(int, int, int) {}
void CApplicationManager::OnKeyDown(int) {}
void CApplicationManager::OnKeyUp(int) {}
void CApplicationManager::OnMouseButtonUp(int) {}
void CApplicationManager::OnMouseButtonDown(int) {}
void CApplicationManager::OnJoystickMove(int, int) {}
void CApplicationManager::OnJoystickButtonUp(int) {}
void CApplicationManager::OnJoystickButtonDown(int) {}

void MapCursorToBackBuffer(int clientX, int clientY, int clientWidth, int clientHeight, int backBufferWidth,
                           int backBufferHeight, int32_t& x, int32_t& y)
{
    platform::LetterboxRect picture = platform::ComputeLetterbox(clientWidth, clientHeight, backBufferWidth, backBufferHeight);
    if (clientWidth != 0 && picture.width != 0)
        x = static_cast<int32_t>(int64_t(backBufferWidth) * (clientX - picture.x) / picture.width);
    if (clientHeight != 0 && picture.height != 0)
        y = static_cast<int32_t>(int64_t(backBufferHeight) * (clientY - picture.y) / picture.height);
}

void CApplicationManager::OnMouseMove(int, int)
{
    // The position comes from the system cursor, not from the motion.
    if (!m_pWindow)
        return;
    int clientX = 0;
    int clientY = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    m_pWindow->GetCursorPosition(clientX, clientY);
    m_pWindow->GetClientSize(clientWidth, clientHeight);
    int backBufferWidth = m_pGraphics ? m_pGraphics->m_backBufferWidth : 800;
    int backBufferHeight = m_pGraphics ? m_pGraphics->m_backBufferHeight : 600;
    MapCursorToBackBuffer(clientX, clientY, clientWidth, clientHeight, backBufferWidth, backBufferHeight, m_cursorX,
                          m_cursorY);
}

void CApplicationManager::Frame()
{
    if (!m_pGraphics)
        return;
    m_pGraphics->Clear(true, false, 0, 1.0f);
    if (m_pGraphics->BeginScene())
    {
        char text[32];
        std::snprintf(text, sizeof text, " %2d F/s", m_framesPerSecond);
        m_pGraphics->DrawSystemText(0, 0, 0xff00ff00, text);
        m_pGraphics->EndScene();
    }
    m_pGraphics->Present();
}

void CApplicationManager::SetFullScreen(bool on)
{
    if ((m_fullScreen != 0) == on)
        return;
    if (m_pGraphics)
        m_pGraphics->SetFullScreen(on);
    if (m_pWindow)
        m_pWindow->SetWindowed(on);
    if (m_pInput)
        m_pInput->SetMouseExclusive(on);
    m_fullScreen = on ? 1 : 0;
}

void CApplicationManager::Shutdown()
{
    GameLog("\n-Maximum VideoMemory Usage %d MB (%d Bytes)\n\n", PeakVideoMemory / 1000000, PeakVideoMemory);
    OnShutdown();
    // A fatal error raised by a release below comes back here through the
    // fatal path; the releases must not run a second time inside
    // themselves.
    if (m_shuttingDown)
        return;
    m_shuttingDown = true;
    auto step = [](auto&& release) {
        try
        {
            release();
        }
        catch (const QRNGameException& error)
        {
            // Reported by main once the shutdown is over.
            RecordFatal(error.SourceFile().c_str(), error.Line(), error.Description().c_str());
        }
    };
    // A worker still loading would use the devices released below.  The
    // failing code may hold the device handshake or a lock the worker waits
    // on: the worker's waits give up instead of holding up the join.
    SetShutdownBegun(true);
    step([] { CLoadingThread::Join(); });
    if (m_pSound)
    {
        step([this] { m_pSound->Shutdown(); });
        step([this] { delete m_pSound; });
        m_pSound = nullptr;
    }
    step([this] { delete m_pInput; });
    m_pInput = nullptr;
    step([this] { delete m_pGraphics; });
    m_pGraphics = nullptr;
    if (m_pWindow)
    {
        step([this] {
            m_pWindow->Hide();
            delete m_pWindow;
        });
        m_pWindow = nullptr;
    }
    SetShutdownBegun(false);
    m_shuttingDown = false;
}
