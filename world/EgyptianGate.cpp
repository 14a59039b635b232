/*
 * Defines the sheet and a theme ready before any dynamic initialisation.
 */
#include "world/EgyptianGate.h"

CKVSprite CEgyptianGate::s_sheet;
constinit const GateTheme CEgyptianGate::Theme = {2, "EgyptianGate", 3, "EgyptianGateButton", "EG_GateButton", &s_sheet, 203, 10};
