#pragma once

// The whole run of the game, from the banner to the destruction of the
// application manager, in the fixed order of the start-up.  Returns the
// process's exit status: 0 for a normal end, 1 after a fatal error.
int RunGame();
