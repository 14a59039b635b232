#pragma once

#include <initializer_list>

class CKSVAudioBuffer;
class CKVSprite;

// The class-wide sprites and sounds of every weapon class, loaded for every
// level whatever its world: the end of the level's class-resource passes.
// Each class keeps its own handles, also for a name another class loads.
void LoadWeaponSprites();
void LoadWeaponSounds();
void ReleaseWeaponResources();

// What each weapon class's own loaders do: a class's sprites are loaded in
// the order given unless the first of them is loaded already, its sound
// unless it is loaded already (nothing is without a sound device).
struct NamedSprite
{
    CKVSprite* sprite;
    const char* name;
};
void LoadSpriteSet(std::initializer_list<NamedSprite> sprites);
void LoadSoundOnce(CKSVAudioBuffer& sound, const char* name);
void ReleaseSpriteSet(std::initializer_list<CKVSprite*> sprites);
