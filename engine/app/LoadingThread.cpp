#include "engine/app/LoadingThread.h"

#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/graphics/GraphicsLayer.h"
#include "platform/GraphicsDevice.h"

#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

CLoadingThread::Worker CLoadingThread::s_worker = nullptr;
void* CLoadingThread::s_argument = nullptr;
std::atomic<uint8_t> CLoadingThread::s_finished{0};

namespace
{
std::mutex g_threadLock;
std::thread g_thread;
// The loading thread's own context, sharing the device's textures.
std::unique_ptr<platform::UploadContext> g_uploadContext;

int ThreadId()
{
    return static_cast<int>(::gettid());
}
} // namespace

CLoadingThread::CLoadingThread()
{
    s_worker = nullptr;
    s_argument = nullptr;
    s_finished = 0;
}

void CLoadingThread::Start(Worker worker, void* argument)
{
    Join();
    std::lock_guard<std::mutex> guard(g_threadLock);
    s_worker = worker;
    s_argument = argument;
    s_finished = 0;
    // Made here: a context is created on the main thread and then made
    // current on the worker.
    platform::GraphicsDevice* device = g_pGraphicsLayer ? g_pGraphicsLayer->GetDevice() : nullptr;
    g_uploadContext = device ? device->CreateUploadContext() : nullptr;
    g_thread = std::thread(_OnceThread);
}

void CLoadingThread::_OnceThread()
{
    GameLog("Loading Thread Started(%d)\n", ThreadId());
    bool contextCurrent = g_uploadContext && g_uploadContext->MakeCurrent();
    try
    {
        if (s_worker)
            s_worker(s_argument);
    }
    catch (const QRNGameException&)
    {
        // GameFatal has recorded the error off the main thread; the main
        // thread raises it once it sees the finished flag.
    }
    catch (const WaitAbandoned&)
    {
        // The main thread is shutting down after its own fatal error.
    }
    catch (const std::exception& error)
    {
        RecordFatal("LoadingThread", __LINE__, error.what());
    }
    if (contextCurrent)
        g_uploadContext->Release();
    s_finished = 1;
    GameLog("Loading Thread Finished(%d)\n", ThreadId());
}

bool CLoadingThread::PollFinished()
{
    if (!IsFinished())
        return false;
    Join();
    RaisePendingFatal();
    return true;
}

void CLoadingThread::Join()
{
    std::lock_guard<std::mutex> guard(g_threadLock);
    if (g_thread.joinable())
        g_thread.join();
    g_uploadContext.reset();
}
