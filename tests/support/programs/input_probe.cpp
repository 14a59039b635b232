// The game's window and input layer on their own, for the end-to-end test
// of the input: prints the input events of every poll that raised any, on
// one line, in the order they came ("down 30, move 0 0 wheel 120, press 0").
// Pressing F2 makes the mouse exclusive.  Ends when the window is closed,
// or after five minutes (a test on a busy machine takes its time).
//   input_probe
#include "engine/app/GameWindow.h"
#include "engine/input/InputLayer.h"
#include "platform/Clock.h"
#include "tests/engine/input/FakeInput.h"

#include <cstdio>
#include <string>

namespace
{
class Probe : public fake_input::Recorder
{
public:
    void OnFocusChanged(bool lost) override
    {
        std::printf("focus %s\n", lost ? "lost" : "gained");
        std::fflush(stdout);
    }
    void OnKeyDown(int code) override
    {
        Recorder::OnKeyDown(code);
        if (code == 60 && m_pInput && !m_exclusive)
        {
            m_exclusive = true;
            m_pInput->SetMouseExclusive(true);
            Add("exclusive");
        }
    }
    // The wheel turn goes with the move it came in.
    void OnMouseMove(int dx, int dy) override
    {
        int wheel = m_pInput ? m_pInput->m_mouse.m_lastWheel : 0;
        Add("move " + std::to_string(dx) + " " + std::to_string(dy) + " wheel " + std::to_string(wheel));
    }

private:
    bool m_exclusive = false;
};
} // namespace

int main()
{
    Probe probe;
    CGameWindow window;
    window.Create("Input Probe", 800, 600);
    CInputLayer input;
    input.Init(&probe, &window, false, true, true, true);
    probe.m_pWindow = &window;
    probe.m_pInput = &input;
    std::printf("ready\n");
    std::fflush(stdout);

    uint32_t start = platform::TickCount();
    while (window.PumpMessages() && platform::TickCount() - start < 300000)
    {
        if (window.IsForeground())
            input.Update();
        std::string events = probe.Take();
        if (!events.empty())
        {
            std::printf("%s\n", events.c_str());
            std::fflush(stdout);
        }
        // About a game frame between polls.
        platform::Sleep(30);
    }
    probe.m_pInput = nullptr;
    probe.m_pWindow = nullptr;
    return 0;
}
