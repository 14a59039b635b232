#include "world/SpaceSwinger.h"

CKVSprite CSpaceSwinger::s_sheet;
// The rod's rectangle, then the body's.
constinit const SwingerTheme CSpaceSwinger::Theme = {29, "SpaceSwinger", "Sp_Swinger", &s_sheet, {5, 91, 253, 106}, {2, 1, 255, 80}};
