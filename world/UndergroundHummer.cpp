/*
 * Defines the crusher's head sprite and the theme pointing to it.
 */
#include "world/UndergroundHummer.h"

CKVSprite CUndergroundHummer::s_head;
constinit const HummerTheme CUndergroundHummer::Theme = {35, "UndergroundHummer", "Un_Hummer", &s_head};
