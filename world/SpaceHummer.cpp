/*
 * Defines the space crusher's head sprite and the theme pointing at it.
 */
#include "world/SpaceHummer.h"

CKVSprite CSpaceHummer::s_head;
constinit const HummerTheme CSpaceHummer::Theme = {26, "SpaceHummer", "sp_Hummer", &s_head};
