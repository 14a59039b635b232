#pragma once

#include "engine/graphics/KVSprite.h"
#include "world/Gate.h"

// The space world's gate, type id 27, drawn from "Sp_GateButton".
class CSpaceGate : public CGate
{
public:
    CSpaceGate() : CGate(Theme) {}

    static void LoadSprites() { LoadThemeSprites(Theme); }
    static void ReleaseResources() { ReleaseThemeResources(Theme); }

    static CKVSprite s_sheet;
    static const GateTheme Theme;
};
