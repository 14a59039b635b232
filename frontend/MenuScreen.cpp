#include "frontend/MenuScreen.h"

#include "engine/graphics/GraphicsLayer.h"

// Until the main menu is built its screen shows a black picture.
void CMenuScreen::Render()
{
    if (!g_pGraphicsLayer)
        return;
    g_pGraphicsLayer->Clear(true, false, 0xff000000, 1.0f);
    if (g_pGraphicsLayer->BeginScene())
        g_pGraphicsLayer->EndScene();
    g_pGraphicsLayer->Present();
}
