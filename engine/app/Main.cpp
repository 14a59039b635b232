// The program's entry.  It takes no command-line options.

#include "engine/app/GameMain.h"
#include "engine/app/LogFile.h"

namespace
{
// Built before main, like the rest of the game's statics, so the log is
// open before its first line; test programs have no such static and never
// touch a "GameLog.txt".
CLogFile g_gameLog("GameLog.txt");
} // namespace

int main()
{
    return RunGame();
}
