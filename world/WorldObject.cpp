/*
 * Supplies the state and default behaviour that level objects inherit: damage and its visible
 * effects, the death burst, action links, the stored record and hit tests. TakeDamage sets the
 * flash and may create the smoke, UpdateEffects advances both each frame, and Die hands the smoke
 * to the level. Links are kept at both ends: OnInit records them, TriggerLinked follows them, and
 * the destructor removes them from either side. OnInit needs m_pLevel and the action name set
 * beforehand, and the target already findable in the level.
 */
#include "world/WorldObject.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameRand.h"
#include "engine/app/GameTrace.h"
#include "engine/io/GameFile.h"
#include "units/Debris.h"
#include "units/SmallExplosion.h"
#include "world/Item.h"
#include "world/Level.h"
#include "world/ParticleEmitter.h"
#include "world/ScoreEarnedObject.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float Pi = 3.14159265f;

// Type ids of what the death burst makes.
constexpr int32_t SmallExplosionType = 52;
constexpr int32_t MediumExplosionType = 53;
constexpr int32_t DebrisType = 56;
constexpr int32_t ScorePopUpType = 58;
constexpr int32_t ItemType = 5;

// ms a hit flashes.
constexpr float FlashMs = 250.0f;
} // namespace

int32_t OpposingSide(int32_t side)
{
    if (side == SIDE_PLAYER)
        return SIDE_ENEMY;
    if (side == SIDE_ENEMY)
        return SIDE_PLAYER;
    return SIDE_NEUTRAL;
}

float GameFrameMs()
{
    return g_pApplicationManager ? static_cast<float>(g_pApplicationManager->m_frameTime) : 0.0f;
}

float GameRandUnit()
{
    return static_cast<float>(GameRand() % 1001) * 0.001f;
}

bool TruncateToInt32(float value, int32_t& out)
{
    // Both bounds are exact in float; -2^31 itself is representable.
    if (!std::isfinite(value) || value <= -2147483904.0f || value >= 2147483648.0f)
        return false;
    // The range check above keeps this cast defined; 2.9 gives 2 and -2.9 gives -2.
    out = static_cast<int32_t>(value);
    return true;
}

CWorldObject::CWorldObject()
{
    // Inside the constructor this is the base Reset; the factory runs the
    // class's own afterwards.
    CWorldObject::Reset();
    // Reset leaves these three fields alone, so a later Reset keeps the drop and any running
    // flash.
    m_dropAmount = 0;
    m_flash = 0.0f;
    m_dropKind = -1;
}

// The base has no reaction; TriggerLinked ignores the returned value.
bool CWorldObject::Activate()
{
    return true;
}

CWorldObject::~CWorldObject()
{
    // A target appears here once per OnInit that linked to it. std::erase removes every copy on
    // the first visit, so a repeated visit finds nothing to remove.
    for (CWorldObject* target : m_attachedTo)
        if (target != this)
            std::erase(target->m_attached, this);
    for (CWorldObject* attached : m_attached)
    {
        if (attached == this)
            continue;
        // The attached object may have been Reset or linked elsewhere since, so its pointer is
        // cleared only if it still leads here.
        if (attached->m_pActionObject == this)
            attached->m_pActionObject = nullptr;
        // Without this, the attached object's destructor would later reach into this deleted one.
        std::erase(attached->m_attachedTo, this);
    }
    delete m_pSmoke;
}

CWaypointList* CWorldObject::GetWaypointList()
{
    return nullptr;
}

void CWorldObject::TakeDamage(int32_t amount, const float[2], float)
{
    // Indestructible objects neither flash nor smoke, and a negative amount can't heal.
    if (m_hitPoints == -1 || amount <= 0)
        return;
    // Floored without overflow: a level file may hold any hit points.
    m_hitPoints = m_hitPoints <= amount ? 0 : m_hitPoints - amount;
    m_flash = FlashMs;
    // The half is an integer division: with 75 full hit points the limit is 37, so smoke starts at
    // 36. The emitter is made once and then stays until Die passes it on or Reset or the
    // destructor deletes it.
    if (m_hitPoints < GetFullHitPoints() / 2 && !m_pSmoke)
    {
        m_pSmoke = new CParticleEmitter();
        m_pSmoke->m_pLevel = m_pLevel;
        m_pSmoke->Setup(60, 1000, 5.0f, 0, true, true);
        m_pSmoke->SetColour(0xFFFFE983u, 70);
    }
}

void CWorldObject::Die()
{
    if (!m_pLevel)
        return;
    // Every random value is its own statement, in this order, whether or
    // not the spawned object exists, so a seed always gives one sequence.
    m_pLevel->Spawn(MediumExplosionType, m_x, m_y);
    for (int i = 0; i < 3; ++i)
    {
        // Y is drawn before X, and swapping them would move the explosions for a given seed. Each
        // offset lies within 20 px of the centre; a random value of 0.75 gives 10.
        const float offsetY = (GameRandUnit() - 0.5f) * 40.0f;
        const float offsetX = (GameRandUnit() - 0.5f) * 40.0f;
        // A test's creator may make another class under the type id.
        auto* explosion =
            dynamic_cast<CSmallExplosion*>(m_pLevel->Spawn(SmallExplosionType, m_x + offsetX, m_y + offsetY));
        // Between 500 and 1499 ms; a GameRand value of 2345 gives 845.
        const int32_t startDelay = GameRand() % 1000 + 500; // ms
        if (explosion)
            explosion->SetStartDelay(startDelay);
    }
    for (int i = 0; i < 4; ++i)
    {
        auto* piece = dynamic_cast<CDebris*>(m_pLevel->Spawn(DebrisType, m_x, m_y));
        const float spin = (GameRandUnit() - 0.5f) * 0.5f;
        // Upwards, within a quarter turn either side.
        const float direction = Pi + (GameRandUnit() - 0.5f) * Pi / 2.0f;
        // From 2/3 to 4/3; a random value of 0.5 gives 1.
        const float speed = (GameRandUnit() + 1.0f) * 2.0f / 3.0f;
        if (piece)
        {
            piece->m_spin = spin;
            // The direction lies between 3/4 Pi and 5/4 Pi, where the cosine is negative, and y
            // points down, so each piece starts upwards. At exactly Pi it flies straight up.
            piece->m_velocityX = std::sin(direction) * speed;
            piece->m_velocityY = std::cos(direction) * speed;
        }
    }
    if (const int32_t score = GetScoreValue(); score != 0)
    {
        // A test's creator may make another class under the type id.
        if (auto* popUp = dynamic_cast<CScoreEarnedObject*>(m_pLevel->Spawn(ScorePopUpType, m_x, m_y)))
            popUp->SetValue(score);
    }
    if (m_dropKind != -1)
    {
        // The item is built in steps so that its position, kind and amount are set before OnInit
        // runs on it.
        CWorldObject* obj = m_pLevel->CreateObject(ItemType);
        if (obj)
        {
            float position[2];
            // Asked through the virtual call, so a class that overrides GetPosition also decides
            // where its item appears.
            GetPosition(position);
            obj->m_x = position[0];
            obj->m_y = position[1];
            m_pLevel->AddObject(obj, false);
            // A level's creator may make another class for the type id.
            if (CItem* item = dynamic_cast<CItem*>(obj))
            {
                item->m_kind = m_dropKind;
                item->m_amount = m_dropAmount;
            }
            obj->OnInit();
        }
    }
    if (m_pSmoke)
    {
        // The smoke fades out after the object is gone.
        m_pLevel->m_effects.AdoptEmitter(m_pSmoke);
        // The pointer has been handed on, so it is cleared to keep the destructor from deleting an
        // emitter the level's effects still use.
        m_pSmoke = nullptr;
    }
}

void CWorldObject::GetPosition(float out[2])
{
    out[0] = m_x;
    out[1] = m_y;
}

void CWorldObject::OnInit()
{
    if (m_actionName.GetLength() == 0)
        return;
    CWorldObject* target = m_pLevel ? m_pLevel->FindObjectByName(m_actionName.CStr()) : nullptr;
    // The lines below dereference target, so this relies on GameFatal not returning. A named
    // action without a level ends here too.
    if (!target)
        GameFatal("WorldObject", 189, "Object where assigned to an action instance that does not exist!");
    m_pActionObject = target;
    target->m_attached.push_back(this);
    m_attachedTo.push_back(target);
}

void CWorldObject::Reset()
{
    m_hitPoints = -1;
    m_x = 0.0f;
    m_y = 0.0f;
    m_angle = 0.0f;
    m_actionName.Clear();
    m_pActionObject = nullptr;
    // Load calls Reset, so smoke from earlier damage must not outlive the hit points it belonged
    // to.
    delete m_pSmoke;
    m_pSmoke = nullptr;
}

bool CWorldObject::Save(CGameFile& file)
{
    const int32_t typeId = GetTypeId();
    // The first failed write stops the chain. The numbers take 28 bytes beside the two strings,
    // and their order must match Load.
    return file.Write(&typeId, 4) && m_name.Write(file) && m_actionName.Write(file) && file.Write(&m_hitPoints, 4) &&
           file.Write(&m_x, 4) && file.Write(&m_y, 4) && file.Write(&m_angle, 4) && file.Write(&m_dropKind, 4) &&
           file.Write(&m_dropAmount, 4);
}

bool CWorldObject::Load(CGameFile& file)
{
    // A virtual call: a derived class's own fields are cleared too, before its Load reads them.
    Reset();
    return m_name.Read(file) && m_actionName.Read(file) && file.Read(&m_hitPoints, 4) && file.Read(&m_x, 4) &&
           file.Read(&m_y, 4) && file.Read(&m_angle, 4) && file.Read(&m_dropKind, 4) && file.Read(&m_dropAmount, 4);
}

void CWorldObject::Render()
{
    if (m_pSmoke)
        m_pSmoke->Render();
}

bool CWorldObject::HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject*)
{
    // Filled in before the test, so the caller gets the centre on a miss as well.
    if (contactOut)
    {
        contactOut[0] = m_x;
        contactOut[1] = m_y;
    }
    int32_t dx = 0;
    int32_t dy = 0;
    if (!TruncateToInt32(x - m_x, dx) || !TruncateToInt32(y - m_y, dy))
        return false;
    // Wide enough for any int32 differences and radii: in 32 bits points
    // 46 341 px apart would overflow and report a hit.
    using Wide = __int128;
    // Touching circles don't count as a hit: with radii 10 and 20 and offsets 18 and 24, 324 + 576
    // is 900, which is not below 30 * 30.
    const Wide reach = Wide(m_radius) + radius;
    return Wide(dx) * dx + Wide(dy) * dy < reach * reach;
}

int32_t CWorldObject::GetScoreValue()
{
    return 0;
}

uint32_t CWorldObject::GetHitFlashColour()
{
    if (m_flash == 0.0f)
        return 0xFFFFFFFFu;
    // Green and blue rise together from 100 to 255 as the flash runs out. With 125 ms left, 125 *
    // -0.62 is -77.5, truncated to -77, which gives 177.
    const uint32_t v = static_cast<uint8_t>(100 - static_cast<int32_t>((FlashMs - m_flash) * -0.62f));
    return 0xFFFF0000u | v << 8 | v;
}

void CWorldObject::UpdateEffects()
{
    if (m_flash != 0.0f)
    {
        m_flash = m_flash - GameFrameMs();
        // Clamped to exactly 0 because GetHitFlashColour and the test above compare with 0.
        if (m_flash < 0.0f)
            m_flash = 0.0f;
    }
    if (m_pSmoke)
        m_pSmoke->Update(m_x, m_y);
}

bool CWorldObject::TestRotatedRect(const int32_t rect[4], int32_t px, int32_t py, float c, float s, bool negateU,
                                   bool negateV)
{
    int32_t dx = 0;
    int32_t dy = 0;
    if (!TruncateToInt32(static_cast<float>(px) - m_x, dx) || !TruncateToInt32(static_cast<float>(py) - m_y, dy))
        return false;
    const float fx = static_cast<float>(dx);
    const float fy = static_cast<float>(dy);
    // u runs along the heading and v across it. With c = 1 and s = 0, a point 10 px right of and
    // 30 px below the centre gives u = 30 and v = -10.
    float u = fy * c + fx * s;
    float v = fy * s - fx * c;
    // The signs flip after the turn, so they mirror the point in the object's own axes and not in
    // the world's. The rectangle's edges count as inside.
    if (negateU)
        u = -u;
    if (negateV)
        v = -v;
    return static_cast<float>(rect[0]) <= u && u <= static_cast<float>(rect[2]) && static_cast<float>(rect[1]) <= v &&
           v <= static_cast<float>(rect[3]);
}

// The size is read again on each pass, so an object attached during the loop is activated too.
void CWorldObject::TriggerLinked()
{
    // By index: an Activate may attach more objects.
    for (size_t i = 0; i < m_attached.size(); ++i)
        m_attached[i]->Activate();
}

int32_t CWorldObject::GetOpposingSide()
{
    return OpposingSide(GetSide());
}
