#pragma once

#include "engine/graphics/KVSprite.h"
#include "world/Swinger.h"

// The underground world's swinger, type id 36, drawn from "Un_Swinger".
class CUndergroundSwinger : public CSwinger
{
public:
    CUndergroundSwinger() : CSwinger(Theme) {}

    static void LoadSprites() { LoadThemeSprites(Theme); }
    static void ReleaseResources() { ReleaseThemeResources(Theme); }

    static CKVSprite s_sheet;
    static const SwingerTheme Theme;
};
