/*
 * Defines the space gate's sheet and the constant theme pointing at it.
 */
#include "world/SpaceGate.h"

CKVSprite CSpaceGate::s_sheet;
constinit const GateTheme CSpaceGate::Theme = {27, "SpaceGate", 28, "SpaceGateButton", "Sp_GateButton", &s_sheet, 203, 10};
