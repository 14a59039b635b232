#pragma once

#include "engine/graphics/KVSprite.h"
#include "units/Flier.h"
#include "units/PreTurnedFrames.h"

#include <cstdint>

class CSpriteFrame;

// The class-wide picture of a flier drawn from 72 pre-turned frames, with
// its two engine flames, and the drawing the classes so drawn share: the
// gun, the frame for the heading turned by what is left over, the
// splinters, and the flames with their glows, additive.
class CFlierFrames
{
public:
    static constexpr int32_t FrameCount = PreTurnedFrameCount;

    struct Look
    {
        const char* spriteName;
        // (across, along the heading) from the centre, backwards.
        float flames[2][2];
        uint32_t flameRgb;
        uint32_t glowRgb;
        // The flames go before the hull, so the hull covers them.
        bool flamesUnderHull = false;
    };

    explicit CFlierFrames(const Look& look) : m_look(look) {}
    CFlierFrames(const CFlierFrames&) = delete;
    CFlierFrames& operator=(const CFlierFrames&) = delete;

    // The sprite and its pre-turned frames; skipped when loaded.
    void Load();
    void Release();
    void Render(CFlier& flier) const;

    // The table entry for a heading, 0-71 for any finite angle (also a
    // level file's, never brought into [0, 2 pi)), 0 for any other.
    static int32_t FrameIndex(float angle);
    // The turn beyond that frame at a rotation step; 0 for a heading that
    // is not finite.
    static float LeftoverTurn(float angle, float step);

    Look m_look;
    CKVSprite m_sprite;
    // Entries past a shorter sprite's end stay null and draw nothing.
    CSpriteFrame* m_frames[FrameCount] = {};
    bool m_loaded = false;

private:
    void _RenderFlames(const CFlier& flier, int32_t sx, int32_t sy) const;
};

// The base of the classes drawn from pre-turned frames: their drawing and
// class resources come from the class's own frames, Unit::s_frames.
template <class Unit>
class CTurnedFlier : public CFlier
{
public:
    void Render() override { Unit::s_frames.Render(*this); }
    static void LoadSprites() { Unit::s_frames.Load(); }
    static void ReleaseResources() { Unit::s_frames.Release(); }

protected:
    using CFlier::CFlier;
};
