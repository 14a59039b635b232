#pragma once

#include <cstdint>

class CWeapon;

// A new weapon of a kind 1-22 (WeaponKind), ready and not yet attached;
// owned by the caller, who must Attach it.  Null for any other kind or when
// it can't be allocated.
CWeapon* CreateWeapon(int32_t kind);
