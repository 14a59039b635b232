#pragma once

#include "engine/graphics/KVSprite.h"
#include "world/Swinger.h"

// The space world's swinger, type id 29, drawn from "Sp_Swinger".
class CSpaceSwinger : public CSwinger
{
public:
    CSpaceSwinger() : CSwinger(Theme) {}

    static void LoadSprites() { LoadThemeSprites(Theme); }
    static void ReleaseResources() { ReleaseThemeResources(Theme); }

    static CKVSprite s_sheet;
    static const SwingerTheme Theme;
};
