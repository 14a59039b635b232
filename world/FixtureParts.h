#pragma once

#include "platform/GraphicsDevice.h"

#include <cstdint>
#include <initializer_list>

class CGameFile;
class CKSVAudioBuffer;
class CKSVAudioSource;
class CKVSprite;
class CLevel;
class CPlayerShip;
class CWorldObject;

// Pieces the level's fixtures share: the hatch and the hole, gates and
// their buttons, swingers and crushers.

// The level's player ship, null without one.
CPlayerShip* LevelShip(const CLevel* level);
// Whether the object is the player's ship.
bool IsShip(CWorldObject* obj);

// (trunc(x) - camera x, trunc(y) - camera y); false without a level, or for
// a position no screen pixel can hold.
bool FixtureScreenPoint(const CLevel* level, float x, float y, int32_t& screenX, int32_t& screenY);

// A new voice on the buffer in place of the old one, at (x, y, 0).
void NewFixtureSource(CKSVAudioSource*& source, CKSVAudioBuffer& buffer, float x, float y);
// Moved to (x, y, 0) and played; nothing for a null source.
void PlayFixtureSound(CKSVAudioSource* source, float x, float y);

// Loaded at native size unless it is loaded already.
void LoadFixtureSprite(CKVSprite& sprite, const char* name);

// The device's blend factors; RestoreFixtureBlend goes back to source-alpha
// / inverse-source-alpha, the state every other draw expects.
void SetFixtureBlend(platform::BlendFactor source, platform::BlendFactor destination);
void RestoreFixtureBlend();

// Whether every value is finite; a record holding any other float would
// leave a fixture at infinity or NaN.
bool AllFinite(std::initializer_list<float> values);
// The root record's position and angle are finite.
bool RootIsFinite(const CWorldObject& obj);

// One int32 timer step: trunc(timer - frame ms).
int32_t CountDown(int32_t timer, float ms);
