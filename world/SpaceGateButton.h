#pragma once

#include "world/SpaceGate.h"
#include "world/GateButton.h"

// The space world's gate button, type id 28, on its gate's sheet.
class CSpaceGateButton : public CGateButton
{
public:
    CSpaceGateButton() : CGateButton(CSpaceGate::Theme) {}
};
