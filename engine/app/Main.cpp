// The program's entry.  It takes no command-line options.

#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/app/KSVDiagnosticsAndSystemInfo.h"
#include "engine/app/LogFile.h"
#include "engine/app/VexorApplicationManager.h"

#include <exception>

namespace
{
// Before main, as the rest of the game's statics: the log is open before the
// first line is written, and test programs, which have no such static,
// never touch a "GameLog.txt".
CLogFile g_gameLog("GameLog.txt");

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
// or during the shutdown) is reported once it is over.
int ReportPendingFatal()
{
    if (!HasPendingFatal())
        return 0;
    try
    {
        RaisePendingFatal();
    }
    catch (const QRNGameException& error)
    {
        error.Report(0);
    }
    return 1;
}
} // namespace

int main()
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
        // A fatal error before the manager exists reports without a shutdown.
        if (manager)
            manager->Shutdown();
        error.Report(0);
        status = 1;
    }
    // Destroying the manager shuts it down once more (a third time on the
    // fatal path); its releases have run already.
    delete manager;
    if (ReportPendingFatal() != 0)
        status = 1;
    return status;
}
