#pragma once

#include "engine/graphics/KVSprite.h"
#include "world/Hummer.h"

// The egyptian world's crusher, type id 4, its head "Eg_Hummer", 160 px
// of travel.
class CEgyptianHummer : public CHummer
{
public:
    CEgyptianHummer() : CHummer(Theme) { m_maximum = 160.0f; }

    static void LoadSprites() { LoadThemeSprites(Theme); }
    static void ReleaseResources() { ReleaseThemeResources(Theme); }

    static CKVSprite s_head;
    static const HummerTheme Theme;
};
