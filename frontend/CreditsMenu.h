#pragma once

#include "frontend/StandInDialog.h"

// Stands in for the credits box: the frame, the title and "Ok".
class CCreditsMenu : public CStandInDialog
{
public:
    CCreditsMenu() : CStandInDialog("Credits", 200, 160, 460, 388, 265, 323) {}
};
