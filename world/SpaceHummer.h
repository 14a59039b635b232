#pragma once

#include "engine/graphics/KVSprite.h"
#include "world/Hummer.h"

// The space world's crusher, type id 26, its head "sp_Hummer", 160 px
// of travel.
class CSpaceHummer : public CHummer
{
public:
    CSpaceHummer() : CHummer(Theme) { m_maximum = 160.0f; }

    static void LoadSprites() { LoadThemeSprites(Theme); }
    static void ReleaseResources() { ReleaseThemeResources(Theme); }

    static CKVSprite s_head;
    static const HummerTheme Theme;
};
