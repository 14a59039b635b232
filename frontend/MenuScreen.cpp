#include "frontend/MenuScreen.h"

#include "engine/app/ApplicationManager.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameString.h"

namespace
{
constexpr const char* BackgroundName = "SBackTileable";
}

void CMenuScreen::Enter()
{
    // A pack without the picture (the small test packs) is no error here.
    if (g_pApplicationManager && g_pApplicationManager->m_spritePack.Find(CGameString(BackgroundName)) >= 0)
        m_background.Load(BackgroundName);
}

void CMenuScreen::Leave()
{
    m_background.Release();
}

// Until the main menu is built its screen shows the background picture
// where the menu puts its middle copy, on black.
void CMenuScreen::Render()
{
    if (!g_pGraphicsLayer)
        return;
    g_pGraphicsLayer->Clear(true, false, 0xff000000, 1.0f);
    if (g_pGraphicsLayer->BeginScene())
    {
        if (m_background.m_pFirstFrame)
            m_background.m_pFirstFrame->Draw(16, -84);
        g_pGraphicsLayer->EndScene();
    }
    g_pGraphicsLayer->Present();
}
