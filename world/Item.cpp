#include "world/Item.h"

#include "engine/app/Vector2.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameFile.h"
#include "engine/io/Texture.h"
#include "units/Weapon.h"
#include "units/WeaponFactory.h"
#include "world/Hud.h"
#include "world/Level.h"
#include "world/ParticleEmitter.h"
#include "world/PlayerSettings.h"
#include "world/PlayerShip.h"
#include "world/ScoreEarnedObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

CKVSprite CItem::s_itemSprites[CItem::KindCount];
CKVSprite CItem::s_starSprite;
CKSVAudioBuffer CItem::s_pickupSounds[CItem::SoundCount];

const char* const CItem::SpriteNames[CItem::KindCount] = {
    "ItemPrimGun",      "ItemPlasma",           "ItemLaserTurret",      "ItemLaserCannon",
    "ItemProtonCannon", "ItemSonicPulser",      "ItemGuidedLaserCannon", "ItemRocket",
    "ItemHeatSeekingRocket", "ItemHeatSeekingNukes", "ItemLaserGuidedMissile", "ItemElectricLightning",
    "ItemFireBalls",    "ItemNukeBomb",         "ItemLightningBall",    "ItemArmagedon",
    "ItemMinesPack",    "ItemMissilesPack",     "ItemPowerUp",          "ItemUnBreakShield",
    "ItemShieldPlus",   "ItemOneUp",            "ItemScoreUp",
};

namespace
{
constexpr const char* SoundNames[CItem::SoundCount] = {"LOAD1.WAV", "SND214.WAV", "SND197.WAV", "SND242.WAV"};

constexpr float DriftRadius = 150.0f; // px
constexpr float BlinkFromMs = 12000.0f;
constexpr int32_t VanishMs = 1000;
constexpr int32_t ScorePopUpType = 58;

// Mounted where the ship's guns are.
constexpr float MountX = 0.0f;
constexpr float MountY = 42.0f;

constexpr int32_t FirstSecondaryKind = 7;
constexpr int32_t FirstItemWeaponKind = 13;
constexpr int32_t HullKind = 18;
constexpr int32_t ShieldKind = 19;
constexpr int32_t InvulnerabilityKind = 20;
constexpr int32_t LifeKind = 21;
constexpr int32_t ScoreKind = 22;

constexpr int32_t MaxSecondaryAmmunition = 25;
constexpr int32_t MaxItemAmmunition = 10;
constexpr int32_t MaxHull = 250;
constexpr int32_t MaxShield = 250;
constexpr int32_t InvulnerabilityMs = 20000;
// Above this the damage smoke stops.
constexpr int32_t SmokeFreeHull = 125;

// The weapon kind of each weapon item kind 0-17.  Primaries stand in their
// rank order, so a primary item's kind is its rank.
constexpr int32_t WeaponKinds[FirstItemWeaponKind + 5] = {1, 2, 3, 6, 4, 5, 7, 8, 9, 11, 10, 12, 13, 16, 17, 18, 15, 14};

struct Messages
{
    const char* whenNew;
    const char* whenHeld; // "%d": the amount, for the secondaries and item weapons
};
constexpr Messages KindMessages[CItem::KindCount] = {
    {" Basic Gun installed. ", " Basic Gun Upgraded. "},
    {" Plasma Cannon installed. ", " Plasma Cannon Upgraded. "},
    {" Laser Turrets installed. ", " Laser Turrets Upgraded. "},
    {" Laser Cannon installed. ", " Laser Cannon Upgraded. "},
    {" Proton Cannon installed. ", " Proton Cannon installed. "},
    {" Sonic Pulser installed. ", " Sonic Pulser Upgraded. "},
    {" Guided Lasers installed. ", " Guided Lasers Upgraded. "},
    {" Missiles installed! ", " Missiles x%d added. "},
    {" HeatSeeking Missiles installed! ", " HeatSeeking Missiles x%d added. "},
    {" HeatSeeking Nukes installed! ", " HeatSeeking Nukes x%d added. "},
    {" Laser-Guided Missiles installed! ", " Laser-Guided Missiles x%d added. "},
    {" Tesla Coil installed! ", " Tesla Coil x%d added. "},
    {" Fire-Balls installed! ", " Fire-Balls x%d added. "},
    {" NukeBombs installed! ", " NukeBombs x%d added. "},
    {" TeslaBalls installed! ", " TeslaBalls x%d added. "},
    {" Armageddon Device installed! ", " Armageddon Device x%d added. "},
    {" Mines Pack installed! ", " Mines Pack x%d added. "},
    {" Missiles Pack installed! ", " Missiles Pack x%d added. "},
    {" Plane Repaired! ", nullptr},
    {" Shields Repaired! ", nullptr},
    {" Undistructable Shield Activated! ", nullptr},
    {" One Life Up ", nullptr},
    {" More Score Points Earned ", nullptr},
};

int32_t s_spriteHolders = 0;
bool s_soundsLoaded = false;

void ShowMessage(const char* text)
{
    if (g_pHud)
        g_pHud->ShowMessage(text);
}

void ShowAmountMessage(const char* format, int32_t amount)
{
    char text[64];
    std::snprintf(text, sizeof text, format, amount);
    ShowMessage(text);
}

// A sum held to [0, cap], in 64 bits: any amount a file holds is safe.
int32_t AddCapped(int32_t value, int32_t amount, int32_t cap)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(value) + amount, 0, cap));
}

CWeapon* FirstOfKind(const std::vector<CWeapon*>& weapons, int32_t kind)
{
    for (CWeapon* weapon : weapons)
        if (weapon->GetKind() == kind)
            return weapon;
    return nullptr;
}

// The rank of a primary weapon kind (the item kind that gives it), -1 for a
// kind that is none.
int32_t PrimaryRank(int32_t weaponKind)
{
    for (int32_t rank = 0; rank < FirstSecondaryKind; ++rank)
        if (WeaponKinds[rank] == weaponKind)
            return rank;
    return -1;
}

// A new weapon on the ship's mount, appended to the list; null (nothing
// added) when the factory makes none.
CWeapon* AddWeapon(CPlayerShip& ship, std::vector<CWeapon*>& list, int32_t kind)
{
    CWeapon* weapon = CreateWeapon(kind);
    if (!weapon)
        return nullptr;
    weapon->Attach(&ship, MountX, MountY);
    list.push_back(weapon);
    return weapon;
}

// Rounds for the held weapon, which becomes the selected one, or else a new
// weapon of the kind holding the amount, appended and selected.
void GiveRounds(CPlayerShip& ship, CWeapon* held, std::vector<CWeapon*>& list, CWeapon*& selected,
                int32_t weaponKind, int32_t amount, int32_t cap, const Messages& messages)
{
    if (held)
    {
        selected = held;
        held->m_ammunition = AddCapped(held->m_ammunition, amount, cap);
        ShowAmountMessage(messages.whenHeld, amount);
    }
    else if (CWeapon* weapon = AddWeapon(ship, list, weaponKind))
    {
        weapon->m_ammunition = AddCapped(0, amount, cap);
        selected = weapon;
        ShowMessage(messages.whenNew);
    }
}

int32_t Truncate(float value)
{
    int32_t out = 0;
    TruncateToInt32(value, out);
    return out;
}
} // namespace

CItem::CItem()
{
    m_amount = 10;
    m_vanishTime = VanishMs;
}

int32_t CItem::SoundOf(int32_t kind)
{
    if (kind < 0 || kind >= KindCount)
        return -1;
    switch (kind)
    {
    case HullKind: return 1;
    case ShieldKind:
    case InvulnerabilityKind: return 2;
    case LifeKind: return 3;
    default: return 0;
    }
}

void CItem::Reset()
{
    CWorldObject::Reset();
    m_hitPoints = -1;
    m_age = 0.0f;
    m_permanent = 0;
}

void CItem::OnInit()
{
    CWorldObject::OnInit();
    // A kind outside the table (any int32 of a file, any dead object's drop
    // kind) has no sprite: only the star shows.
    if (m_kind >= 0 && m_kind < KindCount)
        m_animator.SetSprite(&s_itemSprites[m_kind]);
    m_bobPhase = GameRandUnit();
}

bool CItem::Save(CGameFile& file)
{
    return CWorldObject::Save(file) && file.Write(&m_kind, 4) && file.Write(&m_amount, 4) && file.Write(&m_age, 4) &&
           file.Write(&m_permanent, 1);
}

bool CItem::Load(CGameFile& file)
{
    return CWorldObject::Load(file) && file.Read(&m_kind, 4) && file.Read(&m_amount, 4) && file.Read(&m_age, 4) &&
           file.Read(&m_permanent, 1);
}

bool CItem::HitTest(float x, float y, int32_t radius, float contactOut[2], CWorldObject* other)
{
    if (m_taken || !other || !m_pLevel || other != m_pLevel->m_pPlayer)
        return false;
    CPlayerShip* ship = dynamic_cast<CPlayerShip*>(other);
    if (!ship || !CWorldObject::HitTest(x, y, radius / 2, contactOut, other))
        return false;
    Collect(*ship);
    const int32_t sound = SoundOf(m_kind);
    if (sound >= 0)
        s_pickupSounds[sound].Play(1.0f);
    m_taken = 1;
    return false;
}

void CItem::Collect(CPlayerShip& ship)
{
    const int32_t kind = m_kind;
    if (kind < 0 || kind >= KindCount)
        return;
    const Messages& messages = KindMessages[kind];
    if (kind < FirstSecondaryKind)
    {
        const int32_t weaponKind = WeaponKinds[kind];
        if (CWeapon* held = FirstOfKind(ship.m_primaries, weaponKind))
        {
            held->Upgrade();
            ShowMessage(messages.whenHeld);
        }
        else if (AddWeapon(ship, ship.m_primaries, weaponKind))
            ShowMessage(messages.whenNew);
        // By rank, not by kind; a ship that has none selected (one revived
        // after handing its weapons over) takes this one.
        CWeapon* selected = ship.m_pSelectedPrimary;
        if (!selected || kind > PrimaryRank(selected->GetKind()))
            if (CWeapon* better = FirstOfKind(ship.m_primaries, weaponKind))
                ship.m_pSelectedPrimary = better;
    }
    else if (kind < FirstItemWeaponKind)
    {
        // Only the selected secondary, the top of the list, takes more: a
        // held one below it gets a new one beside it.
        const int32_t weaponKind = WeaponKinds[kind];
        CWeapon* selected = ship.m_pSelectedSecondary;
        CWeapon* held = selected && selected->GetKind() == weaponKind ? selected : nullptr;
        GiveRounds(ship, held, ship.m_secondaries, ship.m_pSelectedSecondary, weaponKind, m_amount,
                   MaxSecondaryAmmunition, messages);
    }
    else if (kind < HullKind)
    {
        const int32_t weaponKind = WeaponKinds[kind];
        GiveRounds(ship, FirstOfKind(ship.m_items, weaponKind), ship.m_items, ship.m_pSelectedItem, weaponKind,
                   m_amount, MaxItemAmmunition, messages);
    }
    else
    {
        switch (kind)
        {
        case HullKind:
            // Never below 0 either: a hull of -1 is the dead state, entered
            // only through a death.
            ship.m_hitPoints = AddCapped(ship.m_hitPoints, m_amount, MaxHull);
            if (ship.m_hitPoints > SmokeFreeHull && ship.m_pSmoke && m_pLevel)
            {
                m_pLevel->m_effects.AdoptEmitter(ship.m_pSmoke);
                ship.m_pSmoke = nullptr;
            }
            break;
        case ShieldKind: ship.m_shield = AddCapped(ship.m_shield, m_amount, MaxShield); break;
        case InvulnerabilityKind: ship.m_invulnerability = InvulnerabilityMs; break;
        case LifeKind:
            if (m_pLevel && m_pLevel->m_pSettings && m_pLevel->m_pSettings->m_lives < INT32_MAX)
                ++m_pLevel->m_pSettings->m_lives;
            break;
        case ScoreKind:
            if (m_pLevel)
            {
                if (CPlayerSettings* settings = m_pLevel->m_pSettings)
                    // Wrapping as the stored 32-bit figure does, not undefined.
                    settings->m_totalScore = static_cast<int32_t>(static_cast<uint32_t>(settings->m_totalScore) +
                                                                  static_cast<uint32_t>(m_amount));
                if (auto* popUp = dynamic_cast<CScoreEarnedObject*>(m_pLevel->Spawn(ScorePopUpType, m_x, m_y)))
                    popUp->SetValue(m_amount);
            }
            break;
        default: break;
        }
        ShowMessage(messages.whenNew);
    }
}

void CItem::Update()
{
    m_animator.Update();
    const float ms = GameFrameMs();
    if (m_taken)
    {
        if (m_vanishTime > 0)
            m_vanishTime -= static_cast<int32_t>(ms);
        if (m_vanishTime <= 0 && m_pLevel)
            m_pLevel->RemoveObject(this); // deletes this
        return;
    }
    CWorldObject* player = m_pLevel ? m_pLevel->m_pPlayer : nullptr;
    const float distance = player && player->m_hitPoints != -1 ? m_pLevel->DistanceToPlayer(this) : DriftRadius;
    if (distance < DriftRadius)
    {
        // Faster as it gets closer.  Lying on the ship's centre it has no
        // way to go and stays.
        if (distance > 0.0f)
        {
            CVector2 direction(player->m_x - m_x, player->m_y - m_y);
            direction.Normalize();
            m_x = m_x + direction.x * (DriftRadius - distance) * ms * 0.001f;
            m_y = m_y + direction.y * (DriftRadius - distance) * ms * 0.001f;
        }
    }
    else
    {
        m_bobPhase = m_bobPhase + ms * 0.001f * 2.0f;
        m_y = m_y + std::sin(m_bobPhase) * ms * 0.001f * 10.0f;
    }
    if (!m_permanent)
    {
        m_age = m_age + ms;
        if (m_age > LifeMs)
        {
            // Expired: gone at the next update, without the star's shrink.
            m_age = LifeMs;
            m_taken = 1;
            m_vanishTime = 0;
        }
    }
}

void CItem::Render()
{
    m_angle = m_angle + GameFrameMs() * 0.001f;
    int32_t sx = 0;
    int32_t sy = 0;
    if (!m_pLevel || !TruncateToInt32(m_x - static_cast<float>(m_pLevel->m_tileMap.m_cameraX), sx) ||
        !TruncateToInt32(m_y - static_cast<float>(m_pLevel->m_tileMap.m_cameraY), sy))
        return;
    int32_t starAlpha = 255;
    float starScale = 2.0f;
    if (m_vanishTime < VanishMs)
    {
        // After a pick-up the star shrinks away.
        const int32_t left = std::max(m_vanishTime, 0);
        starAlpha = left * 255 / VanishMs;
        starScale = 2.0f - static_cast<float>(VanishMs - left) * 0.002f;
    }
    int32_t itemAlpha = 255;
    if (!m_taken && m_age > BlinkFromMs)
        starAlpha = itemAlpha = Truncate(std::fabs(std::cos((m_age - BlinkFromMs) * 0.000785398f * 3.5f)) * 255.0f);
    if (CSpriteFrame* star = s_starSprite.GetFrame(0))
    {
        platform::GraphicsDevice* device = CTexture::Device();
        if (device)
            device->SetDestinationBlend(platform::BlendFactor::One);
        star->DrawAnchoredRotatedScaled(sx, sy, m_angle, starScale, starScale,
                                        static_cast<uint32_t>(starAlpha) << 24 | 0xFFFFFFu);
        if (device)
            device->SetDestinationBlend(platform::BlendFactor::InverseSourceAlpha);
    }
    if (!m_taken && m_animator.m_pCurrentFrame)
        m_animator.m_pCurrentFrame->DrawAnchored(sx, sy, static_cast<uint32_t>(itemAlpha) << 24 | 0xFFFFFFu);
}

void CItem::LoadSprites()
{
    if (s_spriteHolders++ > 0)
        return;
    for (int32_t kind = 0; kind < KindCount; ++kind)
        s_itemSprites[kind].Load(SpriteNames[kind]);
    s_starSprite.Load("Star");
}

void CItem::LoadSounds()
{
    if (s_soundsLoaded)
        return;
    for (int32_t i = 0; i < SoundCount; ++i)
        s_pickupSounds[i].Load(SoundNames[i]);
    s_soundsLoaded = true;
}

void CItem::ReleaseSprites()
{
    // A release with no holder left (a level's pass after a failed load)
    // changes nothing.
    if (s_spriteHolders == 0 || --s_spriteHolders > 0)
        return;
    for (CKVSprite& sprite : s_itemSprites)
        sprite.Release();
    s_starSprite.Release();
}

void CItem::ReleaseResources()
{
    ReleaseSprites();
    for (CKSVAudioBuffer& sound : s_pickupSounds)
        sound.Release();
    s_soundsLoaded = false;
}
