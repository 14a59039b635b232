/*
 * Draws sprites and text with OpenGL into an offscreen picture of the back buffer's size, then
 * shows that picture in the window through a letterbox and a gamma ramp. Sprites and glyphs wait
 * as quads in m_vertices, grouped by m_commands, until _Flush draws them; it runs before a clear,
 * a viewport change, the end of a scene, a present or a read-back. Initialize must succeed first,
 * and sprites are drawn only when queued between BeginScene and EndScene. Texture regions given
 * back are reused only after a fence shows the GPU is done with them. A simulated loss stops
 * drawing until Reset succeeds.
 */
#include "platform/GlDevice.h"

#include "platform/GlSpriteBatch.h"
#include "platform/GlTexture.h"
#include "platform/GlUploadContext.h"
#include "platform/Letterbox.h"
#include "platform/SystemFont.h"
#include "platform/SystemInfo.h"
#include "platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace platform
{
namespace
{
// What a reset that cannot be carried out reports, as the original device
// did when it was not ready for one.
constexpr uint32_t ResetFailedCode = 0x88760869u;
// Quads one GL draw call takes at most (the index buffer's length).
constexpr uint32_t MaxQuadsPerCall = 16384;

// On a target 800 wide, x = 400 becomes 400 * 2 / 800 - 1 = 0, the middle. The region and the
// filter flag pass through flat, since integers cannot be interpolated; _Queue gives the four
// vertices of a quad the same values.
const char* const SpriteVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;
layout(location = 2) in vec4 colour;
layout(location = 3) in ivec4 region;
layout(location = 4) in int linear;
uniform vec2 targetSize;
out vec2 texel;
out vec4 tint;
flat out ivec4 area;
flat out int filtered;
void main()
{
    texel = texCoord;
    tint = colour;
    area = region;
    filtered = linear;
    // Back-buffer pixels, y down, to clip space; row 0 of the picture is
    // the top.
    gl_Position = vec4(position.x * 2.0 / targetSize.x - 1.0, 1.0 - position.y * 2.0 / targetSize.y, 0.0, 1.0);
}
)";

// The texture is the area of its page; sampling clamps to the area's edge
// as a texture of its own would.
const char* const SpriteFragmentShader = R"(#version 330 core
in vec2 texel;
in vec4 tint;
flat in ivec4 area;
flat in int filtered;
uniform sampler2D picture;
out vec4 result;
void main()
{
    vec4 c;
    if (filtered != 0)
    {
        vec2 inside = clamp(texel, vec2(area.xy) + 0.5, vec2(area.zw) - 0.5);
        c = textureLod(picture, inside / vec2(textureSize(picture, 0)), 0.0);
    }
    else
    {
        // Nearest: the texel under the pixel's centre.
        c = texelFetch(picture, clamp(ivec2(floor(texel)), area.xy, area.zw - 1), 0);
    }
    c *= tint;
    // The sprite batch's alpha test: what would store as alpha 0 is not
    // drawn at all, whatever the blend factors.
    if (c.a * 255.0 < 0.5)
        discard;
    result = c;
}
)";

// Needs no vertex data: the numbers 0 to 3 give the corners (0,0), (1,0), (0,1) and (1,1), a strip
// of two triangles that fills the viewport. Row 0 of the offscreen picture is its bottom row in
// GL, so uv needs no turning.
const char* const PresentVertexShader = R"(#version 330 core
out vec2 uv;
void main()
{
    vec2 corner = vec2((gl_VertexID & 1) != 0 ? 1.0 : 0.0, (gl_VertexID & 2) != 0 ? 1.0 : 0.0);
    uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each channel picks its own entry of the 256-entry ramp: 0.5 gives int(127.5 + 0.5) = 128. The
// ramp is applied after the picture has been scaled, and the offscreen picture itself stays
// without it.
const char* const PresentFragmentShader = R"(#version 330 core
in vec2 uv;
uniform sampler2D picture;
uniform sampler2D ramp;
out vec4 result;
void main()
{
    vec3 c = clamp(texture(picture, uv).rgb, 0.0, 1.0);
    ivec3 i = ivec3(c * 255.0 + 0.5);
    result = vec4(texelFetch(ramp, ivec2(i.r, 0), 0).r, texelFetch(ramp, ivec2(i.g, 0), 0).r,
                  texelFetch(ramp, ivec2(i.b, 0), 0).r, 1.0);
}
)";

// The last factor leaves the switch by break, so the function returns a value on every path.
GLenum GlFactor(BlendFactor factor)
{
    switch (factor)
    {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SourceColour: return GL_SRC_COLOR;
    case BlendFactor::InverseSourceColour: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SourceAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InverseSourceAlpha: break;
    }
    return GL_ONE_MINUS_SRC_ALPHA;
}

// Returns 0 and puts the log into error when the source does not compile; the shader object is
// deleted then, so the caller has nothing to release.
GLuint CompileShader(GLenum type, const char* source, std::string& error)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error)
{
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex)
        return 0;
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment)
    {
        glDeleteShader(vertex);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A shader that is still attached is only marked for deletion and goes with its program, so
    // both can be given up here whether the link worked or not.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// While bound to a unit, a sampler replaces the filter and wrap settings of the texture there.
// Neither filter used here needs mipmaps, so textures with a single level can be sampled.
GLuint MakeSampler(GLint filter)
{
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return sampler;
}

SDL_Window* Sdl(Window& window)
{
    return static_cast<SDL_Window*>(window.NativeHandle());
}

// Turns GL's bottom-up rows into top-down ones in place. With 5 rows it swaps 0 with 4 and 1 with
// 3; row 2 stays where it is.
void FlipRows(std::vector<uint32_t>& pixels, int width, int height)
{
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + ptrdiff_t(top) * width, pixels.begin() + ptrdiff_t(top + 1) * width,
                         pixels.begin() + ptrdiff_t(bottom) * width);
}
} // namespace

std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(Window& window, const PresentParameters& parameters,
                                                     std::string& error)
{
    auto device = std::make_unique<GlDevice>(window);
    if (!device->Initialize(parameters, error))
        return nullptr;
    return device;
}

int BytesPerPixel(TextureFormat format)
{
    return format == TextureFormat::A4R4G4B4 ? 2 : 4;
}

GlDevice::GlDevice(Window& window) : m_window(window) {}

GlDevice::~GlDevice()
{
    // Without a context Initialize made no GL objects, and m_shared may not exist either.
    if (!m_context)
        return;
    // The deletions below act on the current context, so this one has to be current first.
    SDL_GL_MakeCurrent(Sdl(m_window), static_cast<SDL_GLContext>(m_context));
    // The font's texture goes while the shared state is still marked alive and the pages still
    // exist.
    m_systemFont.reset();
    m_shared->alive = false;
    _DestroyObjects();
    SDL_GL_MakeCurrent(Sdl(m_window), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
}

// GL ignores the name 0 in its delete calls. A device whose Initialize stopped half way comes
// through here too, from the destructor.
void GlDevice::_DestroyObjects()
{
    // Only the fences are released: the waiting regions need not go back to their atlases, because
    // the pages are deleted next.
    for (Retiring& retiring : m_retiring)
        glDeleteSync(static_cast<GLsync>(retiring.fence));
    m_retiring.clear();
    for (std::vector<unsigned>& pages : m_shared->pages)
    {
        glDeleteTextures(GLsizei(pages.size()), pages.data());
        pages.clear();
    }
    glDeleteFramebuffers(1, &m_target);
    glDeleteTextures(1, &m_targetTexture);
    glDeleteTextures(1, &m_gammaTexture);
    glDeleteProgram(m_spriteProgram);
    glDeleteProgram(m_presentProgram);
    glDeleteVertexArrays(1, &m_vertexArray);
    glDeleteVertexArrays(1, &m_presentArray);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteSamplers(1, &m_linearSampler);
}

bool GlDevice::Initialize(const PresentParameters& parameters, std::string& error)
{
    SDL_Window* window = Sdl(m_window);
    if (!window)
    {
        error = "no window";
        return false;
    }
    if (parameters.backBufferWidth <= 0 || parameters.backBufferHeight <= 0)
    {
        error = "empty back buffer";
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        error = SDL_GetError();
        return false;
    }
    // Kept before the next step that can fail, so that the destructor deletes the context after a
    // failure further down.
    m_context = context;
    SDL_GL_MakeCurrent(window, context);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // Made before the version check, because the destructor uses m_shared whenever there is a
    // context. The size handed over is 2048, or the driver's largest texture side where that is
    // smaller.
    m_shared = std::make_shared<GlShared>(std::min(2048, static_cast<int>(largest)));
    m_shared->drawingThread = std::this_thread::get_id();
    m_shared->device = this;
    if (epoxy_gl_version() < 33)
    {
        error = "OpenGL 3.3 is not available";
        return false;
    }

    m_parameters = parameters;
    const int width = parameters.backBufferWidth;
    const int height = parameters.backBufferHeight;

    m_spriteProgram = LinkProgram(SpriteVertexShader, SpriteFragmentShader, error);
    m_presentProgram = LinkProgram(PresentVertexShader, PresentFragmentShader, error);
    if (!m_spriteProgram || !m_presentProgram)
        return false;
    m_spriteTargetSize = glGetUniformLocation(m_spriteProgram, "targetSize");
    // glUniform sets values in the program in use, so each program is selected first. The values
    // stay with the program: later draws need only bind the picture to unit 0 and the ramp to unit
    // 1.
    glUseProgram(m_spriteProgram);
    glUniform1i(glGetUniformLocation(m_spriteProgram, "picture"), 0);
    glUseProgram(m_presentProgram);
    glUniform1i(glGetUniformLocation(m_presentProgram, "picture"), 0);
    glUniform1i(glGetUniformLocation(m_presentProgram, "ramp"), 1);

    // The offscreen picture.
    glGenTextures(1, &m_targetTexture);
    glBindTexture(GL_TEXTURE_2D, m_targetTexture);
    // The texture has one level only. Without this limit it would count as incomplete under a
    // filter that uses mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glGenFramebuffers(1, &m_target);
    glBindFramebuffer(GL_FRAMEBUFFER, m_target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_targetTexture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        error = "the offscreen picture cannot be drawn into";
        return false;
    }
    // The scissor test also limits clears, so it is off while the whole new picture, whose
    // contents are undefined so far, is made black.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // Quads: four vertices each, two triangles through one shared index list.
    glGenVertexArrays(1, &m_vertexArray);
    // The vertex array records the attribute layout and the index buffer bound below, so _Flush
    // gets both back with one bind.
    glBindVertexArray(m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    // An ARGB word in memory is the bytes B, G, R, A: GL_BGRA reads it so.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_SHORT, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, region)));
    glEnableVertexAttribArray(4);
    glVertexAttribIPointer(4, 1, GL_UNSIGNED_BYTE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, linear)));
    // The list is the same for each draw: quad 0 uses vertices 0 1 2 and 0 2 3, quad 1 uses 4 5 6
    // and 4 6 7. _Flush shifts it with a base vertex, so it is written once.
    std::vector<GLuint> indices(size_t(MaxQuadsPerCall) * 6);
    for (GLuint quad = 0; quad < MaxQuadsPerCall; ++quad)
    {
        GLuint* i = &indices[size_t(quad) * 6];
        GLuint first = quad * 4;
        i[0] = first;
        i[1] = first + 1;
        i[2] = first + 2;
        i[3] = first;
        i[4] = first + 2;
        i[5] = first + 3;
    }
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    // The present pass reads no attributes, but a core profile still wants a vertex array bound
    // for drawing.
    glGenVertexArrays(1, &m_presentArray);

    m_linearSampler = MakeSampler(GL_LINEAR);

    glGenTextures(1, &m_gammaTexture);
    glBindTexture(GL_TEXTURE_2D, m_gammaTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A straight ramp, which leaves colours as they are until SetGammaRamp is called. The factor
    // 257 spreads 0 to 255 over the full 16 bits: 255 * 257 = 65535.
    uint16_t linear[256];
    for (int i = 0; i < 256; ++i)
        linear[i] = static_cast<uint16_t>(i * 257);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R16, 256, 1, 0, GL_RED, GL_UNSIGNED_SHORT, linear);

    m_viewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
    if (!_ApplyWindowMode(parameters))
    {
        error = SDL_GetError();
        return false;
    }
    _ApplySwapInterval(parameters.interval);
    // GL keeps an error until it is asked for, so one check here covers the setup calls above.
    if (glGetError() != GL_NO_ERROR)
    {
        error = "OpenGL error while setting up";
        return false;
    }
    return true;
}

// SDL's desktop full-screen flag contains the plain one, so both kinds count as full screen. A
// window already in the wanted mode is left alone.
bool GlDevice::_ApplyWindowMode(const PresentParameters& parameters)
{
    bool fullScreen = (SDL_GetWindowFlags(Sdl(m_window)) & SDL_WINDOW_FULLSCREEN) != 0;
    if (fullScreen == !parameters.windowed)
        return true;
    return m_window.SetFullScreen(!parameters.windowed);
}

void GlDevice::_ApplySwapInterval(SwapInterval interval)
{
    // Where the driver cannot wait for the display (Xvfb), it runs without.
    if (interval == SwapInterval::Immediate || SDL_GL_SetSwapInterval(1) != 0)
        SDL_GL_SetSwapInterval(0);
}

// Returns null for a size outside 1 to the driver's limit, or when the texture gets no name. The
// caller may pass a null errorCode; otherwise it receives the reason, or 0 on success.
std::unique_ptr<Texture> GlDevice::CreateTexture(int32_t width, int32_t height, TextureFormat format,
                                                 uint32_t* errorCode)
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (width <= 0 || height <= 0 || width > largest || height > largest)
    {
        if (errorCode)
            *errorCode = GL_INVALID_VALUE;
        return nullptr;
    }
    auto texture = std::make_unique<GlTexture>(m_shared, width, height, format);
    if (texture->Name() == 0)
    {
        if (errorCode)
            *errorCode = texture->Error();
        return nullptr;
    }
    if (errorCode)
        *errorCode = 0;
    return texture;
}

std::unique_ptr<SpriteBatch> GlDevice::CreateSpriteBatch()
{
    return std::make_unique<GlSpriteBatch>(m_shared);
}

std::unique_ptr<UploadContext> GlDevice::CreateUploadContext()
{
    auto context = std::make_unique<GlUploadContext>(m_window.NativeHandle(), m_context);
    if (!context->IsValid())
        return nullptr;
    return context;
}

bool GlDevice::QueueSprite(const Texture* texture, const Rect* source, const Vec2* scaling,
                           const Vec2* rotationCentre, float angle, const Vec2* translation, uint32_t colour)
{
    const GlTexture* gl = dynamic_cast<const GlTexture*>(texture);
    if (!gl || gl->Name() == 0)
        return false;
    Rect rect = source ? *source : Rect{0, 0, gl->Width(), gl->Height()};
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return false;
    // Tested after the arguments: a bad texture or an empty rectangle gives false at any time,
    // while a good call outside a scene or on a lost device gives true and draws nothing.
    if (!m_inScene || m_lost)
        return true;

    // A missing argument stands for no change: scale 1, centre and translation 0. The centre is in
    // scaled pixels, since it is subtracted after the scaling.
    const float width = static_cast<float>(rect.right - rect.left);
    const float height = static_cast<float>(rect.bottom - rect.top);
    const float sx = scaling ? scaling->x : 1.0f;
    const float sy = scaling ? scaling->y : 1.0f;
    const float cx = rotationCentre ? rotationCentre->x : 0.0f;
    const float cy = rotationCentre ? rotationCentre->y : 0.0f;
    const float tx = translation ? translation->x : 0.0f;
    const float ty = translation ? translation->y : 0.0f;
    const float cosine = angle == 0.0f ? 1.0f : std::cos(angle);
    const float sine = angle == 0.0f ? 0.0f : std::sin(angle);

    const float corners[4][2] = {{0.0f, 0.0f}, {width, 0.0f}, {width, height}, {0.0f, height}};
    Vertex quad[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        // Scale, turn about the centre, then move. A 10 x 10 sprite at scale 2 with centre
        // (10,10), moved by (100,50) and turned a quarter: corner (0,0) becomes (-10,-10), then
        // (-10,10), and lands at (100,70). Unturned it would be at (100,50), so a positive angle
        // turns counter-clockwise on the screen.
        float qx = corners[i][0] * sx - cx;
        float qy = corners[i][1] * sy - cy;
        float rx = qx * cosine + qy * sine;
        float ry = -qx * sine + qy * cosine;
        quad[i].x = rx + cx + tx;
        quad[i].y = ry + cy + ty;
        // Counted in texels of the page and not scaled. For an unscaled, unturned sprite at a
        // whole position, the first pixel's centre lies half a texel in, and the shader's floor
        // brings it back to that texel.
        quad[i].u = static_cast<float>(gl->OffsetX() + rect.left) + corners[i][0];
        quad[i].v = static_cast<float>(gl->OffsetY() + rect.top) + corners[i][1];
        quad[i].colour = colour;
    }
    // Pixels copied one to one stay exact with nearest sampling; stretched
    // pictures look right only filtered.
    bool linear = std::fabs(sx) != 1.0f || std::fabs(sy) != 1.0f;
    // A mirrored sprite, scale -1, counts as copied one to one, and turning alone does not switch
    // filtering on.
    _Queue(*gl, linear, m_sourceBlend, m_destinationBlend, quad);
    return true;
}

void GlDevice::_Queue(const GlTexture& texture, bool linear, BlendFactor source, BlendFactor destination,
                      Vertex quad[4])
{
    // The right and bottom edges are exclusive, so the shader takes one texel, or half a texel
    // when filtering, off them.
    const uint16_t region[4] = {static_cast<uint16_t>(texture.OffsetX()), static_cast<uint16_t>(texture.OffsetY()),
                                static_cast<uint16_t>(texture.OffsetX() + texture.Width()),
                                static_cast<uint16_t>(texture.OffsetY() + texture.Height())};
    for (int i = 0; i < 4; ++i)
    {
        std::memcpy(quad[i].region, region, sizeof region);
        quad[i].linear = linear ? 1 : 0;
    }
    // Taken before the insert, so it is the index of the new quad itself.
    uint32_t quadIndex = static_cast<uint32_t>(m_vertices.size() / 4);
    m_vertices.insert(m_vertices.end(), quad, quad + 4);
    if (!m_commands.empty())
    {
        Command& last = m_commands.back();
        // Only the last command is compared, because joining an earlier one would change what
        // covers what: pages A, B, A make three commands. The region and the filter flag travel
        // with the vertices, so different textures on one page still share a command.
        if (last.texture == texture.Name() && last.source == source && last.destination == destination)
        {
            ++last.quadCount;
            return;
        }
    }
    m_commands.push_back(Command{texture.Name(), source, destination, quadIndex, 1});
}

// Queued quads read their page only when _Flush runs. Drawing them now keeps later changes to the
// page out of sprites that were queued before.
void GlDevice::FlushIfUsing(unsigned textureName)
{
    for (const Command& command : m_commands)
    {
        if (command.texture == textureName)
        {
            // _Flush empties m_commands, the list this loop walks, so the loop must end here.
            _Flush();
            return;
        }
    }
}

// Queued or unfinished draws may still read the region, so it is only noted here; _RetireRegions
// gives it back to its atlas.
void GlDevice::FreeRegionLater(int kind, const TextureAtlas::Region& region, int width, int height)
{
    m_freed.push_back(FreedRegion{kind, region, width, height});
}

// Present calls this right after _Flush, so the new fence stands behind the draws that could still
// read the freed regions.
void GlDevice::_RetireRegions()
{
    if (!m_freed.empty())
    {
        GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        m_retiring.push_back(Retiring{fence, std::move(m_freed)});
        // A vector that was moved from holds unspecified contents; clearing makes it surely empty
        // for the next regions.
        m_freed.clear();
    }
    size_t done = 0;
    while (done < m_retiring.size())
    {
        GLsync fence = static_cast<GLsync>(m_retiring[done].fence);
        // A timeout of 0 only asks and does not wait. Regions the GPU may still be using stay for
        // a later Present.
        GLenum state = glClientWaitSync(fence, 0, 0);
        // The fences were set in order, so when one has not passed, those after it need not be
        // asked.
        if (state != GL_ALREADY_SIGNALED && state != GL_CONDITION_SATISFIED)
            break;
        glDeleteSync(fence);
        std::lock_guard<std::mutex> lock(m_shared->pagesLock);
        for (const FreedRegion& freed : m_retiring[done].regions)
            m_shared->atlases[freed.kind].Free(freed.region, freed.width, freed.height);
        ++done;
    }
    m_retiring.erase(m_retiring.begin(), m_retiring.begin() + ptrdiff_t(done));
}

void GlDevice::_BindTarget()
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_target);
    glViewport(0, 0, m_parameters.backBufferWidth, m_parameters.backBufferHeight);
    glEnable(GL_SCISSOR_TEST);
    // The game's viewport only clips: the GL viewport above stays the whole picture, so positions
    // do not shift with it. GL counts y from the bottom: in a picture 600 high, y 100 and height
    // 200 give 600 - 100 - 200 = 300.
    glScissor(m_viewport.x, m_parameters.backBufferHeight - m_viewport.y - m_viewport.height, m_viewport.width,
              m_viewport.height);
}

void GlDevice::_Flush()
{
    if (m_commands.empty())
        return;
    _BindTarget();
    glEnable(GL_BLEND);
    glUseProgram(m_spriteProgram);
    glUniform2f(m_spriteTargetSize, static_cast<float>(m_parameters.backBufferWidth),
                static_cast<float>(m_parameters.backBufferHeight));
    glBindVertexArray(m_vertexArray);
    // This binding is not part of the vertex array, so it is made again for the upload.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // Giving the buffer new storage each time lets draws still under way keep the old contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // Serves the filtered quads; the others use texelFetch, which ignores samplers.
    glBindSampler(0, m_linearSampler);
    // These starting values match no command, as textures with the name 0 are not queued, so the
    // first one sets both its texture and its blending.
    unsigned boundTexture = 0;
    bool haveBlend = false;
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::Zero;
    for (const Command& command : m_commands)
    {
        if (command.texture != boundTexture)
        {
            glBindTexture(GL_TEXTURE_2D, command.texture);
            boundTexture = command.texture;
        }
        if (!haveBlend || command.source != source || command.destination != destination)
        {
            glBlendFunc(GlFactor(command.source), GlFactor(command.destination));
            source = command.source;
            destination = command.destination;
            haveBlend = true;
        }
        // Splits a command longer than the index list: 40000 quads are drawn as 16384, 16384 and
        // 7232.
        for (uint32_t done = 0; done < command.quadCount; done += MaxQuadsPerCall)
        {
            uint32_t count = std::min(MaxQuadsPerCall, command.quadCount - done);
            // The base vertex is added to each index. For a command starting at quad 10, the
            // second piece begins at vertex (10 + 16384) * 4 = 65576.
            glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_INT, nullptr,
                                     GLint((command.firstQuad + done) * 4));
        }
    }
    glBindSampler(0, 0);
    m_vertices.clear();
    m_commands.clear();
}

bool GlDevice::Clear(uint32_t colour)
{
    // Sprites queued so far must come under the clear, not on top of it.
    _Flush();
    // A lost device takes drawing calls and does nothing with them.
    if (m_lost)
        return true;
    // Switches the scissor on, so only the viewport's area is cleared.
    _BindTarget();
    glClearColor(static_cast<float>((colour >> 16) & 0xFF) / 255.0f, static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>(colour >> 24) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

bool GlDevice::SetViewport(const Viewport& viewport)
{
    if (viewport.width <= 0 || viewport.height <= 0 || viewport.x < 0 || viewport.y < 0 ||
        viewport.x + viewport.width > m_parameters.backBufferWidth ||
        viewport.y + viewport.height > m_parameters.backBufferHeight || viewport.minZ < 0.0f ||
        viewport.maxZ > 1.0f || viewport.minZ > viewport.maxZ)
        return false;
    // Quads queued so far belong to the old viewport and must be clipped by it. A refused viewport
    // returns earlier and leaves the old one in force.
    _Flush();
    m_viewport = viewport;
    return true;
}

bool GlDevice::BeginScene()
{
    if (m_lost || m_inScene)
        return false;
    m_inScene = true;
    return true;
}

bool GlDevice::EndScene()
{
    if (!m_inScene)
        return false;
    // Comes before m_inScene falls, so what was queued in the scene is drawn as part of it.
    _Flush();
    m_inScene = false;
    return true;
}

void GlDevice::_DrawPresentPass(int drawableWidth, int drawableHeight)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // With the scissor left on, the clear would miss parts of the window. The black it lays down
    // remains as the bars around the picture.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    LetterboxRect picture = ComputeLetterbox(drawableWidth, drawableHeight, m_parameters.backBufferWidth,
                                             m_parameters.backBufferHeight);
    // GL counts rows from the bottom.
    glViewport(picture.x, drawableHeight - picture.y - picture.height, picture.width, picture.height);
    glUseProgram(m_presentProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_targetTexture);
    glBindSampler(0, m_linearSampler);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_gammaTexture);
    // Back to unit 0, because texture binds elsewhere act on whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_presentArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindSampler(0, 0);
    glEnable(GL_BLEND);
}

PresentResult GlDevice::Present()
{
    _Flush();
    // Runs before the early returns, so freed regions also come back while the device is lost or
    // the window is minimised.
    _RetireRegions();
    // An armed loss strikes here: the frame has been drawn offscreen, but it is not shown and the
    // caller is told Lost.
    if (m_lossArmed)
    {
        m_lossArmed = false;
        m_lost = true;
    }
    if (m_lost)
        return PresentResult::Lost;
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(Sdl(m_window), &width, &height);
    if (width <= 0 || height <= 0)
        return PresentResult::Ok; // minimised: nothing to show
    _DrawPresentPass(width, height);
    SDL_GL_SwapWindow(Sdl(m_window));
    bool failed = glGetError() != GL_NO_ERROR;
    // Leaves the offscreen picture bound again in place of the window.
    _BindTarget();
    return failed ? PresentResult::Failed : PresentResult::Ok;
}

// Each call while lost uses up one of the checks set by SimulateLoss: with 2 the answers are Lost,
// Lost, then NotReset. Only Reset ends the loss.
DeviceStatus GlDevice::TestCooperativeLevel()
{
    if (!m_lost)
        return DeviceStatus::Ok;
    if (m_lostChecks > 0)
    {
        --m_lostChecks;
        return DeviceStatus::Lost;
    }
    return DeviceStatus::NotReset;
}

bool GlDevice::Reset(const PresentParameters& parameters, uint32_t& errorCode)
{
    _Flush();
    m_inScene = false;
    errorCode = 0;
    if (m_failingResets > 0)
    {
        --m_failingResets;
        errorCode = ResetFailedCode;
        m_lost = true;
        return false;
    }
    // The size asked for is replaced by the present one, since the offscreen picture keeps the
    // size Initialize gave it. Only the window mode and the swap interval are put into effect.
    PresentParameters applied = parameters;
    applied.backBufferWidth = m_parameters.backBufferWidth;
    applied.backBufferHeight = m_parameters.backBufferHeight;
    if (!_ApplyWindowMode(applied))
    {
        // Lost until a reset works, as the original device stayed.
        errorCode = ResetFailedCode;
        m_lost = true;
        return false;
    }
    _ApplySwapInterval(applied.interval);
    m_parameters = applied;
    // A reset device starts again from its initial render state.
    m_sourceBlend = BlendFactor::SourceAlpha;
    m_destinationBlend = BlendFactor::InverseSourceAlpha;
    m_lost = false;
    // A loss that was armed but has not struck yet is dropped as well.
    m_lossArmed = false;
    return true;
}

// Shows from the next present pass on. ReadBackBuffer is not affected, because the ramp is applied
// only on the way to the window.
void GlDevice::SetGammaRamp(const uint16_t ramp[256])
{
    glBindTexture(GL_TEXTURE_2D, m_gammaTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RED, GL_UNSIGNED_SHORT, ramp);
}

// Gives the offscreen picture at the back buffer's own size, without bars or gamma ramp;
// ReadPresentedPicture gives what the window would show.
bool GlDevice::ReadBackBuffer(std::vector<uint32_t>& pixels)
{
    _Flush();
    const int width = m_parameters.backBufferWidth;
    const int height = m_parameters.backBufferHeight;
    pixels.assign(size_t(width) * height, 0u);
    glBindFramebuffer(GL_FRAMEBUFFER, m_target);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    if (glGetError() != GL_NO_ERROR)
        return false;
    FlipRows(pixels, width, height);
    // Blending also changes the alpha stored in the picture, so it is set to 255 for the caller.
    for (uint32_t& pixel : pixels)
        pixel |= 0xFF000000u;
    return true;
}

bool GlDevice::ReadPresentedPicture(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height)
{
    _Flush();
    SDL_GL_GetDrawableSize(Sdl(m_window), &width, &height);
    if (width <= 0 || height <= 0)
        return false;
    // The window's back buffer is undefined after a swap, so the picture is drawn again before it
    // is read. There is no swap here, so nothing new appears on the screen.
    _DrawPresentPass(width, height);
    pixels.assign(size_t(width) * height, 0u);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    bool ok = glGetError() == GL_NO_ERROR;
    // Done before the result is looked at, so the offscreen picture is bound again after a failed
    // read too.
    _BindTarget();
    if (!ok)
        return false;
    FlipRows(pixels, width, height);
    for (uint32_t& pixel : pixels)
        pixel |= 0xFF000000u;
    return true;
}

// Builds the font's texture when text is first drawn. m_systemFont is set only at the end, so
// after a failure the next call tries again.
bool GlDevice::_MakeSystemFont()
{
    if (m_systemFont)
        return true;
    std::unique_ptr<Texture> texture = CreateTexture(SystemFont::AtlasWidth, SystemFont::AtlasHeight,
                                                     TextureFormat::A8R8G8B8, nullptr);
    if (!texture)
        return false;
    LockedRect locked;
    if (!texture->Lock(locked))
        return false;
    std::vector<uint32_t> pixels = SystemFont::AtlasPixels();
    for (int row = 0; row < SystemFont::AtlasHeight; ++row)
        std::memcpy(static_cast<unsigned char*>(locked.bits) + ptrdiff_t(row) * locked.pitch,
                    &pixels[size_t(row) * SystemFont::AtlasWidth], size_t(SystemFont::AtlasWidth) * 4);
    if (!texture->Unlock())
        return false;
    // CreateTexture makes a GlTexture and returns it under its base type, so the cast only
    // restores the real type.
    m_systemFont.reset(static_cast<GlTexture*>(texture.release()));
    return true;
}

bool GlDevice::DrawSystemText(int32_t x, int32_t y, uint32_t colour, const char* text)
{
    if (!text)
        return true;
    if (!m_inScene || m_lost)
        return true;
    if (!_MakeSystemFont())
        return false;
    int penX = x;
    int penY = y;
    for (const char* p = text; *p; ++p)
    {
        if (*p == '\n')
        {
            penX = x;
            penY += SystemFont::LineHeight;
            continue;
        }
        if (*p != ' ')
        {
            // The index runs along the atlas row by row. If there were 16 columns, index 35 would
            // be column 35 % 16 = 3 in row 35 / 16 = 2.
            int index = SystemFont::AtlasIndex(*p);
            float left = static_cast<float>(m_systemFont->OffsetX() +
                                            (index % SystemFont::AtlasColumns) * SystemFont::GlyphWidth);
            float top = static_cast<float>(m_systemFont->OffsetY() +
                                           (index / SystemFont::AtlasColumns) * SystemFont::GlyphHeight);
            const float w = static_cast<float>(SystemFont::GlyphWidth);
            const float h = static_cast<float>(SystemFont::GlyphHeight);
            const float corners[4][2] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
            Vertex quad[4] = {};
            for (int i = 0; i < 4; ++i)
            {
                quad[i].x = static_cast<float>(penX) + corners[i][0];
                quad[i].y = static_cast<float>(penY) + corners[i][1];
                quad[i].u = left + corners[i][0];
                quad[i].v = top + corners[i][1];
                quad[i].colour = colour;
            }
            // Text blends by its alpha whatever the game's blend state.
            _Queue(*m_systemFont, false, BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha, quad);
        }
        // A space moves the pen too but queues no quad.
        penX += SystemFont::Advance;
    }
    return true;
}

void GlDevice::MeasureSystemText(const char* text, int32_t& width, int32_t& height) const
{
    int w = 0;
    int h = 0;
    SystemFont::Measure(text, w, h);
    width = w;
    height = h;
}

// Both numbers start at -1, and a free amount that is not above 0 is reported as 0.
int64_t GlDevice::AvailableTextureMemory()
{
    int64_t total = -1;
    int64_t free = -1;
    QueryCurrentVideoMemory(total, free);
    return free > 0 ? free : 0;
}

// Takes effect at the next Present, not at once. With (2, 1) that Present returns Lost,
// TestCooperativeLevel answers Lost twice and then NotReset, the first Reset fails, and the second
// goes through if the window mode can be set. Negative counts are taken as 0.
void GlDevice::SimulateLoss(int lostChecks, int failingResets)
{
    m_lossArmed = true;
    m_lostChecks = std::max(0, lostChecks);
    m_failingResets = std::max(0, failingResets);
}
} // namespace platform
