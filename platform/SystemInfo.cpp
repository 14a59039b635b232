/*
 * Gathers facts about the machine: the graphics card through OpenGL, the kernel through uname and
 * memory through /proc/meminfo. DescribeGpu uses the current context or makes a temporary one, and
 * both routes end in FillFromCurrentContext, which needs a context current on the calling thread.
 * Figures that cannot be had keep their defaults, -1 for memory sizes, so callers get a partial
 * description instead of an error.
 */
#include "platform/SystemInfo.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <sys/utsname.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform
{
namespace
{
// Copies the driver's text, since the description outlives a temporary context; a null answer
// becomes an empty string.
std::string GlString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

// Checks the driver name and the EGL hint before making a GLX call, as GLX means something only
// under X11.
bool CurrentContextIsGlx()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return false;
    // SDL's X11 back end makes GLX contexts unless told to use EGL.
    const char* forceEgl = SDL_GetHint(SDL_HINT_VIDEO_X11_FORCE_EGL);
    if (forceEgl && *forceEgl == '1')
        return false;
    return glXGetCurrentContext() != nullptr;
}

void FillFromCurrentContext(GpuDescription& description)
{
    description.haveWindowSystem = true;
    description.haveContext = true;
    glGetIntegerv(GL_MAJOR_VERSION, &description.versionMajor);
    glGetIntegerv(GL_MINOR_VERSION, &description.versionMinor);
    description.renderer = GlString(GL_RENDERER);
    description.vendor = GlString(GL_VENDOR);
    description.version = GlString(GL_VERSION);
    QueryCurrentVideoMemory(description.totalVideoMemory, description.freeVideoMemory);
}
} // namespace

void QueryCurrentVideoMemory(int64_t& total, int64_t& free)
{
    // Both start at -1 because two of the three sources fill just one figure: GL_ATI_meminfo gives
    // the free amount, GLX_MESA_query_renderer the total.
    total = -1;
    free = -1;
    if (!SDL_GL_GetCurrentContext())
        return;
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info"))
    {
        GLint kib = 0;
        glGetIntegerv(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, &kib);
        // Widened before multiplying: 8 GiB is 8388608 KiB, and times 1024 that would overflow a
        // 32-bit int.
        total = int64_t(kib) * 1024;
        glGetIntegerv(GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX, &kib);
        free = int64_t(kib) * 1024;
        return;
    }
    if (epoxy_has_gl_extension("GL_ATI_meminfo"))
    {
        // Free texture memory of the pool, largest free block, and the same
        // two for auxiliary memory, in KiB.
        GLint kib[4] = {};
        glGetIntegerv(GL_TEXTURE_FREE_MEMORY_ATI, kib);
        free = int64_t(kib[0]) * 1024;
        return;
    }
    if (CurrentContextIsGlx())
    {
        Display* display = glXGetCurrentDisplay();
        if (display && epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_query_renderer"))
        {
            unsigned int megabytes = 0;
            if (glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_VIDEO_MEMORY_MESA, &megabytes))
                total = int64_t(megabytes) * 1024 * 1024;
        }
    }
}

GpuDescription DescribeGpu()
{
    GpuDescription description;
    if (SDL_GL_GetCurrentContext())
    {
        FillFromCurrentContext(description);
        return description;
    }
    // Pairs with SDL_QuitSubSystem below; SDL counts these calls, so video that was already
    // running stays up.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return description;
    description.haveWindowSystem = true;
    // SDL reads these attributes when the window and context are created, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window)
    {
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context)
        {
            FillFromCurrentContext(description);
            // The strings are already copied, so the context can be released and deleted before
            // its window goes.
            SDL_GL_MakeCurrent(window, nullptr);
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return description;
}

SystemVersion GetSystemVersion()
{
    SystemVersion version;
    utsname names;
    if (uname(&names) == 0)
    {
        version.name = names.sysname;
        version.release = names.release;
    }
    return version;
}

MemoryStatus ParseMemoryStatus(const std::string& text)
{
    MemoryStatus status;
    // Kept apart until the end, since it stands in for MemAvailable only when no such figure was
    // read.
    int64_t memFree = -1;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        // "MemTotal:       16318712 kB"
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string key = line.substr(0, colon);
        const char* number = line.c_str() + colon + 1;
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // reject a good line. It skips the blanks and stops at " kB": 16318712 becomes 16710361088
        // bytes.
        errno = 0;
        long long kib = std::strtoll(number, &end, 10);
        // A figure past 2^53 bytes is not a memory size of this world.
        if (end == number || errno == ERANGE || kib < 0 || kib > (int64_t(1) << 43))
            continue;
        int64_t bytes = int64_t(kib) * 1024;
        if (key == "MemTotal")
            status.totalPhysical = bytes;
        else if (key == "MemAvailable")
            status.freePhysical = bytes;
        else if (key == "MemFree")
            memFree = bytes;
        else if (key == "SwapTotal")
            status.totalSwap = bytes;
        else if (key == "SwapFree")
            status.freeSwap = bytes;
    }
    // Kernels before 3.14 have no MemAvailable.
    if (status.freePhysical < 0)
        status.freePhysical = memFree;
    return status;
}

MemoryStatus ReadMemoryStatus()
{
    std::ifstream file("/proc/meminfo");
    if (!file)
        return MemoryStatus();
    std::ostringstream text;
    text << file.rdbuf();
    return ParseMemoryStatus(text.str());
}
} // namespace platform
