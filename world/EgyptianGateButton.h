#pragma once

#include "world/EgyptianGate.h"
#include "world/GateButton.h"

// The egyptian world's gate button, type id 3, on its gate's sheet.
class CEgyptianGateButton : public CGateButton
{
public:
    CEgyptianGateButton() : CGateButton(CEgyptianGate::Theme) {}
};
