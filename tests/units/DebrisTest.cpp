// Debris on a small walled map: the clamp, gravity and the four probes with
// their bounces, the soft landing, floors passed through, the fading end and
// the smoke trail.

#include "tests/units/EffectTestLevel.h"
#include "units/Debris.h"
#include "units/NukeExplosion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using platform::BlendFactor;
using DrawCall = RecordingGraphicsDevice::DrawCall;

// A room of 64-pixel cells, solid all over: the inside runs from 64 to 319
// across and from 64 to 255 down.
constexpr const char* Room = "tile B Eg_TileBlock mask=solid\n"
                             "map\n"
                             "BBBBBB\n"
                             "B....B\n"
                             "B....B\n"
                             "B....B\n"
                             "BBBBBB\n"
                             "end\n";

class Debris : public EffectTestLevel
{
protected:
    void SetUp() override { StartLevel(Room); }

    CDebris* Piece(float x, float y, float vx, float vy, bool floorBounce = true)
    {
        auto* piece = Spawn<CDebris>(56, x, y);
        if (piece)
        {
            piece->m_velocityX = vx;
            piece->m_velocityY = vy;
            piece->m_floorBounce = floorBounce;
        }
        return piece;
    }

    // The piece's own draw among the level's.
    std::vector<DrawCall> PieceDraws(const CDebris& piece)
    {
        const platform::Texture* texture =
            Texture(piece.m_pCustomSprite ? *piece.m_pCustomSprite : CDebris::s_sprites[piece.m_spriteChoice]);
        std::vector<DrawCall> draws;
        for (const DrawCall& draw : world.RenderLevel())
            if (draw.texture == texture)
                draws.push_back(draw);
        return draws;
    }
};

TEST_F(Debris, OneUpdateBouncesOffWhatTheFirstProbeMeets)
{
    // 10 ms frames: the step is 2 x the velocity, gravity adds 0.01.
    const float g = 10.0f * 0.001f;
    struct Case
    {
        const char* what;
        float x, y, vx, vy;
        bool floorBounce;
        float wantVx, wantVy;
    } cases[] = {
        {"into the left wall", 70.0f, 150.0f, -2.0f, 0.0f, true, 1.0f, g},
        {"into the right wall", 314.0f, 150.0f, 2.0f, 0.0f, true, -1.0f, g},
        {"under the ceiling", 150.0f, 72.0f, 0.0f, -2.0f, true, 0.0f, (-2.0f + g) * -0.5f},
        {"onto the floor", 150.0f, 249.0f, 0.0f, 1.0f, true, 0.0f, (1.0f + g) * -0.5f},
        {"in the open, clamped", 150.0f, 150.0f, -9.0f, 9.0f, true, -5.0f, 5.0f + g},
        // Probing stops at the first bounce: the floor below is not
        // looked at in the update the left wall is met.
        {"into a corner", 70.0f, 250.5f, -2.0f, 0.5f, true, 1.0f, 0.5f + g},
        {"floor bounce cleared: through the floor", 150.0f, 249.0f, 0.0f, 1.0f, false, 0.0f, 1.0f + g},
        {"floor bounce cleared: under the ceiling", 150.0f, 72.0f, 0.0f, -2.0f, false, 0.0f, (-2.0f + g) * -0.5f},
        {"floor bounce cleared: into the wall", 70.0f, 150.0f, -2.0f, 0.0f, false, 1.0f, g},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CDebris* piece = Piece(c.x, c.y, c.vx, c.vy, c.floorBounce);
        ASSERT_NE(piece, nullptr);
        piece->m_spin = 0.1f;
        world.Step();
        EXPECT_EQ(piece->m_velocityX, c.wantVx);
        EXPECT_EQ(piece->m_velocityY, c.wantVy);
        // Moved by the velocity after the bounce; turned by the spin.
        EXPECT_EQ(piece->m_x, c.x + 2.0f * c.wantVx);
        EXPECT_EQ(piece->m_y, c.y + 2.0f * c.wantVy);
        EXPECT_FLOAT_EQ(piece->m_angle, 0.2f);
        EXPECT_TRUE(piece->m_smokeTrail.m_emitting);
        world.Level().RemoveObject(piece);
    }
}

TEST_F(Debris, ASoftLandingPutsThePieceToRest)
{
    // Falling at 0.06 its step reaches the floor: too slow to bounce.
    CDebris* piece = Piece(150.0f, 250.95f, 0.5f, 0.05f);
    ASSERT_NE(piece, nullptr);
    piece->m_spin = 0.3f;
    world.Step();
    EXPECT_EQ(piece->m_velocityX, 0.0f);
    EXPECT_EQ(piece->m_velocityY, 0.0f);
    EXPECT_EQ(piece->m_spin, 0.0f);
    EXPECT_FALSE(piece->m_smokeTrail.m_emitting);
    const float angle = piece->m_angle;
    world.Step(500);
    EXPECT_EQ(piece->m_x, 150.0f);
    EXPECT_GE(piece->m_y, 250.95f);
    EXPECT_LT(piece->m_y, 251.0f) << "it stays on the floor";
    EXPECT_EQ(piece->m_angle, angle);
    EXPECT_FALSE(piece->m_smokeTrail.m_emitting);

    // Falling through a floor without floor bounce, it never rests there.
    CDebris* falling = Piece(150.0f, 240.0f, 0.0f, 1.0f, false);
    world.Step(30);
    EXPECT_GT(falling->m_y, 290.0f);
    EXPECT_GT(falling->m_velocityY, 1.0f);
}

TEST_F(Debris, ItSmokesFadesOverItsLastSecondAndGoesAt10000Ms)
{
    // Falling through the floors, it never comes to rest (which would stop
    // its smoke early).
    CDebris* piece = Piece(150.0f, 150.0f, 0.0f, 0.0f, false);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->m_lifeLeft, 10000);
    // The trail draws at the level's camera.
    EXPECT_EQ(piece->m_smokeTrail.m_pLevel, &world.Level());
    world.Step(20);
    // The trail's particles first, then the piece.
    std::vector<const platform::Texture*> drawn;
    for (const DrawCall& draw : world.RenderLevel())
        if (draw.texture == Texture(CParticleEmitter::s_smokeSprite) ||
            draw.texture == Texture(CDebris::s_sprites[piece->m_spriteChoice]))
            drawn.push_back(draw.texture);
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn.front(), Texture(CParticleEmitter::s_smokeSprite));
    EXPECT_EQ(drawn.back(), Texture(CDebris::s_sprites[piece->m_spriteChoice]));

    struct Moment
    {
        int updates; // from the spawn
        uint32_t colour;
        bool smoking;
    } moments[] = {{899, 0xFFFFFFFFu, true}, {900, 0xFFFFFFFFu, false}, {950, 0x7FFFFFFFu, false},
                   {999, 0x02FFFFFFu, false}};
    int done = 20;
    for (const Moment& m : moments)
    {
        world.Step(m.updates - done);
        done = m.updates;
        SCOPED_TRACE(testing::Message() << "life " << piece->m_lifeLeft);
        EXPECT_EQ(piece->m_lifeLeft, 10000 - 10 * m.updates);
        const std::vector<DrawCall> draws = PieceDraws(*piece);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].colour, m.colour);
        EXPECT_EQ(piece->m_smokeTrail.m_emitting, m.smoking);
    }
    ASSERT_TRUE(InLevel(piece));
    world.Step();
    EXPECT_FALSE(InLevel(piece));
}

TEST_F(Debris, ACustomSpriteIsDrawnTurnedWithPlainAlpha)
{
    CDebris* piece = Piece(150.0f, 150.0f, 0.0f, 0.0f);
    ASSERT_NE(piece, nullptr);
    piece->m_pCustomSprite = &CNukeExplosion::s_glowSprite;
    piece->m_angle = 0.5f;
    const std::vector<DrawCall> draws = PieceDraws(*piece);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].angle, 0.5f);
    EXPECT_EQ(draws[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(draws[0].sourceBlend, BlendFactor::SourceAlpha);
    EXPECT_EQ(draws[0].destinationBlend, BlendFactor::InverseSourceAlpha);
}
} // namespace
