/*
 * Cuts one decoded picture into a grid of tile surfaces and draws them back as one image. Read
 * takes the tile size from the fields that Load sets, decodes the whole picture into a temporary
 * frame, copies each rectangle of it into a tile and links the tiles into a chain. Drawing gives
 * every tile the same x and y, because the tile's anchor already holds its place in the picture.
 */
#include "engine/graphics/KVHugeSprite.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameTrace.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameFile.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* Source = "KVSprite";
}

CKVHugeSprite::~CKVHugeSprite()
{
    Release();
}

bool CKVHugeSprite::Load(const char* name, int32_t tileWidth, int32_t tileHeight)
{
    // Read refuses a tile size of zero or less and divides by it, so both values are stored before
    // the pack is asked for the record.
    m_tileWidth = tileWidth;
    m_tileHeight = tileHeight;
    SpritePackLoad result = g_pApplicationManager
                                ? g_pApplicationManager->m_spritePack.LoadHugeSpriteNamed(this, CGameString(name))
                                : SpritePackLoad::NotFound;
    EndSpriteLoad(result, "CKVHugeSprite", 512, name);
    return true;
}

bool CKVHugeSprite::Read(CGameFile& file)
{
    // Release comes before the name is read: it frees the old tiles, and its log line still needs
    // the old name.
    Release();
    int32_t frameRate = 0;
    int32_t frameCount = 0;
    uint8_t loop = 0;
    if (!m_name.Read(file) || !m_secondText.Read(file) || !file.Read(&frameRate, 4) || !file.Read(&frameCount, 4) ||
        !file.Read(&loop, 1))
        return false;
    if (frameCount != 1)
        GameFatal(Source, 533, "CKVHugeSprite::Read Trying to load a HugeSprite with more than 1 frame!");
    if (m_tileWidth <= 0 || m_tileHeight <= 0)
        return false;

    CSpriteFrame source;
    if (!source.Read(file, false, false, -1, -1))
        return false;
    const int32_t width = source.m_header.width;
    const int32_t height = source.m_header.height;
    // Rounding up keeps the partial tiles at the right and bottom edges. An 800 x 600 picture in
    // 128 x 128 tiles gives 6.25 and 4.69, so 7 columns and 5 rows; the last column is 32 pixels
    // wide and the last row 88 high.
    m_columns = static_cast<int32_t>(std::ceil(static_cast<float>(width) / static_cast<float>(m_tileWidth)));
    m_rows = static_cast<int32_t>(std::ceil(static_cast<float>(height) / static_cast<float>(m_tileHeight)));

    uint8_t* pixels = source.GetPixels();
    CSpriteFrame* last = nullptr;
    for (int32_t r = 0; r < m_rows; ++r)
    {
        for (int32_t c = 0; c < m_columns; ++c)
        {
            const platform::Rect rectangle{c * m_tileWidth, r * m_tileHeight,
                                           std::min((c + 1) * m_tileWidth, width),
                                           std::min((r + 1) * m_tileHeight, height)};
            CSpriteFrame* tile = new CSpriteFrame();
            tile->CreateTileSurface(source, rectangle, pixels);
            tile->m_anchorX = rectangle.left;
            tile->m_anchorY = rectangle.top;
            if (last)
                last->m_pNext = tile;
            else
                m_pFirstTile = tile;
            last = tile;
        }
    }
    // All tiles are cut from this one buffer, so it is given back only after the last of them.
    source.FreePixels(pixels);
    return true;
}

void CKVHugeSprite::Draw(int32_t x, int32_t y)
{
    DrawTinted(x, y, 0xFFFFFFFFu);
}

void CKVHugeSprite::DrawTinted(int32_t x, int32_t y, uint32_t colour)
{
    CSpriteFrame* tile = m_pFirstTile;
    for (int32_t i = 0; tile && i < m_rows * m_columns; ++i, tile = tile->m_pNext)
        tile->DrawAnchored(x, y, colour);
}

void CKVHugeSprite::Release()
{
    // An empty chain returns before the log line, so the destructor writes nothing after an
    // explicit Release.
    if (!m_pFirstTile)
        return;
    m_pFirstTile->FreeChain();
    m_pFirstTile = nullptr;
    GameLog("CKVHugeSprite:: Released KVHugeSprite '%s'. Tracked VideoMemory %d MB (%d Bytes)\n",
            m_name.CStr() ? m_name.CStr() : "", TrackedVideoMemory / 1000000, TrackedVideoMemory);
}
