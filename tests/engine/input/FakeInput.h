#pragma once

// Input devices that hand out whatever state a test sets, fail on demand,
// and write what was asked of them to a shared journal; and a listener that
// records the input events it receives.

#include "engine/app/ApplicationManager.h"
#include "platform/InputDevices.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fake_input
{
using Journal = std::vector<std::string>;

template <class Device, class State>
class FakeDevice : public Device
{
public:
    FakeDevice(const char* name, Journal& journal) : m_name(name), m_journal(journal) {}
    ~FakeDevice() override { m_journal.push_back("release " + m_name); }

    bool SetStateFormat() override { return formatOk; }
    bool SetCooperativeLevel(bool on) override
    {
        m_journal.push_back(std::string(on ? "exclusive " : "shared ") + m_name);
        return cooperativeOk;
    }
    bool Acquire() override
    {
        m_journal.push_back("acquire " + m_name);
        return acquireOk;
    }
    void Unacquire() override { m_journal.push_back("unacquire " + m_name); }
    bool Read(State& out) override
    {
        ++reads;
        if (failingReads > 0)
        {
            --failingReads;
            return false;
        }
        out = state;
        return true;
    }

    State state;
    int failingReads = 0; // the next reads that fail
    bool acquireOk = true;
    bool formatOk = true;
    bool cooperativeOk = true;
    int reads = 0;

protected:
    std::string m_name;
    Journal& m_journal;
};

using FakeKeyboard = FakeDevice<platform::KeyboardDevice, platform::KeyboardState>;
using FakeMouse = FakeDevice<platform::MouseDevice, platform::MouseState>;

class FakeJoystick : public FakeDevice<platform::JoystickDevice, platform::JoystickState>
{
public:
    FakeJoystick(const char* name, Journal& journal) : FakeDevice(name, journal) {}
    bool CountAxes(int& count) override
    {
        count = axes;
        return axesListed;
    }
    bool SetAxisRange(int axis, int32_t minimum, int32_t maximum) override
    {
        m_journal.push_back("range " + std::to_string(axis) + " " + std::to_string(minimum) + " " +
                            std::to_string(maximum));
        return axis != refusingAxis;
    }
    int axes = 2;
    bool axesListed = true;
    int refusingAxis = -1;
};

// Hands out the devices a test made (null: the device cannot be made).
// Joysticks are listed in order; a null entry is a controller that does not
// open.
class FakeSystem : public platform::InputSystem
{
public:
    explicit FakeSystem(Journal& journal) : m_journal(journal) {}
    ~FakeSystem() override { m_journal.push_back("release system"); }

    std::unique_ptr<platform::KeyboardDevice> CreateKeyboard() override { return std::move(keyboard); }
    std::unique_ptr<platform::MouseDevice> CreateMouse() override { return std::move(mouse); }
    bool CountJoysticks(int& count) override
    {
        count = static_cast<int>(joysticks.size());
        return listOk;
    }
    std::unique_ptr<platform::JoystickDevice> CreateJoystick(int index) override
    {
        m_journal.push_back("open joystick " + std::to_string(index));
        return std::move(joysticks.at(index));
    }

    std::unique_ptr<FakeKeyboard> keyboard;
    std::unique_ptr<FakeMouse> mouse;
    std::vector<std::unique_ptr<FakeJoystick>> joysticks;
    bool listOk = true;

private:
    Journal& m_journal;
};

// The application manager as the input layer's listener.
class Recorder : public CApplicationManager
{
public:
    Recorder() : CApplicationManager(false) {}

    void OnKeyDown(int code) override { Add("down " + std::to_string(code)); }
    void OnKeyUp(int code) override { Add("up " + std::to_string(code)); }
    void OnMouseMove(int dx, int dy) override { Add("move " + std::to_string(dx) + " " + std::to_string(dy)); }
    void OnMouseButtonDown(int button) override { Add("press " + std::to_string(button)); }
    void OnMouseButtonUp(int button) override { Add("release " + std::to_string(button)); }
    void OnJoystickMove(int x, int y) override { Add("stick " + std::to_string(x) + " " + std::to_string(y)); }
    void OnJoystickButtonDown(int button) override { Add("fire " + std::to_string(button)); }
    void OnJoystickButtonUp(int button) override { Add("unfire " + std::to_string(button)); }

    // The events since the last call, separated by ", ".
    std::string Take()
    {
        std::string text = std::move(m_events);
        m_events.clear();
        return text;
    }

protected:
    void Add(const std::string& event)
    {
        if (!m_events.empty())
            m_events += ", ";
        m_events += event;
    }

private:
    std::string m_events;
};
} // namespace fake_input
