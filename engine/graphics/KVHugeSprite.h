#pragma once

#include "engine/io/GameString.h"

#include <cstdint>

class CGameFile;
class CSpriteFrame;

// A one-frame picture too large for one texture (the backgrounds of screens
// and levels), cut into tiles drawn side by side.  Tiles are chained row by
// row, each row from left to right; each tile's anchor is its top-left
// position in the whole picture.
class CKVHugeSprite
{
public:
    CKVHugeSprite() = default;
    ~CKVHugeSprite();
    CKVHugeSprite(const CKVHugeSprite&) = delete;
    CKVHugeSprite& operator=(const CKVHugeSprite&) = delete;

    // From the application manager's sprite pack, cut into tiles of the
    // given size (the game uses 128 x 128).  A name the pack doesn't hold,
    // or a record it can't read whole, is fatal.
    bool Load(const char* name, int32_t tileWidth, int32_t tileHeight);
    // The sprite record at the file's position; a record of more than one
    // frame is fatal.  False when it can't be read whole.
    bool Read(CGameFile& file);
    void Draw(int32_t x, int32_t y);
    void DrawTinted(int32_t x, int32_t y, uint32_t colour);
    void Release();

    CGameString m_secondText; // read and kept, not used
    CGameString m_name;
    CSpriteFrame* m_pFirstTile = nullptr; // owns the chain
    int32_t m_rows = 0;
    int32_t m_columns = 0;
    int32_t m_tileWidth = 0;
    int32_t m_tileHeight = 0;
};
