#pragma once

#include <memory>

// What the keyboard, the mouse and the controller share: the device, taken
// and given up with the window's focus and released last.
template <class Device>
class CPolledDevice
{
public:
    CPolledDevice() = default;
    ~CPolledDevice() { Release(); }
    CPolledDevice(const CPolledDevice&) = delete;
    CPolledDevice& operator=(const CPolledDevice&) = delete;

    void Acquire()
    {
        if (m_pDevice)
            m_pDevice->Acquire();
    }
    void Unacquire()
    {
        if (m_pDevice)
            m_pDevice->Unacquire();
    }
    void Release()
    {
        if (!m_pDevice)
            return;
        m_pDevice->Unacquire();
        m_pDevice.reset();
    }

    std::unique_ptr<Device> m_pDevice;

protected:
    // A device that was lost (the focus went elsewhere) is acquired again
    // once per poll; false when it still cannot be read.
    template <class State>
    bool _ReadOrAcquire(State& state)
    {
        if (m_pDevice->Read(state))
            return true;
        return m_pDevice->Acquire() && m_pDevice->Read(state);
    }
};
