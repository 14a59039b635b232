#pragma once

#include <cstdint>

class CGameWindow;

// Stand-in until the graphics layer is built: the calls the application
// manager makes.
class CGraphicsLayer
{
public:
    explicit CGraphicsLayer(CGameWindow* window);
    ~CGraphicsLayer();

    void InitWindowed(int width, int height);
    bool BeginScene();
    void EndScene();
    void Present();
    void Clear(bool target, bool depth, uint32_t colour, float depthValue);
    void SetGamma(int gamma);
    void SetVSync(bool on);
    void SetFullScreen(bool on);
    void ReleaseTextures();
    void DrawSystemText(int x, int y, uint32_t colour, const char* text);

    int m_backBufferWidth = 800;
    int m_backBufferHeight = 600;
    int m_textureBitDepth = 32;
    unsigned char m_lost = 0;
};

extern CGraphicsLayer* g_pGraphicsLayer;
extern int32_t TrackedVideoMemory;
extern int32_t PeakVideoMemory;
