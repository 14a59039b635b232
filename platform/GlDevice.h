#pragma once

#include "platform/GraphicsDevice.h"
#include "platform/GlShared.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform
{
class GlTexture;

// The graphics device on an OpenGL 3.3 core context of the game window.
// The game draws into an offscreen target of the back-buffer size; Present
// draws that target into the window at the largest 4:3 size with black
// bars, through the gamma look-up.
//
// Sprite draws are queued as quads with the state they were drawn with
// (texture, sampling, blend factors) and sent to the GPU in order whenever
// the picture is needed (end of scene, clear, viewport change, read-back,
// present, or a texture of the queue changing or going away), so the
// picture is the same as one draw at a time.  Small textures share pages
// (GlTexture), so that one GL draw call takes a whole run of quads of one
// blend state whatever frames they show: the game's every frame is a
// texture of its own, and a draw call per frame would cost more than the
// drawing.
class GlDevice : public GraphicsDevice
{
public:
    GlDevice(Window& window);
    ~GlDevice() override;

    // Makes the context and the GPU objects; false with the reason.
    bool Initialize(const PresentParameters& parameters, std::string& error);

    std::unique_ptr<Texture> CreateTexture(int32_t width, int32_t height, TextureFormat format,
                                           uint32_t* errorCode) override;
    std::unique_ptr<SpriteBatch> CreateSpriteBatch() override;
    std::unique_ptr<UploadContext> CreateUploadContext() override;

    void SetSourceBlend(BlendFactor factor) override { m_sourceBlend = factor; }
    void SetDestinationBlend(BlendFactor factor) override { m_destinationBlend = factor; }
    BlendFactor SourceBlend() const override { return m_sourceBlend; }
    BlendFactor DestinationBlend() const override { return m_destinationBlend; }

    bool Clear(uint32_t colour) override;
    bool SetViewport(const Viewport& viewport) override;
    Viewport GetViewport() const override { return m_viewport; }

    bool BeginScene() override;
    bool EndScene() override;
    bool InScene() const override { return m_inScene; }
    PresentResult Present() override;

    DeviceStatus TestCooperativeLevel() override;
    bool Reset(const PresentParameters& parameters, uint32_t& errorCode) override;

    void SetGammaRamp(const uint16_t ramp[256]) override;

    bool ReadBackBuffer(std::vector<uint32_t>& pixels) override;
    bool ReadPresentedPicture(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) override;

    bool DrawSystemText(int32_t x, int32_t y, uint32_t colour, const char* text) override;
    void MeasureSystemText(const char* text, int32_t& width, int32_t& height) const override;

    int64_t AvailableTextureMemory() override;

    void SimulateLoss(int lostChecks, int failingResets) override;

    // The sprite batch's draw.
    bool QueueSprite(const Texture* texture, const Rect* source, const Vec2* scaling, const Vec2* rotationCentre,
                     float angle, const Vec2* translation, uint32_t colour);
    // A texture of the queue is about to change or go away.
    void FlushIfUsing(unsigned textureName);
    // A page region of a texture destroyed on the drawing thread: back to
    // its page once the GPU has finished the draws sent so far.
    void FreeRegionLater(int kind, const TextureAtlas::Region& region, int width, int height);

private:
    struct Vertex
    {
        float x, y;
        float u, v;         // in texels of the GL texture (the page)
        uint32_t colour;    // ARGB word, read by the shader as BGRA bytes
        uint16_t region[4]; // the texture on its page: left, top, right, bottom
        uint8_t linear;     // 1: bilinear sampling, 0: nearest
        uint8_t unused[3];
    };
    // A run of quads of one GL texture and one blend state, sent as one
    // draw call.
    struct Command
    {
        unsigned texture;
        BlendFactor source;
        BlendFactor destination;
        uint32_t firstQuad;
        uint32_t quadCount;
    };

    void _Queue(const GlTexture& texture, bool linear, BlendFactor source, BlendFactor destination, Vertex quad[4]);
    void _Flush();
    void _BindTarget();
    void _DrawPresentPass(int drawableWidth, int drawableHeight);
    bool _ApplyWindowMode(const PresentParameters& parameters);
    void _ApplySwapInterval(SwapInterval interval);
    bool _MakeSystemFont();
    void _DestroyObjects();
    // Fences what was freed since the last call; gives back the regions
    // whose fences the GPU has passed.
    void _RetireRegions();

    Window& m_window;
    void* m_context = nullptr; // SDL_GLContext
    std::shared_ptr<GlShared> m_shared;

    unsigned m_target = 0;        // framebuffer object
    unsigned m_targetTexture = 0; // its colour
    unsigned m_spriteProgram = 0;
    int m_spriteTargetSize = -1;  // uniform location
    unsigned m_presentProgram = 0;
    unsigned m_vertexArray = 0;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
    unsigned m_presentArray = 0;
    unsigned m_linearSampler = 0;
    unsigned m_gammaTexture = 0;

    std::unique_ptr<GlTexture> m_systemFont;

    std::vector<Vertex> m_vertices;
    std::vector<Command> m_commands;

    struct FreedRegion
    {
        int kind;
        TextureAtlas::Region region;
        int width;
        int height;
    };
    struct Retiring
    {
        void* fence; // GLsync
        std::vector<FreedRegion> regions;
    };
    std::vector<FreedRegion> m_freed;
    std::vector<Retiring> m_retiring;

    BlendFactor m_sourceBlend = BlendFactor::SourceAlpha;
    BlendFactor m_destinationBlend = BlendFactor::InverseSourceAlpha;
    Viewport m_viewport;
    bool m_inScene = false;

    // The test loss: armed (the next Present reports it), lost, checks that
    // still answer Lost, resets that still fail.
    bool m_lossArmed = false;
    bool m_lost = false;
    int m_lostChecks = 0;
    int m_failingResets = 0;
};
} // namespace platform
