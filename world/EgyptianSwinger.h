#pragma once

#include "engine/graphics/KVSprite.h"
#include "world/Swinger.h"

// The egyptian world's swinger, type id 6, drawn from "EG_Swinger".
class CEgyptianSwinger : public CSwinger
{
public:
    CEgyptianSwinger() : CSwinger(Theme) {}

    static void LoadSprites() { LoadThemeSprites(Theme); }
    static void ReleaseResources() { ReleaseThemeResources(Theme); }

    static CKVSprite s_sheet;
    static const SwingerTheme Theme;
};
