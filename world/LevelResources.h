#pragma once

#include <cstdint>
#include <vector>

// The class-wide sprites and sounds of the world-object classes: each
// class's sprite loader, sound loader and release (null where a class has
// none), by the theme whose levels need them.  Each loader does nothing
// when its resources are loaded already.
struct ClassResources
{
    const char* className;
    void (*loadSprites)();
    void (*loadSounds)();
    void (*release)();
};

// The theme group of the classes every level needs.
constexpr int32_t AllThemes = -1;
// The weapons', which every level loads after all the others.
constexpr int32_t AllWeapons = -2;

// AllThemes, AllWeapons, or theme 0 Egyptian, 1 Space, 2 Underground; empty
// for any other theme.
const std::vector<ClassResources>& ClassResourcesOf(int32_t themeGroup);
