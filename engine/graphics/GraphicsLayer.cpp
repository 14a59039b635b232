#include "engine/graphics/GraphicsLayer.h"

CGraphicsLayer* g_pGraphicsLayer = nullptr;
int32_t TrackedVideoMemory = 0;
int32_t PeakVideoMemory = 0;

CGraphicsLayer::CGraphicsLayer(CGameWindow*)
{
    g_pGraphicsLayer = this;
    TrackedVideoMemory = 0;
    PeakVideoMemory = 0;
}

CGraphicsLayer::~CGraphicsLayer()
{
    g_pGraphicsLayer = nullptr;
}

void CGraphicsLayer::InitWindowed(int width, int height)
{
    m_backBufferWidth = width;
    m_backBufferHeight = height;
}

bool CGraphicsLayer::BeginScene() { return true; }
void CGraphicsLayer::EndScene() {}
void CGraphicsLayer::Present() {}
void CGraphicsLayer::Clear(bool, bool, uint32_t, float) {}
void CGraphicsLayer::SetGamma(int) {}
void CGraphicsLayer::SetVSync(bool) {}
void CGraphicsLayer::SetFullScreen(bool) {}
void CGraphicsLayer::ReleaseTextures() {}
void CGraphicsLayer::DrawSystemText(int, int, uint32_t, const char*) {}
