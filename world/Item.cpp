#include "world/Item.h"

CKVSprite CItem::s_itemSprites[CItem::KindCount];
bool CItem::s_spritesLoaded = false;

const char* const CItem::SpriteNames[CItem::KindCount] = {
    "ItemPrimGun", "ItemPlasma", "ItemLaserTurret", "ItemLaserCannon",
    "ItemProtonCannon", "ItemSonicPulser", "ItemGuidedLaserCannon", "ItemRocket",
    "ItemHeatSeekingRocket", "ItemHeatSeekingNukes", "ItemLaserGuidedMissile", "ItemElectricLightning",
    "ItemFireBalls", "ItemNukeBomb", "ItemLightningBall", "ItemArmagedon",
    "ItemMinesPack", "ItemMissilesPack", "ItemPowerUp", "ItemUnBreakShield",
    "ItemShieldPlus", "ItemOneUp", "ItemScoreUp",
};

void CItem::LoadSprites()
{
    if (s_spritesLoaded)
        return;
    for (int32_t kind = 0; kind < KindCount; ++kind)
        s_itemSprites[kind].Load(SpriteNames[kind]);
    s_spritesLoaded = true;
}

void CItem::ReleaseResources()
{
    for (CKVSprite& sprite : s_itemSprites)
        sprite.Release();
    s_spritesLoaded = false;
}
