#include "engine/app/GameMain.h"

#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/app/KSVDiagnosticsAndSystemInfo.h"
#include "engine/app/VexorApplicationManager.h"

#include <exception>

namespace
{
const char* const Title = "Kestrova Studios: Crestwing";

void WriteBanner()
{
    GameLogText("Crestwing Started!\n");
    GameLogText("==================\n");
    GameLogText(Title);
    GameLogText("\n");
    GameLogText("v1.5");
    GameLogText("\n\n");
}

// A fatal error the manager could not raise itself (recorded by a worker
// thread or during the shutdown) is reported once the manager is gone.
bool ReportPendingFatal()
{
    if (!HasPendingFatal())
        return false;
    try
    {
        RaisePendingFatal();
    }
    catch (const QRNGameException& error)
    {
        error.Report(0);
    }
    return true;
}
} // namespace

int RunWithFatalPath(const std::function<void(CApplicationManager*& manager)>& run)
{
    CApplicationManager* manager = nullptr;
    int status = 0;
    try
    {
        try
        {
            run(manager);
        }
        catch (const QRNGameException&)
        {
            throw;
        }
        catch (const std::exception& error)
        {
            GameFatal("GameMain", __LINE__, "%s", error.what());
        }
        catch (...)
        {
            GameFatal("GameMain", __LINE__, "%s", "Unspecified Error!");
        }
    }
    catch (const QRNGameException& error)
    {
        // Before the manager exists there is nothing to shut down.
        if (manager)
            manager->Shutdown();
        error.Report(0);
        status = 1;
    }
    // Destroying the manager shuts it down once more (the third time on
    // the fatal path): only its log line and the settings save repeat.
    delete manager;
    // One fatal error is reported: what other threads recorded after it
    // (a worker that went on after its wait gave up) goes unsaid.
    if (status != 0)
        ClearPendingFatal();
    else if (ReportPendingFatal())
        status = 1;
    return status;
}

int RunGame()
{
    return RunWithFatalPath([](CApplicationManager*& manager) {
        WriteBanner();
        LogSystemDiagnostics();
        auto* game = new CVexorApplicationManager(true);
        manager = game;
        game->LoadSettings();
        game->Create(800, 600, 32, Title, false);
        game->Run();
    });
}
