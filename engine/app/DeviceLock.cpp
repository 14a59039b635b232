#include "engine/app/DeviceLock.h"

#include "engine/app/GameTrace.h"
#include "engine/graphics/GraphicsLayer.h"
#include "platform/Clock.h"

std::mutex DeviceLock;
std::atomic<uint8_t> TextureUploadFlag{0};

namespace
{
constexpr uint32_t WaitStep = 25; // ms

// Set by tests; otherwise the graphics layer's flag.
const std::atomic<uint8_t>* g_sceneFlagOverride = nullptr;
bool g_sceneFlagOverridden = false;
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
    for (;;)
    {
        DeviceLock.lock();
        const std::atomic<uint8_t>* inScene = SceneFlag();
        // The scene flag is the main thread's own: a texture made on the main
        // thread inside its scene would otherwise wait for itself forever.
        if (!inScene || inScene->load() == 0 || IsMainThread())
            break;
        DeviceLock.unlock();
        platform::Sleep(WaitStep);
    }
    TextureUploadFlag.store(1);
}

CTextureCreationLock::~CTextureCreationLock()
{
    TextureUploadFlag.store(0);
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
}

CLoadingFrameLock::~CLoadingFrameLock()
{
    DeviceLock.unlock();
}
