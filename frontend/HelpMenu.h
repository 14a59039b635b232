#pragma once

#include "frontend/StandInDialog.h"

// Stands in for the nine help pages: the frame, the title and "Ok".
class CHelpMenu : public CStandInDialog
{
public:
    CHelpMenu() : CStandInDialog("Help", 50, 50, 700, 550, 500, 490) {}
};
