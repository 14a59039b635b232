#include "world/EgyptianSwinger.h"

CKVSprite CEgyptianSwinger::s_sheet;
// The rod's rectangle, then the body's.
constinit const SwingerTheme CEgyptianSwinger::Theme = {6, "EgyptianSwinger", "EG_Swinger", &s_sheet, {5, 72, 253, 87}, {4, 1, 253, 64}};
