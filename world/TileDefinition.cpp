/*
 * Reads and writes one tile kind as a fixed-size record, and looks up its sprite in the pack by
 * the stored name.
 */
#include "world/TileDefinition.h"

#include "engine/io/GameFile.h"
#include "engine/io/KSVISpritePack.h"

#include <cstring>
#include <string>

bool TileDefinition::Read(CGameFile& file, KSVISpritePack& pack)
{
    if (!file.Read(m_spriteName, NameSize) || !file.Read(&m_reserved, 4) || !file.Read(m_mask, MaskSize))
        return false;
    auto sprite = std::make_unique<CKVSprite>();
    if (!pack.LoadSprite(sprite.get(), SpriteName(), -1, -1))
        return false;
    // The member takes the sprite once the pack has delivered it, so a failed lookup leaves the
    // earlier one.
    m_pSprite = std::move(sprite);
    m_animator.SetSprite(m_pSprite.get());
    return true;
}

bool TileDefinition::Write(CGameFile& file) const
{
    return file.Write(m_spriteName, NameSize) && file.Write(&m_reserved, 4) && file.Write(m_mask, MaskSize);
}

CGameString TileDefinition::SpriteName() const
{
    return CGameString(std::string(m_spriteName, strnlen(m_spriteName, NameSize)).c_str());
}

bool TileDefinition::HasSolidPart() const
{
    for (uint8_t byte : m_mask)
        if (byte != 0)
            return true;
    return false;
}
