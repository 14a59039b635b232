/*
 * Sets up and takes down what screens need around their dialogs: font, music, cursor and a black
 * background. The graphics layer holds only a pointer to the font, so the font has to live until
 * ReleaseScreenFont.
 */
#include "frontend/ScreenParts.h"

#include "engine/app/ApplicationManager.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/sound/KSVAudioStream.h"
#include "frontend/MenuDialog.h"

void UseScreenFont(CBitmapFont& font)
{
    font.Init();
    if (g_pGraphicsLayer)
        g_pGraphicsLayer->m_pCurrentFont = &font;
}

void ReleaseScreenFont(CBitmapFont& font)
{
    // The pointer goes before the picture, so nothing draws with a font whose picture is gone. It
    // is cleared whichever font is current.
    if (g_pGraphicsLayer)
        g_pGraphicsLayer->m_pCurrentFont = nullptr;
    if (CKVSprite* sprite = font.GetSprite())
        sprite->Release();
}

void PlayMenuMusic(CKSVAudioStream& music)
{
    music.Load("Crestwing Menu.ogg", true);
    music.SetRepeat(true);
    music.Play();
}

void StopScreenMusic(CKSVAudioStream& music)
{
    music.Stop();
    music.Release();
}

void DrawMenuCursor(CKVSprite& cursor)
{
    if (g_pApplicationManager && g_pApplicationManager->m_fullScreen && cursor.m_pFirstFrame)
        cursor.m_pFirstFrame->DrawTinted(CMenuDialog::s_cursorX, CMenuDialog::s_cursorY, 0xFFFFFFFFu);
}

CGraphicsLayer* BeginBlackScene()
{
    CGraphicsLayer* graphics = g_pGraphicsLayer;
    if (!graphics)
        return nullptr;
    graphics->Clear(true, false, 0xFF000000u, 1.0f);
    // The clearing stands even when this fails; a non-null result means a scene is open.
    return graphics->BeginScene() ? graphics : nullptr;
}
