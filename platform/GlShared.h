#pragma once

#include <atomic>
#include <thread>

namespace platform
{
class GlDevice;

// What a texture needs to know about its device: whether the device (and
// its context) still exists, and which thread draws.  The device clears
// `alive` before it destroys the context, so textures released later (the
// game's static sprites, after shutdown) only drop their handles.
struct GlShared
{
    std::atomic<bool> alive{true};
    std::thread::id drawingThread;
    GlDevice* device = nullptr;
};
} // namespace platform
