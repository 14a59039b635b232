#pragma once

// The names the controls dialog shows for the keys, and the characters text
// entry and the cheat words take from them, by DirectInput scan code.  Codes
// come from settings files too, so any int is accepted: one outside
// 0 .. 255 has no name and no character.

// The key's name, at most 11 characters; "" for a key without one (never
// null).
const char* GetKeyName(int code);

// The key's character on a US keyboard, 0 for none.  Flags bit 0 set means
// Shift is not held: a letter then comes out in lower case, any other key
// as printed on its lower half; clear gives the capital letter and the
// key's shifted character where it has one.
char KeyToChar(int code, int flags);
