#pragma once

#include "engine/graphics/KVSprite.h"
#include "world/Hummer.h"

// The underground world's crusher, type id 35, its head "Un_Hummer", 160 px
// of travel.
class CUndergroundHummer : public CHummer
{
public:
    CUndergroundHummer() : CHummer(Theme) { m_maximum = 160.0f; }

    static void LoadSprites() { LoadThemeSprites(Theme); }
    static void ReleaseResources() { ReleaseThemeResources(Theme); }

    static CKVSprite s_head;
    static const HummerTheme Theme;
};
