#pragma once

// Stand-in until the intro story is built: the calls the application
// manager makes; its first Update moves on to the world map, as the story
// does at its end.
class CIntroScreen
{
public:
    void Enter() {}
    void Leave() {}
    void StopMusic() {}
    void Update();
    void Render();
    void OnKeyDown(int) {}
    void OnKeyUp(int) {}
    void OnMouseMove(int, int) {}
    void OnMouseButtonDown(int) {}
    void OnMouseButtonUp(int) {}
};
