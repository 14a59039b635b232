#include "world/GameManager.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameSettings.h"
#include "engine/app/GameTrace.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/io/GameFile.h"

namespace
{
constexpr const char* Source = "GameManager";
}

CGameManager::CGameManager()
{
    m_level.m_pSettings = &m_playerSettings;
}

bool CGameManager::LoadLevel(const char* fileName)
{
    CGameFile file;
    if (!file.Open(fileName, "rb"))
        GameFatal(Source, 56, "Game was unable to load level!");
    if (!m_level.Load(file, g_pApplicationManager->m_spritePack))
        GameFatal(Source, 58, "Game was unable to load level!");
    file.Close();
    m_level.LoadObjectSprites();
    m_level.LoadObjectSounds();
    return true;
}

void CGameManager::StartLevel()
{
    m_level.Start();
    m_level.CenterCursor();
    if (g_pApplicationManager)
        g_pApplicationManager->RestartFrameTimer();
}

void CGameManager::Update()
{
    m_level.Update();
}

void CGameManager::Render()
{
    if (!g_pGraphicsLayer)
        return;
    // The picture covers the whole screen only when it was loaded.
    const bool picture = m_level.m_tileMap.m_bigPicture.m_pFirstTile || m_level.m_tileMap.m_picture.m_pFirstFrame;
    if (!BackgroundOn || !picture)
        g_pGraphicsLayer->Clear(true, false, m_level.m_clearColour, 1.0f);
    if (!g_pGraphicsLayer->BeginScene())
        return;
    m_level.Render();
    g_pGraphicsLayer->EndScene();
    g_pGraphicsLayer->Present();
}

void CGameManager::Shutdown()
{
    m_level.Clear();
}
