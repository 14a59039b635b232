#pragma once

// Stand-in until the front end is built: the calls the application
// manager makes, doing nothing.
class CWorldMapScreen
{
public:
    void Enter() {}
    void Leave() {}
    void StopMusic() {}
    void Update() {}
    void Render();
    void OnKeyDown(int) {}
    void OnKeyUp(int) {}
    void OnMouseMove(int, int) {}
    void OnMouseButtonDown(int) {}
    void OnMouseButtonUp(int) {}

    int m_currentLevelIndex = 0;
};
