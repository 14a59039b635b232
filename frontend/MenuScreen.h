#pragma once

#include "engine/graphics/KVSprite.h"

// Stand-in until the front end is built: the calls the application
// manager makes; it shows the menu's background picture when the sprite
// pack holds it ("SBackTileable", the demo data's), else a black picture.
class CMenuScreen
{
public:
    void Enter();
    void Leave();
    void StopMusic() {}
    void Update() {}
    void Render();
    void OnKeyDown(int) {}
    void OnKeyUp(int) {}
    void OnMouseMove(int, int) {}
    void OnMouseButtonDown(int) {}
    void OnMouseButtonUp(int) {}

    CKVSprite m_background;
};
