#pragma once

namespace platform
{
// A plain OK box with no owner window; returns when it is closed.  Where
// no display exists the text goes to standard error instead.
void ShowMessageBox(const char* caption, const char* text);
} // namespace platform
