/*
 * Defines the gate's sheet and the constant theme pointing to it.
 */
#include "world/UndergroundGate.h"

CKVSprite CUndergroundGate::s_sheet;
constinit const GateTheme CUndergroundGate::Theme = {37, "UndergroundGate", 38, "UndergroundGateButton", "Un_GateButton", &s_sheet, 198, 5};
