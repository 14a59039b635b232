#pragma once

#include "world/UndergroundGate.h"
#include "world/GateButton.h"

// The underground world's gate button, type id 38, on its gate's sheet.
class CUndergroundGateButton : public CGateButton
{
public:
    CUndergroundGateButton() : CGateButton(CUndergroundGate::Theme) {}
};
