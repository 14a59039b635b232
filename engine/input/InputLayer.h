#pragma once

class CApplicationManager;
class CGameWindow;

// Stand-in until the input layer is built: the calls the application
// manager and the window make.
class CInputLayer
{
public:
    CInputLayer();
    ~CInputLayer();

    void Init(CApplicationManager* listener, CGameWindow* window, bool exclusive, bool keyboard, bool mouse,
              bool joystick);
    void Update();
    void AcquireAll();
    void UnacquireAll();
    void SetMouseExclusive(bool on);
};

extern CInputLayer* g_pInputLayer;
