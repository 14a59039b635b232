#include "world/UndergroundSwinger.h"

CKVSprite CUndergroundSwinger::s_sheet;
// The rod's rectangle, then the body's.
constinit const SwingerTheme CUndergroundSwinger::Theme = {36, "UndergroundSwinger", "Un_Swinger", &s_sheet, {5, 72, 253, 87}, {4, 1, 253, 64}};
