#pragma once

#include "engine/app/GameState.h"
#include "engine/io/KSVISpritePack.h"

#include <atomic>
#include <cstdint>

class CGameWindow;
class CGraphicsLayer;
class CSoundLayer;
class CInputLayer;

// The root object of the program: owns the window, the three device layers
// and the sprite pack, and runs the main loop with its frame timing.  The
// game derives from it.
class CApplicationManager
{
public:
    explicit CApplicationManager(bool createTextures);

    // The virtual operations, in the order the game's code relies on.
    virtual void InitializeFullScreen();
    virtual void InitializeWindowed(int width, int height, const char* title, int bitsPerPixel, bool fullScreen);
    virtual ~CApplicationManager();
    virtual void CreateDefaultLights();
    virtual void Run();
    virtual void Create(int width, int height, int bitsPerPixel, const char* title, bool fullScreen);
    virtual void OnShutdown();
    virtual void OnGameOver();
    virtual void RequestGameOver();
    virtual void OnFocusChanged(bool lost);
    virtual void OnWindowCreated();
    virtual void OnGameEvent(int event, int a, int b);
    virtual void OnKeyDown(int code);
    virtual void OnKeyUp(int code);
    virtual void OnMouseMove(int dx, int dy);
    virtual void OnMouseButtonUp(int button);
    virtual void OnMouseButtonDown(int button);
    virtual void OnJoystickMove(int x, int y);
    virtual void OnJoystickButtonUp(int button);
    virtual void OnJoystickButtonDown(int button);
    virtual void Frame();

    void SendGameEvent(int event, int a, int b) { OnGameEvent(event, a, b); }
    void SendGameEvent(GameEvent event, int a, int b) { OnGameEvent(static_cast<int>(event), a, b); }
    void SetFullScreen(bool on);
    // The release step of every exit path; safe to call any number of
    // times (the log line and the settings save repeat, the releases don't).
    void Shutdown();
    // A part that held the main thread for a long wait calls this, so the
    // wait does not count as frame time.
    void RestartFrameTimer();

    // One main-loop pass's end: measures the frame time and the frames per
    // second.  Run calls it; tests drive it with a controllable counter.
    void MeasureFrame(uint64_t frequency);
    void StartFrameTimer();

    CGameWindow* m_pWindow = nullptr;
    CGraphicsLayer* m_pGraphics = nullptr;
    CSoundLayer* m_pSound = nullptr;
    CInputLayer* m_pInput = nullptr;
    uint8_t m_fullScreen = 0;
    int32_t m_framesPerSecond = 0;
    double m_frameTime = 0.0; // milliseconds, the length of the last pass
    uint8_t m_quitFlag = 0;
    uint8_t m_createTextures = 0;
    KSVISpritePack m_spritePack;
    // Written by sprite loads on the loading thread too.
    std::atomic<uint64_t> m_lastFrameCounter{0};
    int32_t m_cursorX = 0;
    int32_t m_cursorY = 0;

    // The frames-per-second window of the main loop.
    uint64_t m_fpsWindowStart = 0;
    int32_t m_frameCount = 0;

private:
    bool m_shuttingDown = false;
};

extern CApplicationManager* g_pApplicationManager;

// The cursor in back-buffer pixels from a position in the window: through
// the letterbox the picture is shown in (for a 4:3 window this is the
// plain scale back-buffer size x position / window size).  A window of
// zero width or height leaves that coordinate as it was.
void MapCursorToBackBuffer(int clientX, int clientY, int clientWidth, int clientHeight, int backBufferWidth,
                           int backBufferHeight, int32_t& x, int32_t& y);
