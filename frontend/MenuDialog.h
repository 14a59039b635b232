#pragma once

// Stand-in until the dialog framework is built: forwarding to the current
// dialog, of which there is none yet.
class CMenuDialog
{
public:
    static void ResetInputLatches() {}
    static void ForwardKeyDown(int) {}
    static void ForwardKeyUp(int) {}
    static void ForwardMouseMove(int, int) {}
    static void ForwardMouseButtonDown(int) {}
    static void ForwardMouseButtonUp(int) {}
};
