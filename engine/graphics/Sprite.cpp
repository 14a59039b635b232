/*
 * Creates the shared sprite batch on demand and holds it in one file-level pointer until Release.
 */
#include "engine/graphics/Sprite.h"

#include "engine/app/GameTrace.h"
#include "engine/io/Texture.h"
#include "platform/GraphicsDevice.h"

namespace
{
platform::SpriteBatch* g_pSpriteBatch = nullptr;
}

bool CSprite::Create(int line)
{
    if (g_pSpriteBatch)
        return true;
    platform::GraphicsDevice* device = CTexture::Device();
    std::unique_ptr<platform::SpriteBatch> batch;
    if (device)
        batch = device->CreateSpriteBatch();
    if (!batch)
    {
        GameTrace("KVSprite", line, "Creating Sprite Failed.");
        return false;
    }
    // Ownership passes from the unique_ptr to the raw pointer, so Release has to delete it.
    g_pSpriteBatch = batch.release();
    GameLog("CSprite:: D3DX8Sprite Created!\r\n");
    return true;
}

void CSprite::Release()
{
    delete g_pSpriteBatch;
    // Cleared so that Get returns null and the next Create builds a new batch.
    g_pSpriteBatch = nullptr;
}

platform::SpriteBatch* CSprite::Get()
{
    return g_pSpriteBatch;
}
