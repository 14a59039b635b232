#include "engine/app/GameMain.h"

#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/app/KSVDiagnosticsAndSystemInfo.h"
#include "engine/app/VexorApplicationManager.h"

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

int RunGame()
{
    CVexorApplicationManager* manager = nullptr;
    int status = 0;
    try
    {
        WriteBanner();
        LogSystemDiagnostics();
        manager = new CVexorApplicationManager(true);
        manager->LoadSettings();
        manager->Create(800, 600, 32, Title, false);
        manager->Run();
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
    if (ReportPendingFatal())
        status = 1;
    return status;
}
