#pragma once

#include <functional>

class CApplicationManager;

// The whole run of the game, from the banner to the destruction of the
// application manager, in the fixed order of the start-up.  Returns the
// process's exit status: 0 for a normal end, 1 after a fatal error.
int RunGame();

// The fatal path around a run: `run` builds the manager (stored in its
// argument, which the path then owns) and runs it.  A fatal error ends it
// with the shutdown, the report and status 1; any other exception that
// reaches here (a thread that cannot start, memory that runs out) is made
// a fatal error first.  The manager is destroyed at the end either way.
// RunGame is this with the game's own start-up; tests run their own.
int RunWithFatalPath(const std::function<void(CApplicationManager*& manager)>& run);
