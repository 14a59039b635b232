#pragma once

#include "frontend/StandInDialog.h"

// Stands in for the settings and controls dialog: the frame, the title and "Ok".
class CSettingsMenu : public CStandInDialog
{
public:
    CSettingsMenu() : CStandInDialog("Settings", 200, 72, 440, 516, 229, 423) {}
};
