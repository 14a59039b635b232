#pragma once

#include "engine/graphics/KVSprite.h"
#include "world/Gate.h"

// The egyptian world's gate, type id 2, drawn from "EG_GateButton".
class CEgyptianGate : public CGate
{
public:
    CEgyptianGate() : CGate(Theme) {}

    static void LoadSprites() { LoadThemeSprites(Theme); }
    static void ReleaseResources() { ReleaseThemeResources(Theme); }

    static CKVSprite s_sheet;
    static const GateTheme Theme;
};
