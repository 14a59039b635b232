// Shows a known picture through the real game window and graphics layer,
// in full screen (with "--windowed", in an 800 x 600 window), until the
// window is closed or five minutes have passed.  The back buffer holds four
// quadrants: red top left, green top right, blue bottom left, white bottom
// right.  The end-to-end letterbox test looks at the screen while it runs.
// Each time the pointer moves the program prints where the application
// manager puts the cursor on the back buffer: "cursor X Y".

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameWindow.h"
#include "engine/graphics/GraphicsLayer.h"
#include "platform/Clock.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    bool fullScreen = !(argc > 1 && std::strcmp(argv[1], "--windowed") == 0);
    CGameWindow window;
    window.Create("Letterbox Picture", 800, 600);
    CGraphicsLayer layer(&window);
    layer.InitWindowed(800, 600);
    if (fullScreen)
    {
        layer.SetFullScreen(true);
        window.SetWindowed(true);
    }
    platform::GraphicsDevice* device = layer.GetDevice();
    std::unique_ptr<platform::Texture> white = device->CreateTexture(1, 1, platform::TextureFormat::A8R8G8B8);
    platform::LockedRect locked;
    if (!white || !white->Lock(locked))
        return 1;
    *static_cast<uint32_t*>(locked.bits) = 0xFFFFFFFFu;
    white->Unlock();
    std::unique_ptr<platform::SpriteBatch> batch = device->CreateSpriteBatch();
    CApplicationManager manager(false);
    manager.m_pWindow = &window;
    manager.m_pGraphics = &layer;
    manager.m_fullScreen = fullScreen ? 1 : 0;
    int32_t lastX = -1;
    int32_t lastY = -1;

    struct Quadrant
    {
        float x, y;
        uint32_t colour;
    };
    const Quadrant quadrants[] = {
        {0, 0, 0xFFFF0000u}, {400, 0, 0xFF00FF00u}, {0, 300, 0xFF0000FFu}, {400, 300, 0xFFFFFFFFu}};
    const platform::Vec2 size{400, 300};
    uint32_t start = platform::TickCount();
    int frames = 0;
    while (platform::TickCount() - start < 300000)
    {
        if (!window.PumpMessages())
            break;
        layer.Clear(true, false, 0xFF000000u, 1.0f);
        if (layer.BeginScene())
        {
            for (const Quadrant& quadrant : quadrants)
            {
                platform::Vec2 at{quadrant.x, quadrant.y};
                batch->Draw(white.get(), nullptr, &size, nullptr, 0.0f, &at, quadrant.colour);
            }
            layer.EndScene();
        }
        layer.Present();
        manager.OnMouseMove(0, 0);
        if (frames >= 10 && (manager.m_cursorX != lastX || manager.m_cursorY != lastY))
        {
            lastX = manager.m_cursorX;
            lastY = manager.m_cursorY;
            std::printf("cursor %d %d\n", lastX, lastY);
            std::fflush(stdout);
        }
        if (++frames == 10)
        {
            std::printf("presenting\n");
            std::fflush(stdout);
        }
        platform::Sleep(15);
    }
    manager.m_pWindow = nullptr;
    manager.m_pGraphics = nullptr;
    batch.reset();
    white.reset();
    return 0;
}
