/*
 * Passes caption and text to SDL's error box without a parent; a non-zero result prints both.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>

namespace platform
{
void ShowMessageBox(const char* caption, const char* text)
{
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) != 0)
        std::fprintf(stderr, "%s\n%s\n", caption, text);
}
} // namespace platform
