#include "engine/app/DeviceLock.h"

#include "engine/app/GameTrace.h"
#include "engine/graphics/GraphicsLayer.h"
#include "platform/Clock.h"

#include <chrono>
#include <thread>

std::timed_mutex DeviceLock;
std::atomic<uint8_t> TextureUploadFlag{0};

namespace
{
constexpr uint32_t WaitStep = 25; // ms

// Set by tests; otherwise the graphics layer's flag.
const std::atomic<uint8_t>* g_sceneFlagOverride = nullptr;
bool g_sceneFlagOverridden = false;

// The thread whose loading frame holds DeviceLock, so its own uploads
// inside the frame do not lock it a second time.
std::atomic<std::thread::id> g_frameOwner{};
} // namespace

void CTextureCreationLock::SetSceneFlag(const std::atomic<uint8_t>* flag)
{
    g_sceneFlagOverride = flag;
    g_sceneFlagOverridden = flag != nullptr;
}

const std::atomic<uint8_t>* CTextureCreationLock::SceneFlag()
{
    if (g_sceneFlagOverridden)
        return g_sceneFlagOverride;
    return g_pGraphicsLayer ? &g_pGraphicsLayer->m_inScene : nullptr;
}

CTextureCreationLock::CTextureCreationLock()
{
    if (g_frameOwner.load() == std::this_thread::get_id())
    {
        m_insideOwnFrame = true;
        TextureUploadFlag.store(1);
        return;
    }
    for (;;)
    {
        if (DeviceLock.try_lock_for(std::chrono::milliseconds(WaitStep)))
        {
            const std::atomic<uint8_t>* inScene = SceneFlag();
            // The scene flag is the main thread's own: a texture made on the
            // main thread inside its scene would otherwise wait for itself
            // forever.
            if (!inScene || inScene->load() == 0 || IsMainThread())
                break;
            DeviceLock.unlock();
            if (WaitsGiveUp())
                throw WaitAbandoned();
            platform::Sleep(WaitStep);
        }
        else if (WaitsGiveUp())
            throw WaitAbandoned();
    }
    TextureUploadFlag.store(1);
}

CTextureCreationLock::~CTextureCreationLock()
{
    TextureUploadFlag.store(0);
    if (!m_insideOwnFrame)
        DeviceLock.unlock();
}

CLoadingFrameLock::CLoadingFrameLock()
{
    for (;;)
    {
        DeviceLock.lock();
        if (TextureUploadFlag.load() == 0)
            break;
        DeviceLock.unlock();
        platform::Sleep(WaitStep);
    }
    g_frameOwner.store(std::this_thread::get_id());
}

CLoadingFrameLock::~CLoadingFrameLock()
{
    g_frameOwner.store(std::thread::id());
    DeviceLock.unlock();
}
