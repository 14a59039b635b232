#pragma once

#include <cstdint>

class CWorldObject;

// A new object of the class of a type id (0-62), already Reset; owned by
// the caller until it is added to a level.  Null for 57 (the effects
// holder, a member of the level), for ids outside 0-62, and, with a trace,
// for a class not registered in the table.
CWorldObject* CreateWorldObject(int32_t typeId);

// The class name of a type id of the table ("CEgyptianScanner"), or null
// outside 0-62.
const char* WorldObjectClassName(int32_t typeId);
