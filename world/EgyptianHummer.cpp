/*
 * Defines the crusher's head sprite and the constant theme pointing at it.
 */
#include "world/EgyptianHummer.h"

CKVSprite CEgyptianHummer::s_head;
constinit const HummerTheme CEgyptianHummer::Theme = {4, "EgyptianHummer", "Eg_Hummer", &s_head};
