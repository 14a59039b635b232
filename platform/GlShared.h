#pragma once

#include "platform/TextureAtlas.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace platform
{
class GlDevice;

// What a texture needs to know about its device: whether the device (and
// its context) still exists, which thread draws, and the pages small
// textures are placed on.  The device clears `alive` before it destroys the
// context, so textures released later (the game's static sprites, after
// shutdown) only drop their handles.
struct GlShared
{
    explicit GlShared(int pageSize) : atlases{TextureAtlas(pageSize), TextureAtlas(pageSize)} {}

    std::atomic<bool> alive{true};
    std::thread::id drawingThread;
    GlDevice* device = nullptr;

    // Pages per GL format: [0] GL_RGBA8 (the 32-bit formats), [1] GL_RGBA4.
    // Textures are made on the drawing thread and on the loading thread.
    std::mutex pagesLock;
    TextureAtlas atlases[2];
    std::vector<unsigned> pages[2];
};
} // namespace platform
