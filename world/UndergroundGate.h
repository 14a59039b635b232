#pragma once

#include "engine/graphics/KVSprite.h"
#include "world/Gate.h"

// The underground world's gate, type id 37, drawn from "Un_GateButton".
class CUndergroundGate : public CGate
{
public:
    CUndergroundGate() : CGate(Theme) {}

    static void LoadSprites() { LoadThemeSprites(Theme); }
    static void ReleaseResources() { ReleaseThemeResources(Theme); }

    static CKVSprite s_sheet;
    static const GateTheme Theme;
};
