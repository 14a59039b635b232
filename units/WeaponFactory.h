#pragma once

#include <cstdint>

class CWeapon;

// A new weapon of a kind 1-22, not yet attached; owned by the caller.  Null
// for any other kind.
CWeapon* CreateWeapon(int32_t kind);
