/*
 * Moves a crate that falls, bounces and can hang on the player ship's rope. The link has two ends,
 * m_attached here and m_pHatch in the ship, which Attach sets and Drop clears together. Update
 * first settles the cooldown and the pickup, then collects gravity and rope pull, lets ground and
 * walls correct the motion, and finally damps and integrates it. Sprite and sound buffers are
 * shared by the class, while the sound sources belong to the single hatch.
 */
#include "world/VortexHatch.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameFile.h"
#include "engine/sound/KSVAudioSource.h"
#include "world/FixtureParts.h"
#include "world/Level.h"
#include "world/PlayerShip.h"
#include "world/PointInRect.h"

#include <cmath>

CKVSprite CVortexHatch::s_sprite;
CKSVAudioBuffer CVortexHatch::s_landingSound;
CKSVAudioBuffer CVortexHatch::s_attachSound;

namespace
{
constexpr float Gravity = 0.54f;
constexpr float RopePull = 3.0f;
constexpr float CooldownMs = 2000.0f;
// Below this a velocity component is left undamped.
constexpr float RestingSpeed = 1.1920929e-07f;
// Half the box's width; the ground probes lie 20 px below (x, y), 30 px
// either side, the wall probes 37 px either side at y and y + 18.
constexpr float HalfWidth = 37.0f;
constexpr float BoxHeight = 32.0f;
constexpr platform::Rect CrateRect = {6, 13, 84, 45};

bool s_soundsLoaded = false;
} // namespace

CVortexHatch::~CVortexHatch()
{
    // The ship holds a plain pointer, which would dangle after this. It is left alone when it
    // names another hatch.
    if (CPlayerShip* ship = LevelShip(m_pLevel))
        if (ship->m_pHatch == this)
            ship->m_pHatch = nullptr;
    delete m_pLandingSound;
    delete m_pAttachSound;
}

void CVortexHatch::Drop()
{
    m_attached = 0;
    if (CPlayerShip* ship = LevelShip(m_pLevel))
        if (ship->m_pHatch == this)
            ship->m_pHatch = nullptr;
    // A hatch just dropped is usually still within rope length, so without the delay the next
    // Update would pick it up again.
    m_attachCooldown = CooldownMs;
}

void CVortexHatch::Attach()
{
    if (m_attachCooldown > 0.0f)
        return;
    m_attached = 1;
    if (CPlayerShip* ship = LevelShip(m_pLevel))
        ship->m_pHatch = this;
    PlayFixtureSound(m_pAttachSound, m_x, m_y);
}

void CVortexHatch::OnInit()
{
    CWorldObject::OnInit();
    m_hitPoints = -1;
    m_attached = 0;
    m_attachCooldown = 0.0f;
    m_velocityX = m_velocityY = 0.0f;
    NewFixtureSource(m_pLandingSound, s_landingSound, m_x, m_y);
    NewFixtureSource(m_pAttachSound, s_attachSound, m_x, m_y);
}

bool CVortexHatch::_IsBlocked(float x, float y)
{
    int32_t px = 0;
    int32_t py = 0;
    // Without a level, or at a point that has no int32 position, nothing blocks.
    if (!m_pLevel || !TruncatePoint(x, y, px, py))
        return false;
    return m_pLevel->m_tileMap.IsSolidAt(px, py) ||
           m_pLevel->FindObjectHitAtOtherSide(SIDE_PLAYER, static_cast<float>(px), static_cast<float>(py), this);
}

void CVortexHatch::Update()
{
    const float ms = GameFrameMs();
    if (m_attachCooldown > 0.0f)
        m_attachCooldown = m_attachCooldown - ms;
    CPlayerShip* ship = LevelShip(m_pLevel);
    // The level is used only after a ship was found.
    if (!m_attached && ship && m_pLevel->DistanceToPlayer(this) < RopeLength && ship->m_hitPoints != -1)
        Attach();

    // Rebuilt on each update, so the rope's pull doesn't build up from one to the next.
    m_accelerationX = 0.0f;
    m_accelerationY = Gravity;
    if (m_attached && ship)
    {
        const float dx = m_x - ship->m_x;
        const float dy = m_y - ship->m_y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // A taut rope pulls the hatch towards the ship and drags the ship
        // towards the hatch (its velocity is in pixels per 5 ms).
        if (distance > RopeLength)
        {
            // The unit vector points from ship to hatch. With the hatch 100 px straight below, it
            // is (0, 1): the hatch's acceleration becomes 0.54 - 3 = -2.46, upwards, and in 35 ms
            // the ship gains 1 of downward velocity.
            const float ux = dx / distance;
            const float uy = dy / distance;
            m_accelerationX = m_accelerationX - RopePull * ux;
            m_accelerationY = Gravity - RopePull * uy;
            ship->m_velocityX = ship->m_velocityX + ux * ms / 35.0f;
            ship->m_velocityY = ship->m_velocityY + uy * ms / 35.0f;
        }
    }

    const float ground = m_y + 20.0f;
    if (_IsBlocked(m_x, ground) || _IsBlocked(m_x - 30.0f, ground) || _IsBlocked(m_x + 30.0f, ground))
    {
        // Only downward motion is stopped, so a rope pulling up can still lift the hatch off the
        // ground.
        if (m_velocityY > 0.0f || m_accelerationY > 0.0f)
        {
            // Tested before the velocity is zeroed; a hatch at rest has none, so the sound doesn't
            // repeat.
            if (!m_attached && m_velocityY > 0.0f)
                PlayFixtureSound(m_pLandingSound, m_x, m_y);
            m_velocityY = 0.0f;
            m_accelerationY = 0.0f;
        }
    }

    const float lower = m_y + 18.0f;
    // The sign test keeps a hatch that is still touching the wall after a bounce from being turned
    // back into it.
    if ((_IsBlocked(m_x - HalfWidth, m_y) || _IsBlocked(m_x - HalfWidth, lower)) && m_velocityX < 0.0f)
        m_velocityX = -m_velocityX;
    else if ((_IsBlocked(m_x + HalfWidth, m_y) || _IsBlocked(m_x + HalfWidth, lower)) && m_velocityX > 0.0f)
        m_velocityX = -m_velocityX;

    // 0.2 % less a millisecond.
    for (float* velocity : {&m_velocityX, &m_velocityY})
        if (std::fabs(*velocity) > RestingSpeed)
            *velocity = *velocity - *velocity * 0.02f * ms * 0.1f;

    // Velocity first, then position with the new velocity: from rest, 30 ms of gravity give 0.54
    // and move the hatch 0.54 px.
    m_velocityX = m_velocityX + m_accelerationX * ms / 30.0f;
    m_velocityY = m_velocityY + m_accelerationY * ms / 30.0f;
    m_x = m_x + m_velocityX * ms / 30.0f;
    m_y = m_y + m_velocityY * ms / 30.0f;
}

bool CVortexHatch::Load(CGameFile& file)
{
    return CWorldObject::Load(file) && RootIsFinite(*this);
}

void CVortexHatch::Render()
{
    CSpriteFrame* frame = s_sprite.GetFrame(0);
    int32_t sx = 0;
    int32_t sy = 0;
    if (frame && FixtureScreenPoint(m_pLevel, m_x, m_y, sx, sy))
        frame->DrawRect(sx - static_cast<int32_t>(HalfWidth), sy, CrateRect);
}

bool CVortexHatch::HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other)
{
    int32_t box[4];
    // A box that can't be expressed in int32 coordinates counts as no hit.
    return !IsShip(other) && TruncateBox(m_x - HalfWidth, m_y, m_x + HalfWidth, m_y + BoxHeight, box) &&
           BoxContactTest(box, x, y, radius, contactOut);
}

void CVortexHatch::LoadSprites()
{
    LoadFixtureSprite(s_sprite, "Hatch");
}

void CVortexHatch::LoadSounds()
{
    if (s_soundsLoaded)
        return;
    s_landingSound.Load("HatchDropped.WAV");
    s_attachSound.Load("HatchAttached.wav");
    s_soundsLoaded = true;
}

void CVortexHatch::ReleaseResources()
{
    s_sprite.Release();
    s_landingSound.Release();
    s_attachSound.Release();
    // Cleared with the buffers, so that LoadSounds fills them again.
    s_soundsLoaded = false;
}
