/*
 * Runs a small particle burst from two fixed pools, one of splinters and one of smoke puffs with
 * sound. Start only records the burst point and the number of splinters owed, and claims a puff at
 * once; Update then releases the splinters one by one, moves them and retires whatever has
 * outlived its time. Render turns each age into a grey level, relying on Update having already
 * retired anything older than the lifetime. The holder must set the level pointer before drawing,
 * as the screen position is worked out from it.
 */
#include "units/SplinterEffect.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/sound/KSVAudioSource.h"
#include "units/EffectParts.h"
#include "world/WorldObject.h"

CKVSprite CSplinterEffect::s_splinterSprite;
CKVSprite CSplinterEffect::s_smokeSprite;
CKSVAudioBuffer CSplinterEffect::s_tearSound;
bool CSplinterEffect::s_spritesLoaded = false;
bool CSplinterEffect::s_soundsLoaded = false;

namespace
{
constexpr float TwoPi = 6.28318530f;
// Splinters and puffs live this long, fading to black.
constexpr uint32_t LifeMs = 2000;

// Grey from white at age 0 to black at the end of the life, with the least
// alpha, for the colour blend.
uint32_t Grey(uint32_t age)
{
    // The age must not exceed LifeMs, or the unsigned subtraction wraps. At age 500 this gives
    // 1500 * 255 / 2000 = 191, so the colour is 0x01BFBFBF.
    const uint32_t v = (LifeMs - age) * 255 / LifeMs;
    return 0x01000000u | v * 0x010101u;
}

uint32_t Aged(uint32_t age, float ms)
{
    // The sum is cut to whole milliseconds, so a fraction is lost at each step: age 100 plus 16.7
    // ms becomes 116.
    return static_cast<uint32_t>(static_cast<float>(age) + ms);
}
} // namespace

CSplinterEffect::~CSplinterEffect()
{
    for (Puff& puff : m_puffs)
        delete puff.pSound;
}

void CSplinterEffect::Start(int32_t x, int32_t y, int32_t count)
{
    m_burstX = static_cast<float>(x);
    m_burstY = static_cast<float>(y);
    m_splintersLeft = count;
    for (Puff& puff : m_puffs)
    {
        // Takes the first free puff. When all five are busy the loop ends without a new puff or
        // sound, but the splinters requested above are still released.
        if (puff.alive)
            continue;
        puff.x = m_burstX;
        puff.y = m_burstY;
        puff.age = 0;
        puff.alive = true;
        puff.angle = GameRandUnit() * TwoPi;
        delete puff.pSound;
        puff.pSound = s_tearSound.CreateSource();
        puff.pSound->SetPosition(m_burstX, m_burstY, 0.0f);
        puff.pSound->Play();
        return;
    }
}

void CSplinterEffect::Update()
{
    const float ms = GameFrameMs();
    // At most one splinter leaves per update, which spreads the burst over several frames. If all
    // slots are taken the count stays as it is and the release waits for a free one.
    if (m_splintersLeft > 0)
    {
        for (Splinter& splinter : m_splinters)
        {
            if (splinter.alive)
                continue;
            splinter.x = m_burstX;
            splinter.y = m_burstY;
            splinter.velocityX = GameRandUnit() - 0.5f;
            splinter.velocityY = GameRandUnit() - 0.5f;
            splinter.age = 0;
            splinter.alive = true;
            m_splintersLeft -= 1;
            break;
        }
    }
    const float k = ms * 0.001f * 200.0f; // frame time in units of 5 ms
    for (Splinter& splinter : m_splinters)
    {
        if (!splinter.alive)
            continue;
        // A steady pull towards larger y: the velocity gains 1 for every 1000 ms. With a 20 ms
        // frame k is 4, so a velocity of 0.5 moves the splinter 2 px.
        splinter.velocityY = splinter.velocityY + ms * 0.001f;
        splinter.x = splinter.x + splinter.velocityX * k;
        splinter.y = splinter.y + splinter.velocityY * k;
        splinter.age = Aged(splinter.age, ms);
        if (splinter.age > LifeMs)
            splinter.alive = false;
    }
    for (Puff& puff : m_puffs)
    {
        if (!puff.alive)
            continue;
        puff.age = Aged(puff.age, ms);
        if (puff.age > LifeMs)
        {
            puff.alive = false;
            delete puff.pSound; // stops it
            puff.pSound = nullptr;
        }
    }
}

void CSplinterEffect::Render()
{
    // Every ship and flier draws one each frame: the blend changes (each a
    // break in the sprite batch) only when something shows.
    bool any = false;
    for (const Splinter& splinter : m_splinters)
        any = any || splinter.alive;
    for (const Puff& puff : m_puffs)
        any = any || puff.alive;
    if (!any)
        return;
    // Under this blend a black source leaves the background unchanged, so darkening the grey with
    // age makes the pieces fade out.
    SetEffectBlend(platform::BlendFactor::SourceColour, platform::BlendFactor::InverseSourceColour);
    int32_t screenX = 0;
    int32_t screenY = 0;
    if (CSpriteFrame* frame = s_splinterSprite.GetFrame(0))
        for (const Splinter& splinter : m_splinters)
            if (splinter.alive && EffectScreenPoint(m_pLevel, splinter.x, splinter.y, screenX, screenY))
                frame->DrawAnchoredScaled(screenX, screenY, 2.0f, 2.0f, Grey(splinter.age));
    if (CSpriteFrame* frame = s_smokeSprite.GetFrame(0))
        for (const Puff& puff : m_puffs)
            if (puff.alive && EffectScreenPoint(m_pLevel, puff.x, puff.y, screenX, screenY))
                frame->DrawAnchoredRotated(screenX, screenY, puff.angle, Grey(puff.age));
    RestoreEffectBlend();
}

void CSplinterEffect::LoadSprites()
{
    if (s_spritesLoaded)
        return;
    s_splinterSprite.Load("Splinter");
    s_smokeSprite.Load("Smoke");
    s_spritesLoaded = true;
}

void CSplinterEffect::LoadSounds()
{
    if (s_soundsLoaded)
        return;
    s_tearSound.Load("Tear.wav");
    s_soundsLoaded = true;
}

void CSplinterEffect::ReleaseResources()
{
    s_splinterSprite.Release();
    s_smokeSprite.Release();
    s_tearSound.Release();
    // Clearing the flags lets the next load calls fill the sprites and sound again instead of
    // returning early.
    s_spritesLoaded = false;
    s_soundsLoaded = false;
}
