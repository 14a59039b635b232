#pragma once

#include "platform/GraphicsDevice.h"

#include <cstdint>

class CKSVAudioBuffer;
class CKSVAudioSource;
class CKVSprite;
class CLevel;
class CSpriteAnimator;
class CSpriteFrame;

// Pieces the explosions, the debris and the splinter effect share.

// The screen point of a world position: (x - camera x, y - camera y)
// truncated.  False without a level, or for a position no screen pixel can
// hold.
bool EffectScreenPoint(const CLevel* level, float x, float y, int32_t& screenX, int32_t& screenY);

// Sets the device's blend factors (nothing without a device).
void SetEffectBlend(platform::BlendFactor source, platform::BlendFactor destination);
// Back to source-alpha / inverse-source-alpha, the state every other draw
// expects.
void RestoreEffectBlend();

// The explosion textures are made smaller at lower graphics detail and
// drawn back enlarged, so every detail covers the same screen area.
void LoadAtDetailSize(CKVSprite& sprite, const char* name);
float DetailScale();

// A new positional voice on the buffer in place of the old one, at
// (x, y, 0), its pitch drawn at random within 0.75-1.25 whether or not a
// sound device exists; heard up to 900 units when farReaching, else to the
// sound layer's default; played when asked.
void StartExplosionSound(CKSVAudioSource*& sound, CKSVAudioBuffer& buffer, float x, float y, bool farReaching,
                         bool play);

// A start delay: the animation counts as finished and a sound already
// started is stopped until the delay has run out.
void DelayExplosion(int32_t& startDelay, int32_t ms, CSpriteAnimator& animator, CKSVAudioSource* sound);
// One update of a running delay.  True while the delay ran this update: the
// update ends there, also in the update the delay runs out, which rebinds
// the animator to its first frame and plays the sound once.
bool RunStartDelay(int32_t& startDelay, CSpriteAnimator& animator, CKSVAudioSource* sound);
// The frame an explosion shows and where: null while a delay runs, before
// the animator has a frame (a pack may hold a sprite without frames) and
// off the screen's range.
CSpriteFrame* VisibleExplosionFrame(const CLevel* level, float x, float y, int32_t startDelay,
                                    const CSpriteAnimator& animator, int32_t& screenX, int32_t& screenY);
