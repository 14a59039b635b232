#pragma once

#include "engine/graphics/KVSprite.h"

#include <cstdint>

// A collectible lying in the level.  For now only its class-wide pictures:
// the sprite of each of the 23 kinds, which the help pages show too.
class CItem
{
public:
    static constexpr int32_t KindCount = 23;

    // Loads the pictures at native size; does nothing when they are loaded
    // already (the help and a running level share them).
    static void LoadSprites();
    static void ReleaseResources();

    // The sprite of kind k is the k-th.
    static CKVSprite s_itemSprites[KindCount];
    static const char* const SpriteNames[KindCount];

private:
    static bool s_spritesLoaded;
};
