#pragma once

#include <chrono>
#include <functional>

// Looks at the condition every few milliseconds until it holds or the
// limit has passed; whether it held.  Tests wait so for what another
// thread, the mixer or a child does in its own time, with a limit long
// enough for a machine running every test at once.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30));
