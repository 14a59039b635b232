/*
 * Flies, arms, damages, kills, revives and draws the player's ship. OnInit builds weapons, hull
 * and shield from the level's settings, so m_pLevel has to be set before it; control calls then
 * change angle, thrust and selection, and Update turns them into movement once a frame. Die
 * empties the weapon lists and starts m_deathTimer, which Update and Render both follow until
 * _Respawn runs OnInit again. The three lists own the weapons and the selected pointers merely
 * refer to them, so code that removes a weapon must also deal with the selection. Sprites and
 * sounds are class-wide, and OnInit creates its audio sources from those sounds.
 */
#include "world/PlayerShip.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameRand.h"
#include "engine/app/GameSettings.h"
#include "engine/app/GameTrace.h"
#include "engine/app/Vector2.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/input/InputLayer.h"
#include "engine/sound/KSVAudioSource.h"
#include "units/EffectParts.h"
#include "units/PreTurnedFrames.h"
#include "units/WallBounce.h"
#include "units/Weapon.h"
#include "units/WeaponFactory.h"
#include "world/Hud.h"
#include "world/Level.h"
#include "world/PlayerSettings.h"
#include "world/VortexHatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CKVSprite CPlayerShip::s_shipSprite;
CSpriteFrame* CPlayerShip::s_shipFrames[FrameCount] = {};
CKVSprite CPlayerShip::s_shieldSprite;
CKVSprite CPlayerShip::s_deathSprite;
CKVSprite CPlayerShip::s_glowSprite;
CKVSprite CPlayerShip::s_smokeSprite;
CKVSprite CPlayerShip::s_flameSprite;
CKSVAudioBuffer CPlayerShip::s_thrustSound;
CKSVAudioBuffer CPlayerShip::s_ricochetSounds[RicochetCount];
float CPlayerShip::s_shieldAngle = 0.0f;

namespace
{
constexpr float Pi = 3.14159265f;
constexpr float TwoPi = 6.28318530f;
constexpr float ThreeHalfPi = 4.71238898f;
// 72 frames over a turn.
constexpr float FramesPerRadian = 11.45916f;
// Values this close to 0 count as 0: drag and decay leave them alone.
constexpr float Tiny = 1.192093e-7f;
// In half turns a second, since the turning code multiplies by Pi: 1.5 is 270 degrees a second.
constexpr float MaxTurnRate = 1.5f;
// Caps the thrust the mouse can give at (245 - 105) * 0.0005 = 0.07.
constexpr float MaxMouseDistance = 245.0f;
// Below this the mouse steers without thrust.
constexpr float MouseDeadZone = 105.0f;
// The probe points' distance from the centre, inside the 25 px hit circle.
constexpr float ProbeReach = 22.0f;
constexpr int32_t FullHull = 250;
constexpr int32_t BasicGun = 1;
constexpr int32_t TopUpgradeLevel = 4;
// Weapons hang at this offset in the ship's frame.
constexpr float MountX = 0.0f;
constexpr float MountY = 42.0f;
// The new ship fades in over the death burst's last 1500 ms.
constexpr int32_t FadeInMs = 1500;
// The rope's picture is 83 px long.
constexpr float RopeStretchPerPixel = 0.01204819f;
const platform::Rect RopeRect = {1, 1, 84, 9};

// The primary kinds in their rank order: keys 1-7.
constexpr int32_t PrimaryRanks[] = {1, 2, 3, 6, 4, 5, 7};

const char* const RicochetNames[CPlayerShip::RicochetCount] = {"RICO3.wav", "RICO5.wav", "RICO6.wav", "RICO7.wav"};

bool s_spritesLoaded = false;
bool s_soundsLoaded = false;

float Seconds()
{
    return GameFrameMs() * 0.001f;
}

uint32_t Grey(int32_t value)
{
    // Copies the value into all four bytes, alpha included: 128 becomes 0x80808080. It must lie in
    // 0-255, or it carries into the next byte.
    return static_cast<uint32_t>(value) * 0x01010101u;
}

int32_t IndexOfKind(const std::vector<CWeapon*>& weapons, int32_t kind)
{
    for (size_t i = 0; i < weapons.size(); ++i)
        if (weapons[i]->GetKind() == kind)
            return static_cast<int32_t>(i);
    return -1;
}

// The index after (step 1) or before (step -1) the first weapon of the
// selected one's kind, wrapping at both ends.
int32_t SteppedIndex(const std::vector<CWeapon*>& weapons, CWeapon* selected, int32_t step)
{
    const int32_t count = static_cast<int32_t>(weapons.size());
    // The list must not be empty. With three weapons, a step forward from index 2 gives 0 and a
    // step back from 0 gives 2.
    int32_t index = IndexOfKind(weapons, selected->GetKind()) + step;
    if (index >= count)
        index = 0;
    else if (index < 0)
        index = count - 1;
    return index;
}

bool RightButtonHeld()
{
    CApplicationManager* app = g_pApplicationManager;
    // Without an application or input layer the button counts as up.
    return app && app->m_pInput && (app->m_pInput->m_mouse.m_state.buttons[1] & platform::Held);
}

// The weapon built from the record at index; when the index lies outside
// the records or its record built nothing, the first weapon built (null
// when none was).
CWeapon* BuiltAt(const std::vector<CWeapon*>& built, int32_t index)
{
    if (index >= 0 && index < static_cast<int32_t>(built.size()) && built[static_cast<size_t>(index)])
        return built[static_cast<size_t>(index)];
    for (CWeapon* weapon : built)
        if (weapon)
            return weapon;
    return nullptr;
}

KeyframeKey DeathKey(int32_t time, float scale, float angle, uint8_t alpha)
{
    KeyframeKey key;
    key.time = time;
    key.scaleX = scale;
    key.scaleY = scale;
    key.angle = angle;
    key.red = key.green = key.blue = 255;
    key.alpha = alpha;
    return key;
}
} // namespace

CPlayerShip::CPlayerShip()
{
    m_x = 200.0f;
    m_y = 200.0f;
    // The heading is (sin, cos) of the angle and y grows down the screen, so Pi points up and a
    // growing angle turns left.
    m_angle = Pi;
    m_radius = 25;
    // The square of m_radius; the two have to change together.
    m_radiusSquared = 625;
    // Steps of 10 degrees at detail 1, 20 at detail 0 and 5 otherwise. LeftoverTurn returns the
    // part of the angle beyond the last whole step.
    if (GraphicsDetail == 1)
        m_rotationStep = 0.1745329f;
    else if (GraphicsDetail == 0)
        m_rotationStep = 0.3490658f;
    else
        m_rotationStep = 0.0872665f;
    // Times count up from the death, while m_deathTimer counts down, so Render looks the track up
    // at DeathMs - m_deathTimer. The burst has alpha 0 at the first two keys, 255 at the next two
    // and 0 again at the end.
    m_deathTrack.AddKey(DeathKey(0, 1.0f, 0.0f, 0));
    m_deathTrack.AddKey(DeathKey(1500, 2.0f, Pi / 2.0f, 0));
    m_deathTrack.AddKey(DeathKey(2000, 2.0f, Pi, 255));
    m_deathTrack.AddKey(DeathKey(3000, 2.0f, TwoPi, 255));
    m_deathTrack.AddKey(DeathKey(DeathMs, 12.0f, 3.0f * Pi, 0));
}

CPlayerShip::~CPlayerShip()
{
    // Covers only weapons still in the lists; those adopted by the level's effects have left them.
    // Sources that OnInit has not created are null, which delete accepts.
    _DeleteWeapons();
    delete m_pThrustSource;
    for (CKSVAudioSource* source : m_pRicochetSources)
        delete source;
}

void CPlayerShip::Reset()
{
    CWorldObject::Reset();
    m_hitPoints = 100;
    m_hoverPhase = 0.0f;
    m_mouseDistance = 0.0f;
}

bool CPlayerShip::HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other)
{
    // A dead ship reports no contact, so nothing hits its burst through this test.
    if (_IsDead())
        return false;
    return CWorldObject::HitTest(x, y, radius, contactOut, other);
}

// ---------------------------------------------------------------------------
// Controls.

void CPlayerShip::TurnLeft()
{
    if (_IsDead())
        return;
    // Keeps the size of the rate and forces its sign, so a switch from right to left carries over
    // the turning speed already built up. Update's decay wears it down.
    m_turnRate = std::fabs(m_turnRate);
    // One step may overshoot the limit.
    if (m_turnRate < MaxTurnRate)
        m_turnRate = m_turnRate + Seconds() * 6.0f;
    m_angle = m_angle + Seconds() * m_turnRate * Pi;
}

void CPlayerShip::TurnRight()
{
    if (_IsDead())
        return;
    // Stored negative, so the same addition below turns the ship the other way.
    m_turnRate = -std::fabs(m_turnRate);
    if (m_turnRate > -MaxTurnRate)
        m_turnRate = m_turnRate - Seconds() * 6.0f;
    m_angle = m_angle + Seconds() * m_turnRate * Pi;
}

void CPlayerShip::ThrustForward()
{
    if (_IsDead())
        return;
    // There is no limit here; the drag in _FlyAndCollide sets one. Gaining 0.5 a second against a
    // loss of 8 times the speed a second, thrust settles near 0.06.
    m_thrustSpeed = m_thrustSpeed + Seconds() * 0.5f;
    // A flame needs a second to grow from 0 to 255. The last step may pass 255, which
    // _FlyAndCollide clips.
    if (m_mainThruster.m_intensity < 255.0f)
        m_mainThruster.m_intensity = m_mainThruster.m_intensity + 255.0f * GameFrameMs() * 0.001f;
}

void CPlayerShip::ThrustBackward()
{
    if (_IsDead())
        return;
    // Negative thrust pushes against the heading, and the two reverse flames grow in place of the
    // main one.
    m_thrustSpeed = m_thrustSpeed - Seconds() * 0.5f;
    for (CThruster& thruster : m_reverseThrusters)
        if (thruster.m_intensity < 255.0f)
            thruster.m_intensity = thruster.m_intensity + 255.0f * GameFrameMs() * 0.001f;
}

void CPlayerShip::Fire()
{
    if (_IsDead())
        return;
    // Recoil follows only a shot that the primary reports as fired: half a unit of velocity
    // against the heading. The secondary is tried whatever the primary did and gives no recoil.
    if (m_pSelectedPrimary && m_pSelectedPrimary->Fire())
    {
        m_velocityX = m_velocityX - std::sin(m_angle) * 0.5f;
        m_velocityY = m_velocityY - std::cos(m_angle) * 0.5f;
    }
    if (m_pSelectedSecondary)
        m_pSelectedSecondary->Fire();
}

void CPlayerShip::UseItem()
{
    if (!_IsDead() && m_pSelectedItem)
        m_pSelectedItem->Fire();
}

void CPlayerShip::OnFireReleased()
{
    if (!_IsDead() && m_pSelectedPrimary)
        m_pSelectedPrimary->OnFireReleased();
}

void CPlayerShip::SelectPrimaryByDigit(int32_t digit)
{
    if (_IsDead() || digit < 0 || digit >= static_cast<int32_t>(std::size(PrimaryRanks)))
        return;
    // digit counts from 0 and indexes the rank table, so digit 3 looks for kind 6. If the ship
    // carries no weapon of that kind, the selection stays.
    const int32_t index = IndexOfKind(m_primaries, PrimaryRanks[digit]);
    if (index != -1)
        m_pSelectedPrimary = m_primaries[static_cast<size_t>(index)];
}

void CPlayerShip::NextPrimary()
{
    // A selected weapon implies a list that is not empty, which SteppedIndex and the indexing rely
    // on. PreviousPrimary and NextItem lean on the same rule.
    if (!_IsDead() && m_pSelectedPrimary)
        m_pSelectedPrimary = m_primaries[static_cast<size_t>(SteppedIndex(m_primaries, m_pSelectedPrimary, 1))];
}

void CPlayerShip::PreviousPrimary()
{
    if (!_IsDead() && m_pSelectedPrimary)
        m_pSelectedPrimary = m_primaries[static_cast<size_t>(SteppedIndex(m_primaries, m_pSelectedPrimary, -1))];
}

void CPlayerShip::NextItem()
{
    if (!_IsDead() && m_pSelectedItem)
        m_pSelectedItem = m_items[static_cast<size_t>(SteppedIndex(m_items, m_pSelectedItem, 1))];
}

void CPlayerShip::OnMouseButtonDown(int32_t button)
{
    // Button 1 brakes, and while it is held Update gives no mouse thrust, so the two do not work
    // against each other.
    if (button == 0)
        Fire();
    else if (button == 1)
        ThrustBackward();
}

void CPlayerShip::OnMouseButtonUp(int32_t button)
{
    if (button == 0)
        OnFireReleased();
    else if (button == 2)
        NextPrimary();
}

void CPlayerShip::ApplyMouseSteering(float angle, float distance)
{
    // The cursor's angle replaces the ship's only while the HUD's mouse timer runs; after that the
    // turn calls steer undisturbed. The distance is stored either way, and Update tests the timer
    // again before using it.
    if (g_pHud && g_pHud->m_mouseTimer > 0.0f)
        m_angle = angle;
    m_mouseDistance = std::min(distance, MaxMouseDistance);
}

// ---------------------------------------------------------------------------
// A frame.

void CPlayerShip::Update()
{
    UpdateEffects();
    // The HUD computes its values after the level: these are last frame's.
    if (g_pHud)
        ApplyMouseSteering(g_pHud->m_cursorAngle, g_pHud->m_cursorDistance);
    if (_IsDead())
    {
        _UpdateDead();
        return;
    }
    const float ms = GameFrameMs();
    // One added turn is enough for angles above -TwoPi, and fmod then brings the result below
    // TwoPi.
    if (m_angle <= 0.0f)
        m_angle = m_angle + TwoPi;
    m_angle = std::fmod(m_angle, TwoPi);
    // May end below 0, so the tests of this value ask for above 0 or not, rather than for exactly
    // 0.
    if (m_invulnerability > 0)
        m_invulnerability -= static_cast<int32_t>(ms);

    // Sets the thrust instead of adding to it, so speed follows the cursor: distance 205 gives
    // 0.05. Inside the dead zone thrust is left to the keys and the drag.
    if (m_mouseDistance > MouseDeadZone && g_pHud && g_pHud->m_mouseTimer > 0.0f && !RightButtonHeld())
    {
        m_thrustSpeed = (m_mouseDistance - MouseDeadZone) * 0.0005f;
        if (m_mainThruster.m_intensity < 255.0f)
            m_mainThruster.m_intensity = m_mainThruster.m_intensity + 255.0f * ms * 0.001f;
    }
    _FlyAndCollide(ms);

    m_mainThruster.Update();
    for (CThruster& thruster : m_reverseThrusters)
        thruster.Update();
    for (std::vector<CWeapon*>* list : {&m_primaries, &m_secondaries, &m_items})
        for (CWeapon* weapon : *list)
            weapon->Update();
    m_splinters.Update();
    const float f = ms * 0.001f * 200.0f;
    // Sheds the turn rate at 4 times its value a second, in either direction: a 16 ms frame has f
    // 3.2 and takes off 6.4 percent.
    if (std::fabs(m_turnRate) > Tiny)
        m_turnRate = m_turnRate - m_turnRate * 0.02f * f;
    // Comes after the loop over the weapons because it erases from the same lists. A weapon that
    // finishes in this frame's update can leave in the same frame.
    _HandOverSpentWeapons();
}

void CPlayerShip::_FlyAndCollide(float ms)
{
    // Velocities are pixels per 5 ms.
    const float f = ms * 0.001f * 200.0f;
    // f counts the 5 ms steps in the frame, 3.2 at 16 ms, so this drag takes about 11 percent of
    // the velocity in such a frame. Drag comes before the new thrust is added below.
    if (std::fabs(m_velocityX) > Tiny)
        m_velocityX = m_velocityX - m_velocityX * 0.04f * f * 0.85f;
    if (std::fabs(m_velocityY) > Tiny)
        m_velocityY = m_velocityY - m_velocityY * 0.04f * f * 0.85f;
    if (std::fabs(m_thrustSpeed) > Tiny)
        m_thrustSpeed = m_thrustSpeed - m_thrustSpeed * 0.04f * f;
    m_hoverPhase = m_hoverPhase + ms * 0.001f;
    m_velocityX = m_velocityX + std::sin(m_angle) * m_thrustSpeed * f;
    m_velocityY = m_velocityY + std::cos(m_angle) * m_thrustSpeed * f;

    CThruster& main = m_mainThruster;
    // Each flame dies down unless thrust works in its direction, so a coasting ship loses both.
    // The loss reaches the whole value at f 5, a 25 ms frame, and longer frames overshoot below 0.
    if (m_thrustSpeed < 0.001f)
        main.m_intensity = main.m_intensity - main.m_intensity * 0.2f * f;
    if (m_thrustSpeed > -0.001f)
        for (CThruster& thruster : m_reverseThrusters)
            thruster.m_intensity = thruster.m_intensity - thruster.m_intensity * 0.2f * f;
    // Decay alone only approaches 0, so a small rest is cut off here.
    if (main.m_intensity > -0.1f && main.m_intensity < 0.1f)
        main.m_intensity = 0.0f;
    // The braking flames go out together, on the first one's value.
    if (m_reverseThrusters[0].m_intensity > -0.1f && m_reverseThrusters[0].m_intensity < 0.1f)
        m_reverseThrusters[0].m_intensity = m_reverseThrusters[1].m_intensity = 0.0f;

    // Without real thrust the ship falls or hovers. Hovering moves m_y directly and leaves the
    // velocity alone, so it builds no momentum; the phase gains 1 radian a second, which makes a
    // swing of about 20 px every 6.3 seconds.
    if (m_thrustSpeed > -0.001f && m_thrustSpeed < 0.001f)
    {
        if (GravityOn)
            m_velocityY = m_velocityY + f / 70.0f;
        else
            m_y = m_y + std::sin(m_hoverPhase) * ms * 0.001f * 10.0f;
    }
    main.m_intensity = std::min(main.m_intensity, 255.0f);
    for (CThruster& thruster : m_reverseThrusters)
        thruster.m_intensity = std::min(thruster.m_intensity, 255.0f);

    if (m_pThrustSource)
    {
        // A long frame's decay overshoots below 0, and OpenAL refuses a
        // negative gain: the hum is silent until the flames recover.
        int32_t v = static_cast<int32_t>(std::max(main.m_intensity, m_reverseThrusters[0].m_intensity));
        v = std::max(v, 0);
        // The stronger flame drives the hum: at 255 the volume is about 0.06 and the pitch about
        // 1.25, and at 0 the hum is silent at normal pitch.
        m_pThrustSource->m_volume = static_cast<float>(v) / 4096.0f;
        m_pThrustSource->UpdateGain();
        m_pThrustSource->SetPitch(1.0f + static_cast<float>(v) / 1024.0f);
    }
    if (std::fabs(m_thrustSpeed) <= Tiny)
        m_thrustSpeed = 0.0f;

    // The probes look one frame's displacement ahead; the move is three
    // quarters of it.
    const float dx = m_velocityX * f;
    const float dy = m_velocityY * f;
    const float probes[4][2] = {
        {m_x - ProbeReach, m_y}, {m_x, m_y - ProbeReach}, {m_x + ProbeReach, m_y}, {m_x, m_y + ProbeReach}};
    // Stops at the first probe that meets a wall, in the order left, up, right, down, so one frame
    // handles at most one bounce. In a corner the other wall waits for a later frame.
    for (const float* probe : probes)
        if (_ProbeWall(probe[0], probe[1], dx, dy))
            break;
    // Reads the velocity again instead of reusing dx and dy, so a bounce found by the probes
    // already counts for this move. Velocity 2 in a 16 ms frame is probed 6.4 px ahead and moved
    // 4.8 px.
    m_x = m_x + m_velocityX * f * 0.75f;
    m_y = m_y + m_velocityY * f * 0.75f;
}

bool CPlayerShip::_ProbeWall(float px, float py, float dx, float dy)
{
    return m_pLevel && BounceOffWall(m_pLevel->m_tileMap, px, py, dx, dy, m_velocityX, m_velocityY, m_splinters);
}

void CPlayerShip::_HandOverSpentWeapons()
{
    // The next weapon takes over the spent one's fire cycle, so it cannot
    // fire at once.
    auto handOver = [this](CWeapon*& selected, std::vector<CWeapon*>& list) {
        // The copy is needed because selected is a reference to the ship's own pointer, which is
        // cleared below while the weapon is still being handed on.
        CWeapon* spent = selected;
        if (!spent || spent->m_ammunition > 0 || !spent->IsFinished())
            return;
        const float cooldown = spent->m_cooldownTime;
        const int32_t fireState = spent->m_fireState;
        // Out of the list before it is adopted or deleted, so _DeleteWeapons cannot delete it a
        // second time.
        std::erase(list, spent);
        selected = nullptr;
        if (m_pLevel)
            m_pLevel->m_effects.AdoptWeapon(spent);
        else
            delete spent;
        if (list.empty())
            return;
        selected = list.back();
        selected->m_cooldownTimer = cooldown;
        selected->m_fireState = fireState;
    };
    // Primaries take no part: their records hold an upgrade level where these hold ammunition.
    handOver(m_pSelectedItem, m_items);
    handOver(m_pSelectedSecondary, m_secondaries);
}

bool CPlayerShip::_HasLivesLeft() const
{
    // A missing level or settings counts as no lives. That also guards _Respawn, which follows
    // both pointers without testing them.
    return m_pLevel && m_pLevel->m_pSettings && m_pLevel->m_pSettings->m_lives > 0;
}

void CPlayerShip::_UpdateDead()
{
    if (!_HasLivesLeft())
    {
        // The last ship stays in its burst's first moment; the game-over
        // question follows the fade to black.
        if (!(g_pGraphicsLayer && g_pGraphicsLayer->m_fadeActive) && g_pApplicationManager)
            g_pApplicationManager->SendGameEvent(2, 0, 0);
        return;
    }
    // The frame that brings the timer to 0 or below still returns here; the respawn comes with the
    // next update. In between the timer can be negative, which Render allows for.
    if (m_deathTimer > 0)
    {
        m_deathTimer -= static_cast<int32_t>(GameFrameMs());
        m_deathAnimator.Update();
        if (m_deathTimer <= 0)
            GameTrace("PlayerShip", 270, "SpawnEnded");
        return;
    }
    _Respawn();
}

void CPlayerShip::_Respawn()
{
    // OnInit appends to the weapon lists, so they have to be empty before it runs.
    _DeleteWeapons();
    m_pLevel->m_pSettings->m_lives -= 1;
    OnInit();
    // After OnInit on purpose, since that call copies hull and shield from the settings: a new
    // ship starts with full hull and no shield.
    m_shield = 0;
    m_hitPoints = FullHull;
}

// ---------------------------------------------------------------------------
// Weapons, damage and death.

void CPlayerShip::_DeleteWeapons()
{
    for (std::vector<CWeapon*>* list : {&m_primaries, &m_secondaries, &m_items})
    {
        for (CWeapon* weapon : *list)
            delete weapon;
        // Swapping with an empty vector gives the storage back as well, where clear would keep it.
        std::vector<CWeapon*>().swap(*list);
    }
    // The weapons are gone, so these would point at freed memory.
    m_pSelectedPrimary = nullptr;
    m_pSelectedSecondary = nullptr;
    m_pSelectedItem = nullptr;
}

void CPlayerShip::TakeDamage(int32_t amount, const float contact[2], float force)
{
    // Invulnerability skips shield and hull loss only. The knockback still applies, and as amount
    // keeps its value, the ricochet still sounds.
    if (m_invulnerability <= 0)
    {
        if (m_shield > 0)
        {
            if (m_shield - amount < 0)
            {
                // Uses the old shield, so it has to come before the shield is zeroed. Shield 30
                // against 50 leaves 20 for the hull; shield 50 against 50 leaves 0 for both, and
                // such a fully absorbed hit makes no ricochet sound.
                amount = amount - m_shield;
                m_shield = 0;
            }
            else
            {
                m_shield = m_shield - amount;
                amount = 0;
            }
        }
        CWorldObject::TakeDamage(amount, contact, force);
    }
    // Knocked back from the contact: only a component running into it turns.
    CVector2 n(m_x - contact[0], m_y - contact[1]);
    // A contact exactly at the centre has no direction and cannot be normalised; n stays 0 and the
    // velocity is left as it is.
    if (n.x != 0.0f || n.y != 0.0f)
        n.Normalize();
    // n points from the contact to the ship, so a negative product means this component runs into
    // it. Velocity 3 against n.x -1 becomes -3, and the force is then added along n.
    if (m_velocityX * n.x < 0.0f)
        m_velocityX = -m_velocityX;
    if (m_velocityY * n.y < 0.0f)
        m_velocityY = -m_velocityY;
    m_velocityX = m_velocityX + n.x * force;
    m_velocityY = m_velocityY + n.y * force;
    if (amount > 0)
    {
        CKSVAudioSource* ricochet = m_pRicochetSources[GameRand() % RicochetCount];
        if (ricochet)
        {
            ricochet->SetPosition(contact[0], contact[1], 0.0f);
            ricochet->Play();
        }
    }
}

void CPlayerShip::Die()
{
    if (m_pHatch)
        m_pHatch->Drop();
    m_pHatch = nullptr;
    if (m_pThrustSource)
    {
        m_pThrustSource->m_volume = 0.0f;
        m_pThrustSource->UpdateGain();
    }
    CWorldObject::Die();
    CPlayerSettings* settings = m_pLevel ? m_pLevel->m_pSettings : nullptr;
    // Has to run while the weapon lists and selections are still in place, because both are
    // emptied below. The record is removed from the settings after this call.
    if (m_pLevel)
        m_pLevel->StorePlayerState();
    // Their shots in flight go on without the ship.
    for (std::vector<CWeapon*>* list : {&m_primaries, &m_secondaries, &m_items})
    {
        for (CWeapon* weapon : *list)
            if (m_pLevel)
                m_pLevel->m_effects.AdoptWeapon(weapon);
            else
                delete weapon;
        // Emptied without deleting: each weapon has just been adopted by the effects or deleted,
        // so keeping the pointers would risk a second delete.
        std::vector<CWeapon*>().swap(*list);
    }
    // A death costs the weapon in use, never the basic gun.
    if (settings && m_pSelectedPrimary)
    {
        // The ship's pointer above is only tested for null, not followed, since the lists no
        // longer own that weapon. The settings' own index names the record to lose.
        std::vector<WeaponRecord>& records = settings->m_primaries;
        const int32_t index = settings->m_selectedPrimary;
        if (index >= 0 && index < static_cast<int32_t>(records.size()) &&
            records[static_cast<size_t>(index)].kind != BasicGun)
        {
            records.erase(records.begin() + index);
            // The highest kind left is selected, the first one on a tie. Losing kind 6 from 1, 6,
            // 4 leaves 1, 4 and selects index 1. If no record is left, the loop does not run and
            // the index is 0.
            int32_t highest = 0;
            for (size_t i = 1; i < records.size(); ++i)
                if (records[i].kind > records[static_cast<size_t>(highest)].kind)
                    highest = static_cast<int32_t>(i);
            settings->m_selectedPrimary = highest;
        }
    }
    m_hitPoints = -1;
    m_pSelectedPrimary = nullptr;
    m_pSelectedSecondary = nullptr;
    m_pSelectedItem = nullptr;
    if (m_pLevel)
        m_pLevel->SetRandomShake(10.0f);
    if (g_pGraphicsLayer)
        g_pGraphicsLayer->StartFade(1, 500.0f, 0xFFFFFFu);
    m_deathTimer = DeathMs;
    // Update returns early for a dead ship, so this value stands still until OnInit replaces it
    // with 10000. Render needs it above 0 to draw shield and glow around the ship as it fades in.
    if (_HasLivesLeft())
        m_invulnerability = 5000;
    else
    {
        if (g_pHud)
            g_pHud->ShowCentreMessage(" GAME OVER ");
        if (g_pGraphicsLayer)
            g_pGraphicsLayer->StartFade(0, 10000.0f, 0u);
    }
}

std::vector<CWeapon*> CPlayerShip::_BuildWeapons(const std::vector<WeaponRecord>& records, bool primary,
                                                 std::vector<CWeapon*>& list)
{
    std::vector<CWeapon*> built;
    for (const WeaponRecord& record : records)
    {
        CWeapon* weapon = CreateWeapon(record.kind);
        // Null entries are kept here, though not in list, so that positions in built match those
        // of the records. BuiltAt needs this to apply the stored selection.
        built.push_back(weapon);
        if (!weapon)
            continue;
        weapon->Attach(this, MountX, MountY);
        if (primary)
        {
            // Past the top level an upgrade changes nothing, so a stored
            // count beyond it costs no more than the top.
            for (int32_t level = 0; level < record.levelOrAmmo && level < TopUpgradeLevel; ++level)
                weapon->Upgrade();
            // Copies the bits unchanged, without a conversion, so both fields must have the same
            // size. It follows the upgrades so that the stored time has the last word.
            std::memcpy(&weapon->m_upgradeTimeLeft, &record.timeLeft, sizeof record.timeLeft);
        }
        else
            weapon->m_ammunition = record.levelOrAmmo;
        list.push_back(weapon);
    }
    return built;
}

void CPlayerShip::OnInit()
{
    m_mainThruster.Setup(this, 16.0f, 45.0f, 0.0f);
    m_reverseThrusters[0].Setup(this, 1.0f, 40.0f, Pi);
    m_reverseThrusters[1].Setup(this, 31.0f, 40.0f, Pi);
    CWorldObject::OnInit();
    m_deathAnimator.SetSprite(&s_deathSprite);
    m_thrustSpeed = 0.0f;
    m_velocityX = 0.0f;
    m_velocityY = 0.0f;
    m_turnRate = 0.0f;
    m_mainThruster.ClearParticles();
    for (CThruster& thruster : m_reverseThrusters)
        thruster.ClearParticles();

    // Without settings the ship gets no weapons here, and hull and shield keep the values they
    // had.
    CPlayerSettings* settings = m_pLevel ? m_pLevel->m_pSettings : nullptr;
    if (settings)
    {
        m_pSelectedPrimary = BuiltAt(_BuildWeapons(settings->m_primaries, true, m_primaries), settings->m_selectedPrimary);
        _BuildWeapons(settings->m_secondaries, false, m_secondaries);
        // No selection is stored for secondaries, so the last one built is taken, as
        // _HandOverSpentWeapons does after a spent weapon.
        m_pSelectedSecondary = m_secondaries.empty() ? nullptr : m_secondaries.back();
        m_pSelectedItem = BuiltAt(_BuildWeapons(settings->m_items, false, m_items), settings->m_selectedItem);
    }
    m_splinters.m_pLevel = m_pLevel;
    if (settings)
    {
        m_hitPoints = settings->m_hull;
        m_shield = settings->m_shield;
    }
    // Ten seconds, counted down by Update while the ship lives; Render reads the same value for
    // the shield and the blue halo.
    m_invulnerability = 10000;
    // Created once and kept through respawns. The loop plays from here on, silent until
    // _FlyAndCollide raises its volume with the flames; Die turns it down again.
    if (!m_pThrustSource)
    {
        m_pThrustSource = s_thrustSound.CreateSource();
        m_pThrustSource->m_volume = 0.0f;
        m_pThrustSource->UpdateGain();
        m_pThrustSource->SetLooping(true);
        // At the listener wherever the ship goes.
        m_pThrustSource->SetRelative(true);
        m_pThrustSource->Play();
    }
    m_pHatch = nullptr;
    for (int32_t i = 0; i < RicochetCount; ++i)
        if (!m_pRicochetSources[i])
            m_pRicochetSources[i] = s_ricochetSounds[i].CreateSource();
    m_mouseDistance = 0.0f;
}

// ---------------------------------------------------------------------------
// Drawing.

int32_t CPlayerShip::FrameIndex(float angle)
{
    // Angle 3.2 becomes 7.912, less one turn 1.629, times 11.459 is 18.67: frame 18. A strongly
    // negative angle leaves a negative remainder, which the last line wraps upwards; -1 comes back
    // only when the value does not fit an integer.
    const float turned = std::fmod(angle + ThreeHalfPi, TwoPi);
    int32_t frame = 0;
    if (!TruncateToInt32(turned * FramesPerRadian, frame))
        return -1;
    frame %= FrameCount;
    return frame < 0 ? frame + FrameCount : frame;
}

float CPlayerShip::LeftoverTurn(float angle) const
{
    // The same quarter offset as in FrameIndex, so frame and rest agree. At a step of 5 degrees,
    // angle 3.2 leaves about 0.058 radians to turn beyond frame 18.
    return std::fmod(angle + ThreeHalfPi, m_rotationStep);
}

void CPlayerShip::_DrawShipFrame(int32_t sx, int32_t sy, float scale, uint32_t colour)
{
    // Nothing is drawn for an index of -1 or while the frame table is empty, as it is before
    // LoadSprites and after ReleaseResources.
    const int32_t index = FrameIndex(m_angle);
    CSpriteFrame* frame = index >= 0 ? s_shipFrames[index] : nullptr;
    if (!frame)
        return;
    const float turn = LeftoverTurn(m_angle);
    if (scale == 1.0f)
        frame->DrawAnchoredRotated(sx, sy, turn, colour);
    else
        frame->DrawAnchoredRotatedScaled(sx, sy, turn, scale, scale, colour);
}

void CPlayerShip::_RenderRope(int32_t sx, int32_t sy)
{
    CSpriteFrame* rope = CVortexHatch::s_sprite.GetFrame(0);
    if (!m_pHatch || !rope)
        return;
    const float dx = m_pHatch->m_x - m_x;
    const float dy = m_pHatch->m_y - m_y;
    // The picture lies along x while angles here start from straight down, hence the quarter turn.
    // A hatch 166 px straight below gives angle -Pi/2 and a stretch of about 2.
    const float angle = std::atan2(dx, dy) - Pi / 2.0f;
    const float stretch = std::sqrt(dx * dx + dy * dy) * RopeStretchPerPixel;
    rope->DrawRectRotatedScaled(sx - 1, sy - 4, 1, 4, angle, stretch, 1.0f, RopeRect);
}

void CPlayerShip::Render()
{
    if (!m_pLevel)
        return;
    int32_t sx = 0;
    int32_t sy = 0;
    if (!TruncateToInt32(m_x, sx) || !TruncateToInt32(m_y, sy))
        return;
    sx -= m_pLevel->m_tileMap.m_cameraX;
    sy -= m_pLevel->m_tileMap.m_cameraY;
    const bool dead = _IsDead();
    // Drawn first, so that it lies beneath the ship. Die clears m_pHatch, so a dead ship has no
    // rope.
    _RenderRope(sx, sy);
    if (dead)
    {
        SetEffectBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
        KeyframeKey key;
        m_deathTrack.Evaluate(DeathMs - m_deathTimer, key);
        if (m_deathAnimator.m_pCurrentFrame)
            m_deathAnimator.m_pCurrentFrame->DrawKeyframe(sx, sy, key);
        // The next ship appears during the burst, added to what lies behind it: with 750 ms left
        // its alpha is 127.
        if (m_deathTimer < FadeInMs)
        {
            // Past its end (a timer below 0) the fade stays whole.
            const int32_t alpha = std::min((FadeInMs - m_deathTimer) * 255 / FadeInMs, 255);
            _DrawShipFrame(sx, sy, 1.0f, static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu);
        }
        RestoreEffectBlend();
    }
    for (std::vector<CWeapon*>* list : {&m_primaries, &m_secondaries, &m_items})
        for (CWeapon* weapon : *list)
            weapon->Render();

    // Shown on a living ship, and on a dead one only once the new ship has begun to fade in.
    if (m_invulnerability >= 1 && m_deathTimer <= FadeInMs - 1)
    {
        // The shield fades in with the new ship, then holds at 255 and fades out over the last
        // 2500 ms of invulnerability. A death timer of 750 gives 127, and so does an
        // invulnerability of 1250.
        int32_t g = 255;
        if (m_invulnerability <= 2499)
            g = m_invulnerability * 255 / 2500;
        else if (m_deathTimer > 0)
            g = static_cast<int32_t>(static_cast<float>((FadeInMs - m_deathTimer) * 255) * 0.0006666667f);
        SetEffectBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
        if (CSpriteFrame* shield = s_shieldSprite.GetFrame(0))
        {
            shield->DrawAnchoredRotatedScaled(sx, sy, s_shieldAngle, 1.4f, 1.4f, Grey(g));
            // The angle is shared by the class and advances 1 radian a second, but only in frames
            // that draw the shield.
            s_shieldAngle = s_shieldAngle + GameFrameMs() * 0.001f;
        }
        RestoreEffectBlend();
    }
    if (!dead)
        _DrawShipFrame(sx, sy, 1.0f, GetHitFlashColour());
    if (m_invulnerability > 0 && m_deathTimer < FadeInMs)
    {
        // Holds 212 above 5000 ms, falls from there to 0 at 3750 and stays 0. Of the 10 seconds
        // after OnInit the halo is therefore seen for the first 6.25.
        int32_t d = 0;
        if (m_invulnerability > 5000)
            d = 1250 * 255 / 1500;
        else if (m_invulnerability > 3750)
            d = (m_invulnerability - 3750) * 255 / 1500;
        const uint32_t blue = static_cast<uint32_t>(d) << 24 | static_cast<uint32_t>(d);
        SetEffectBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
        // Enlarged copies of the ship's own frame add up under the additive blend, brightest where
        // they overlap, which makes a blue rim in the ship's outline.
        for (float scale : {1.5f, 1.4f, 1.3f, 1.2f})
            _DrawShipFrame(sx, sy, scale, blue);
        if (CSpriteFrame* glow = s_glowSprite.GetFrame(0))
            for (int copy = 0; copy < 2; ++copy)
                glow->DrawAnchoredScaled(sx, sy, 3.0f, 3.0f, Grey(d));
        RestoreEffectBlend();
    }
    // Update neither moves nor ages flames and splinters for a dead ship, so they are not drawn
    // either.
    if (dead)
        return;
    m_mainThruster.Render(sx, sy, m_angle);
    for (CThruster& thruster : m_reverseThrusters)
        thruster.Render(sx, sy, m_angle);
    m_splinters.Render();
}

// ---------------------------------------------------------------------------
// Class resources.

void CPlayerShip::LoadSprites()
{
    if (s_spritesLoaded)
        return;
    LoadPreTurnedFrames(s_shipSprite, "ship", s_shipFrames);
    s_shieldSprite.Load("Shield");
    s_deathSprite.Load("Fn");
    s_glowSprite.Load("Glow");
    s_smokeSprite.Load("smoke");
    s_flameSprite.Load("ShipFlame");
    s_spritesLoaded = true;
}

void CPlayerShip::LoadSounds()
{
    if (s_soundsLoaded)
        return;
    s_thrustSound.Load("playerthrust.ogg");
    for (int32_t i = 0; i < RicochetCount; ++i)
        s_ricochetSounds[i].Load(RicochetNames[i]);
    s_soundsLoaded = true;
}

void CPlayerShip::ReleaseResources()
{
    s_shipSprite.Release();
    // The table refers to frames of the sprite just released. Null entries make _DrawShipFrame
    // draw nothing instead of following them.
    std::fill(std::begin(s_shipFrames), std::end(s_shipFrames), nullptr);
    for (CKVSprite* sprite : {&s_shieldSprite, &s_deathSprite, &s_glowSprite, &s_smokeSprite, &s_flameSprite})
        sprite->Release();
    s_thrustSound.Release();
    for (CKSVAudioBuffer& sound : s_ricochetSounds)
        sound.Release();
    // Cleared so that the next LoadSprites and LoadSounds do their work again instead of returning
    // at once.
    s_spritesLoaded = false;
    s_soundsLoaded = false;
}
