#pragma once

#include "engine/graphics/KVSprite.h"
#include "engine/graphics/SpriteAnimator.h"

#include <cstdint>
#include <memory>

class CGameFile;
class KSVISpritePack;

// One kind of map tile: an animated sprite and the solidity of its 64 x 64
// pixels.  The mask holds 32 x 32 cells of 2 x 2 pixels column by column:
// the byte of tile pixel (x, y) is m_mask[(x / 2) * 32 + y / 2]; nonzero is
// solid.  1283 bytes in a level file: name, reserved, mask.
struct TileDefinition
{
    static constexpr int32_t NameSize = 255;
    static constexpr int32_t MaskSize = 1024;
    static constexpr int32_t StoredSize = NameSize + 4 + MaskSize;

    // The stored fields, then the sprite of the name at its native size
    // from the pack.  False when a field can't be read or the pack has no
    // such sprite.
    bool Read(CGameFile& file, KSVISpritePack& pack);
    // The stored fields as they were read.
    bool Write(CGameFile& file) const;

    // The name as the pack is asked for it: up to its first zero, and never
    // past its 255 bytes.
    CGameString SpriteName() const;
    bool HasSolidPart() const;
    bool IsAnimated() const { return m_pSprite && m_pSprite->m_frameCount > 1; }

    CSpriteAnimator m_animator;
    // Kept byte for byte: saving writes back what was read, terminated or
    // not.
    char m_spriteName[NameSize] = {};
    int32_t m_reserved = 0;
    std::unique_ptr<CKVSprite> m_pSprite;
    uint8_t m_mask[MaskSize] = {};
};
