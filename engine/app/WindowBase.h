#pragma once

// The base of the game's window: one message pump that, here, has nothing
// to pump.
class CWindowBase
{
public:
    virtual ~CWindowBase() = default;
    virtual bool PumpMessages() { return true; }
};
