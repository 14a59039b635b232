/*
 * Keeps the running level's world objects in three owned lists and drives them through loading,
 * starting, the frame steps, drawing and saving. Load first clears the old level and then links
 * the new objects; sprites and sounds are loaded after it, because Clear releases them, and Start
 * then runs each object's OnInit. Update is one frame: objects, effects, contact damage, and last
 * the camera that Render draws from. m_pPlayer and m_pHatch point into the lists, so a linked
 * object is deleted through RemoveObject or DeleteChain, which drop those references too.
 */
#include "world/Level.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/GameRand.h"
#include "engine/app/GameSettings.h"
#include "engine/app/GameTrace.h"
#include "engine/app/GameWindow.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/io/GameFile.h"
#include "units/Weapon.h"
#include "world/Hud.h"
#include "world/LevelResources.h"
#include "world/PlayerSettings.h"
#include "world/PlayerShip.h"
#include "world/VortexHatch.h"
#include "world/WorldObject.h"
#include "world/WorldObjectFactory.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
constexpr const char* Source = "Level";
constexpr int32_t FileVersion = 5;
constexpr int32_t PlayerType = 0;
constexpr int32_t HatchType = 20;
constexpr const char* EgyptianMusic = "Crestwing EgyptianTheme.ogg";
constexpr float TwoPi = 6.28318530718f;

// The visitor may delete the object it is given, but not the one after it, whose pointer is
// already held. An object put at the head during the walk is not visited in that walk.
template <class Visit>
void ForEach(CWorldObject* head, Visit visit)
{
    // The next object is taken first: an object may remove itself.
    for (CWorldObject* obj = head; obj;)
    {
        CWorldObject* next = obj->m_pNext;
        visit(obj);
        obj = next;
    }
}

// Calls one column of the resource tables, chosen by a pointer to member, for the shared classes,
// the theme's and the weapons in that order. A null entry means the class has nothing to do in
// that column.
void ForEachResources(int32_t theme, void (*ClassResources::*function)())
{
    for (int32_t group : {AllThemes, theme, AllWeapons})
        for (const ClassResources& resources : ClassResourcesOf(group))
            if (resources.*function)
                (resources.*function)();
}

float SquaredDistance(const float a[2], float x, float y)
{
    const float dx = a[0] - x;
    const float dy = a[1] - y;
    return dx * dx + dy * dy;
}

// One axis of the oscillating shake: 0.4 % less amplitude a millisecond.
void ShakeAxis(float& amplitude, int32_t& camera, float seconds)
{
    const float a = amplitude;
    if (a == 0.0f)
        return;
    // The amplitude is also the sine's angle, so the swing changes direction as it decays. With
    // amplitude 10, camera 100 and a 10 ms frame the offset is sin(10) * 10 * 0.5 = -2.7, the
    // camera becomes 97 and the amplitude 10 - 0.01 * 0.2 * 200 = 9.6.
    TruncateToInt32(static_cast<float>(camera) + std::sin(a) * a * 0.5f, camera);
    amplitude = a - seconds * (a * 0.02f) * 200.0f;
}

// The ship's weapons as records, in its order: primaries with their level
// and the time left's raw bits, the others with their ammunition.  Gives
// the index of the selected weapon, 0 when it is not in the list.
int32_t StoreWeapons(const std::vector<CWeapon*>& weapons, const CWeapon* selected, bool primary,
                     std::vector<WeaponRecord>& records)
{
    records.clear();
    int32_t selectedIndex = 0;
    for (CWeapon* weapon : weapons)
    {
        if (weapon == selected)
            selectedIndex = static_cast<int32_t>(records.size());
        WeaponRecord record;
        record.kind = weapon->GetKind();
        if (primary)
        {
            record.levelOrAmmo = static_cast<int32_t>(weapon->m_level);
            std::memcpy(&record.timeLeft, &weapon->m_upgradeTimeLeft, sizeof record.timeLeft);
        }
        else
            record.levelOrAmmo = weapon->m_ammunition;
        records.push_back(record);
    }
    return selectedIndex;
}
} // namespace

CLevel::CLevel() : m_musicName(EgyptianMusic)
{
    m_effects.m_pLevel = this;
}

CLevel::~CLevel()
{
    for (CWorldObject*& head : m_listHeads)
    {
        DeleteChain(head);
        head = nullptr;
    }
}

// An index outside 0-2 falls back to list 0. Linking and unlinking both find the list through
// here, so GetListIndex must give the same answer for as long as an object is linked.
int32_t CLevel::_ListOf(CWorldObject* obj)
{
    const int32_t list = obj->GetListIndex();
    return list >= 0 && list < ListCount ? list : 0;
}

// Called just before an object is deleted; without it the camera or DistanceToPlayer would read a
// freed ship. Another ship or hatch still in the lists does not take its place.
void CLevel::_Forget(CWorldObject* obj)
{
    if (obj == m_pPlayer)
        m_pPlayer = nullptr;
    if (obj == m_pHatch)
        m_pHatch = nullptr;
}

void CLevel::AddObject(CWorldObject* obj, bool atFront)
{
    if (!obj)
        return;
    const int32_t type = obj->GetTypeId();
    if (type == PlayerType)
    {
        if (auto* ship = dynamic_cast<CPlayerShip*>(obj))
            m_pPlayer = ship;
    }
    else if (type == HatchType)
    {
        if (auto* hatch = dynamic_cast<CVortexHatch*>(obj))
            m_pHatch = hatch;
    }
    CWorldObject*& head = m_listHeads[_ListOf(obj)];
    if (atFront || !head)
    {
        obj->m_pNext = head;
        head = obj;
    }
    else
    {
        CWorldObject* last = head;
        while (last->m_pNext)
            last = last->m_pNext;
        obj->m_pNext = nullptr;
        last->m_pNext = obj;
    }
    obj->m_pLevel = this;
}

CWorldObject* CLevel::CreateObject(int32_t typeId)
{
    return m_creator ? m_creator(typeId) : CreateWorldObject(typeId);
}

CWorldObject* CLevel::Spawn(int32_t typeId, float x, float y)
{
    CWorldObject* obj = CreateObject(typeId);
    if (!obj)
        return nullptr;
    // Position, list and level are all set before OnInit, so it can rely on them.
    obj->m_x = x;
    obj->m_y = y;
    AddObject(obj, true);
    obj->OnInit();
    return obj;
}

void CLevel::RemoveObject(CWorldObject* obj)
{
    if (!obj)
        return;
    for (CWorldObject** link = &m_listHeads[_ListOf(obj)]; *link; link = &(*link)->m_pNext)
        if (*link == obj)
        {
            *link = obj->m_pNext;
            // Leaving at once matters: when the last object was unlinked, *link is null and the
            // loop's step would read through it.
            break;
        }
    _Forget(obj);
    delete obj;
}

void CLevel::DeleteChain(CWorldObject* obj)
{
    if (!obj)
        return;
    // Cut the list before the chain, so nothing left links into it.
    CWorldObject** link = &m_listHeads[_ListOf(obj)];
    while (*link && *link != obj)
        link = &(*link)->m_pNext;
    // For an object in no list the walk ends at null and nothing is cut, yet the chain is still
    // deleted.
    if (*link == obj)
        *link = nullptr;
    while (obj)
    {
        CWorldObject* next = obj->m_pNext;
        _Forget(obj);
        delete obj;
        obj = next;
    }
}

CWorldObject* CLevel::FindObjectByName(const char* name)
{
    for (CWorldObject* head : m_listHeads)
        for (CWorldObject* obj = head; obj; obj = obj->m_pNext)
            if (obj->m_name.Equals(name))
                return obj;
    return nullptr;
}

int32_t CLevel::CountObjects(int32_t list)
{
    if (list < 0 || list >= ListCount)
        return 0;
    int32_t count = 0;
    for (CWorldObject* obj = m_listHeads[list]; obj; obj = obj->m_pNext)
        ++count;
    return count;
}

CWorldObject* CLevel::FindObjectHitAt(int32_t side, float x, float y, CWorldObject* exclude)
{
    for (CWorldObject* obj = m_listHeads[0]; obj; obj = obj->m_pNext)
    {
        const int32_t objSide = obj->GetSide();
        if ((objSide == SIDE_NEUTRAL || (obj != exclude && objSide == side)) &&
            obj->HitTest(x, y, 0, nullptr, nullptr))
            return obj;
    }
    return nullptr;
}

// Unlike in FindObjectHitAt, the exclusion holds for neutral objects too. They count as the other
// side unless side itself is neutral.
CWorldObject* CLevel::FindObjectHitAtOtherSide(int32_t side, float x, float y, CWorldObject* exclude)
{
    for (CWorldObject* obj = m_listHeads[0]; obj; obj = obj->m_pNext)
        if (obj != exclude && obj->GetSide() != side && obj->HitTest(x, y, 0, nullptr, nullptr))
            return obj;
    return nullptr;
}

// The upper limit is a plain distance, the lower one a squared distance. Radius 100 gives 10000:
// an object 30 and 40 px off has d = 2500 and is within it, one 60 and 80 px off has exactly 10000
// and is not. A lower limit of 0 passes over an object exactly at pos. outDistSq is left untouched
// when nothing is found.
CWorldObject* CLevel::FindNearestObject(int32_t side, const float pos[2], float radius, CWorldObject* exclude,
                                        float* outDistSq, float minDistSq, bool onScreenOnly)
{
    const float radiusSq = radius * radius;
    CWorldObject* best = nullptr;
    float bestDistSq = 0.0f;
    for (CWorldObject* obj = m_listHeads[0]; obj; obj = obj->m_pNext)
    {
        if (obj->m_hitPoints == -1 || obj == exclude || (onScreenOnly && !IsOnScreen(obj)) || obj->GetSide() != side)
            continue;
        const float d = SquaredDistance(pos, obj->m_x, obj->m_y);
        if (d < radiusSq && d > minDistSq && (!best || d < bestDistSq))
        {
            best = obj;
            bestDistSq = d;
        }
    }
    if (best && outDistSq)
        *outDistSq = bestDistSq;
    return best;
}

bool CLevel::IsOnScreen(CWorldObject* obj)
{
    // While the objects update, this is still the camera of the frame before, shake included,
    // because Update places it last.
    const float left = static_cast<float>(m_tileMap.m_cameraX);
    const float top = static_cast<float>(m_tileMap.m_cameraY);
    return left < obj->m_x && obj->m_x < left + static_cast<float>(CTileMap::ScreenWidth) && top < obj->m_y &&
           obj->m_y < top + static_cast<float>(CTileMap::ScreenHeight);
}

int32_t CLevel::CountLiveEnemies()
{
    int32_t count = 0;
    for (CWorldObject* obj = m_listHeads[0]; obj; obj = obj->m_pNext)
        if (obj->GetSide() == SIDE_ENEMY && obj->m_hitPoints != -1)
            ++count;
    return count;
}

float CLevel::DistanceSqToPlayer(CWorldObject* obj)
{
    if (!m_pPlayer)
        return FLT_MAX;
    const float player[2] = {m_pPlayer->m_x, m_pPlayer->m_y};
    return SquaredDistance(player, obj->m_x, obj->m_y);
}

float CLevel::DistanceToPlayer(CWorldObject* obj)
{
    // Tested here as well, since the square root of FLT_MAX is only about 1.8e19 and no longer the
    // promised value.
    if (!m_pPlayer)
        return FLT_MAX;
    return std::sqrt(DistanceSqToPlayer(obj));
}

void CLevel::SetShake(float ampX, float ampY)
{
    m_shakeX = ampX;
    m_shakeY = ampY;
}

void CLevel::SetRandomShake(float amplitude)
{
    m_randomShake = amplitude;
}

void CLevel::SetPause(bool paused, float brightness)
{
    m_paused = paused ? 1 : 0;
    m_pauseBrightness = brightness;
    if (!paused && g_pApplicationManager)
        g_pApplicationManager->RestartFrameTimer();
}

// Raises the flag and starts the fade but stops nothing: Update looks at m_paused alone, so the
// objects keep running under the fade.
void CLevel::Finish()
{
    m_finished = 1;
    if (g_pGraphicsLayer)
        g_pGraphicsLayer->StartFade(0, 5000.0f, 0xFF000000u);
}

void CLevel::CenterCursor()
{
    if (!g_pApplicationManager || !g_pApplicationManager->m_pWindow)
        return;
    CGameWindow* window = g_pApplicationManager->m_pWindow;
    const int32_t screenWidth = g_pGraphicsLayer ? g_pGraphicsLayer->m_backBufferWidth : CTileMap::ScreenWidth;
    const int32_t screenHeight = g_pGraphicsLayer ? g_pGraphicsLayer->m_backBufferHeight : CTileMap::ScreenHeight;
    int width = 0, height = 0;
    window->GetClientSize(width, height);
    // The picture is letterboxed in a full-screen window as well, so its
    // centre is the window's in both modes.
    int x = 400, y = 300;
    // Multiplying first keeps the integer division accurate: a client width of 1000 over a back
    // buffer of 800 gives 400000 / 800 = 500, while 1000 / 800 first would give 1 and then 400. A
    // size of 0 keeps the default.
    if (width != 0 && screenWidth != 0)
        x = width * 400 / screenWidth;
    if (height != 0 && screenHeight != 0)
        y = height * 300 / screenHeight;
    window->Platform().WarpCursor(x, y);
}

// Expects the objects and the music to be loaded. Load leaves OnInit to this method, whereas Spawn
// runs it at once.
void CLevel::Start()
{
    // The weapons scale their damage by it at their first Update.
    if (m_pSettings)
        PublishedDifficulty = m_pSettings->m_difficulty;
    m_finished = 0;
    if (g_pHud)
        g_pHud->Reset();
    m_effects.m_pLevel = this;
    for (CWorldObject* head : m_listHeads)
        ForEach(head, [](CWorldObject* obj) { obj->OnInit(); });
    m_effects.OnInit();
    m_music.SetRepeat(true);
    m_music.Play();
    m_paused = 0;
    if (g_pGraphicsLayer)
        g_pGraphicsLayer->StartFade(1, 2000.0f, 0xFF000000u);
}

void CLevel::Update()
{
    if (m_paused)
        return;
    m_playTime = m_playTime + GameFrameMs();
    // Each head is read when its turn comes, so an effect put at the head of list 2 while list 0
    // runs gets its first Update in the same frame. One put at the head of the list being walked
    // waits for the next frame.
    for (CWorldObject* head : m_listHeads)
        ForEach(head, [this](CWorldObject* obj) {
            // Exactly 0 means destroyed, as -1 marks the indestructible. An object brought to 0 by
            // this frame's contact damage therefore dies in the next Update.
            if (obj->m_hitPoints == 0)
            {
                obj->Die();
                // The player's ship stays linked and goes on to its own Update, so its Die runs
                // again in each frame that finds it at 0.
                if (obj != m_pPlayer)
                {
                    m_levelScore += obj->GetScoreValue();
                    RemoveObject(obj);
                    return;
                }
            }
            obj->Update();
        });
    m_effects.Update();
    ApplyContactDamage();
    _PlaceCamera();
    m_tileMap.ClampCamera();
    _Shake();
}

void CLevel::_PlaceCamera()
{
    // Without a player the view stays where the file put it.
    if (!m_pPlayer)
    {
        m_tileMap.m_cameraX = m_fileCameraX;
        m_tileMap.m_cameraY = m_fileCameraY;
        return;
    }
    TruncateToInt32(m_pPlayer->m_x - 400.0f, m_tileMap.m_cameraX);
    TruncateToInt32(m_pPlayer->m_y - 300.0f, m_tileMap.m_cameraY);
}

void CLevel::_Shake()
{
    // After the clamp: a shaking camera may show a little beyond the map.
    // Values without an int32 (a position no level holds) leave the camera
    // as it was.
    const float seconds = GameFrameMs() * 0.001f;
    // The offsets don't pile up over the frames, because _PlaceCamera has set the camera afresh
    // before them.
    ShakeAxis(m_shakeX, m_tileMap.m_cameraX, seconds);
    ShakeAxis(m_shakeY, m_tileMap.m_cameraY, seconds);
    // Losing a share of itself each frame, the amplitude only creeps towards 0, so the shake
    // counts as over at 1 px.
    if (m_randomShake > 1.0f)
    {
        // 0.2 % less a millisecond, before the offset.
        const float r = m_randomShake;
        m_randomShake = r - seconds * (r * 0.02f) * 100.0f;
        // One angle serves both axes, so the offset has the amplitude's full length in a random
        // direction. From 10, a 10 ms frame leaves 10 - 0.01 * 0.2 * 100 = 9.8 px.
        const float t = (GameRandUnit() - 0.5f) * TwoPi;
        TruncateToInt32(static_cast<float>(m_tileMap.m_cameraX) + std::sin(t) * m_randomShake, m_tileMap.m_cameraX);
        TruncateToInt32(static_cast<float>(m_tileMap.m_cameraY) + std::cos(t) * m_randomShake, m_tileMap.m_cameraY);
    }
}

// An indestructible ship skips the whole pass, so no object's HitTest is offered the player then,
// and what depends on that, such as picking up an item, does not happen either.
void CLevel::ApplyContactDamage()
{
    CWorldObject* player = m_pPlayer;
    if (!player || player->m_hitPoints == -1)
        return;
    ForEach(m_listHeads[0], [player](CWorldObject* obj) {
        if (obj == player)
            return;
        float contact[2] = {0.0f, 0.0f};
        if (!obj->HitTest(player->m_x, player->m_y, player->m_radius, contact, player))
            return;
        // An indestructible object only pushes the player away.
        if (obj->m_hitPoints != -1)
            player->TakeDamage(50, contact, 2.0f);
        else
            player->TakeDamage(0, contact, 0.1f);
        // The object is told of the contact whatever its hit points are; one brought to 0 is not
        // removed in this walk but by the next Update.
        obj->TakeDamage(5, contact, 2.0f);
    });
}

void CLevel::PushApartSameSide(CWorldObject* flier)
{
    const int32_t side = flier->GetSide();
    ForEach(m_listHeads[0], [flier, side](CWorldObject* obj) {
        if (obj == flier || obj->GetSide() != side)
            return;
        float contact[2] = {0.0f, 0.0f};
        if (obj->HitTest(flier->m_x, flier->m_y, flier->m_radius, contact, flier))
            flier->TakeDamage(0, contact, 0.1f);
    });
}

void CLevel::Render()
{
    if (BackgroundOn)
        m_tileMap.RenderPicture();
    if (MiddleLayerOn)
        m_tileMap.RenderFarLayer();
    // A list-0 object's damage smoke goes under its own picture.
    for (CWorldObject* obj = m_listHeads[0]; obj; obj = obj->m_pNext)
    {
        // The qualified call runs the root's version whatever the object's class; the virtual call
        // then draws the object itself. These loops read m_pNext after drawing, so a Render must
        // not remove its object.
        obj->CWorldObject::Render();
        obj->Render();
    }
    for (CWorldObject* obj = m_listHeads[1]; obj; obj = obj->m_pNext)
        obj->Render();
    // The tiles cover lists 0 and 1; explosions, pop-ups and triggers show
    // over them.
    m_tileMap.Render();
    for (CWorldObject* obj = m_listHeads[2]; obj; obj = obj->m_pNext)
        obj->Render();
    m_effects.Render();
}

void CLevel::LoadObjectSprites()
{
    ForEachResources(m_theme, &ClassResources::loadSprites);
}

void CLevel::LoadObjectSounds()
{
    if (m_musicName.GetLength() > 0)
        m_music.Load(m_musicName.CStr(), true);
    ForEachResources(m_theme, &ClassResources::loadSounds);
}

void CLevel::ReleaseObjectResources()
{
    ForEachResources(m_theme, &ClassResources::release);
    m_music.Stop();
    m_music.Release();
}

void CLevel::Clear()
{
    m_music.Stop();
    m_tileMap.Clear();
    for (CWorldObject*& head : m_listHeads)
    {
        DeleteChain(head);
        head = nullptr;
    }
    // Comes after the objects are deleted, as they may still refer to these sprites, like an
    // item's animator does. The rows are chosen by m_theme, which must still be the theme that was
    // loaded.
    ReleaseObjectResources();
    m_clearColour = 0;
    m_shakeX = m_shakeY = m_randomShake = 0.0f;
    m_pPlayer = nullptr;
    m_pHatch = nullptr;
    m_paused = 0;
    m_effects.Reset();
}

bool CLevel::Load(CGameFile& file, KSVISpritePack& pack)
{
    // Has to come before the new theme is read, because the old level's resources are released by
    // the old m_theme.
    Clear();
    int32_t version = 0;
    if (!file.Read(&version, 4))
        return false;
    if (version != FileVersion)
        GameFatal(Source, 685, "CLevel::Load: Wrong File Version!");
    if (!file.Read(&m_theme, 4) || !m_tileMap.Load(file, pack))
        return false;
    m_fileCameraX = m_tileMap.m_cameraX;
    m_fileCameraY = m_tileMap.m_cameraY;
    // Read as unsigned; nothing is reserved for it: a count the file can't
    // hold ends at its first missing record.
    uint32_t count = 0;
    if (!file.Read(&count, 4))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        int32_t type = 0;
        if (!file.Read(&type, 4))
            return false;
        CWorldObject* obj = CreateObject(type);
        // Without an object nothing here can read past its record, so loading stops. The objects
        // linked so far stay until the next Clear or the destructor.
        if (!obj)
        {
            GameTrace(Source, __LINE__, "CLevel::Load: object %u: no object is made for type id %d", i, type);
            return false;
        }
        if (!obj->Load(file))
        {
            GameTrace(Source, __LINE__, "CLevel::Load: object %u (type id %d) can't be read", i, type);
            delete obj;
            return false;
        }
        AddObject(obj, false);
    }
    if (!file.Read(&m_playTime, 4) || !file.Read(&m_levelScore, 4) || !file.Read(&m_enemyTotal, 4) ||
        !file.Read(&m_reserved, 4))
        return false;
    switch (m_theme)
    {
    case 0: m_musicName.Assign(EgyptianMusic); break;
    case 1: m_musicName.Assign("Crestwing SpaceTheme.ogg"); break;
    case 2: m_musicName.Assign("Crestwing UGTheme.ogg"); break;
    default: break; // the previous level's music stays
    }
    return true;
}

bool CLevel::Save(CGameFile& file)
{
    const int32_t version = FileVersion;
    // Must equal the number of records the loop below writes, or Load would take the statistics
    // for objects or the reverse. Another list would have to be added to this sum.
    const int32_t count = CountObjects(0) + CountObjects(1) + CountObjects(2);
    if (!file.Write(&version, 4) || !file.Write(&m_theme, 4) || !m_tileMap.Save(file) || !file.Write(&count, 4))
        return false;
    // Load reads a type id ahead of each object and none is written here, so an object's own Save
    // has to begin with it. The list isn't stored either; GetListIndex decides it again on
    // loading.
    for (CWorldObject* head : m_listHeads)
        for (CWorldObject* obj = head; obj; obj = obj->m_pNext)
            if (!obj->Save(file))
                return false;
    return file.Write(&m_playTime, 4) && file.Write(&m_levelScore, 4) && file.Write(&m_enemyTotal, 4) &&
           file.Write(&m_reserved, 4);
}

void CLevel::StorePlayerState()
{
    CPlayerShip* ship = m_pPlayer;
    if (!ship || !m_pSettings)
        return;
    CPlayerSettings& settings = *m_pSettings;
    settings.m_hull = ship->m_hitPoints;
    settings.m_shield = ship->m_shield;
    // A list the ship holds nothing of (a dead ship has handed its weapons
    // over) keeps what the settings had.
    if (!ship->m_items.empty())
        settings.m_selectedItem = StoreWeapons(ship->m_items, ship->m_pSelectedItem, false, settings.m_items);
    if (!ship->m_secondaries.empty())
        StoreWeapons(ship->m_secondaries, nullptr, false, settings.m_secondaries);
    if (!ship->m_primaries.empty())
        settings.m_selectedPrimary =
            StoreWeapons(ship->m_primaries, ship->m_pSelectedPrimary, true, settings.m_primaries);
}
