/*
 * Draws a blast from two keyframe tracks that are filled once in the constructor and read by
 * elapsed time. OnInit starts the sound and the life countdown, Update runs the countdown and
 * takes the object out of its level, and Render turns the time left into a position on both
 * tracks. The sprite and sound are shared by all blasts and must be loaded first.
 */
#include "units/NukeExplosion.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/sound/KSVAudioSource.h"
#include "units/ArmageddonWave.h"
#include "units/EffectParts.h"
#include "world/Level.h"

CKVSprite CNukeExplosion::s_glowSprite;
CKSVAudioBuffer CNukeExplosion::s_sound;
bool CNukeExplosion::s_spritesLoaded = false;
bool CNukeExplosion::s_soundsLoaded = false;

namespace
{
// A key at a time (ms) with its scale and colour; no offset, no turn.
KeyframeKey Key(int32_t time, float scaleX, float scaleY, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    KeyframeKey key;
    key.time = time;
    key.scaleX = scaleX;
    key.scaleY = scaleY;
    key.red = red;
    key.green = green;
    key.blue = blue;
    key.alpha = alpha;
    return key;
}
} // namespace

CNukeExplosion::CNukeExplosion()
{
    m_glowTrack.AddKey(Key(0, 0.1f, 0.1f, 255, 255, 255, 255));
    m_glowTrack.AddKey(Key(1000, 10.0f, 10.0f, 255, 255, 255, 255));
    // The last glow key sits at LifeMs, so the fade ends just as the blast is removed; change the
    // two together.
    m_glowTrack.AddKey(Key(2400, 15.0f, 15.0f, 255, 255, 0, 0));
    m_glowTrack.SortKeys();
    // Past its last key the ring holds it: invisible from 1000 ms on.
    m_ringTrack.AddKey(Key(0, 0.1f, 0.1f, 0, 255, 0, 255));
    m_ringTrack.AddKey(Key(1000, 5.0f, 1.25f, 0, 255, 0, 0));
    m_ringTrack.SortKeys();
}

CNukeExplosion::~CNukeExplosion()
{
    delete m_pSound;
}

void CNukeExplosion::OnInit()
{
    CWorldObject::OnInit();
    StartExplosionSound(m_pSound, s_sound, m_x, m_y, true, true);
    m_lifeLeft = LifeMs;
}

void CNukeExplosion::Update()
{
    // At exactly 0 the blast stays for one more frame, as removal needs a negative value.
    m_lifeLeft = m_lifeLeft - GameFrameMs();
    if (m_lifeLeft < 0.0f && m_pLevel)
        m_pLevel->RemoveObject(this);
}

void CNukeExplosion::Render()
{
    int32_t screenX = 0;
    int32_t screenY = 0;
    int32_t elapsed = 0;
    // The tracks count up while the life counts down: 1900 ms left gives 500 ms elapsed.
    if (!EffectScreenPoint(m_pLevel, m_x, m_y, screenX, screenY) || !TruncateToInt32(LifeMs - m_lifeLeft, elapsed))
        return;
    // One key serves both tracks: the ring is evaluated into what the glow
    // left in it.
    KeyframeKey key = Key(0, 1.0f, 1.0f, 255, 255, 255, 255);
    // Additive blending: the colour times its alpha brightens what is behind, so alpha 0 draws
    // nothing.
    SetEffectBlend(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
    m_glowTrack.Evaluate(elapsed, key);
    if (CSpriteFrame* glow = s_glowSprite.GetFrame(0))
        glow->DrawKeyframe(screenX, screenY, key);
    m_ringTrack.Evaluate(elapsed, key);
    if (CSpriteFrame* ring = CArmageddonWave::s_waveSprite.GetFrame(0))
        ring->DrawKeyframe(screenX, screenY, key);
    RestoreEffectBlend();
}

void CNukeExplosion::LoadSprites()
{
    if (s_spritesLoaded)
        return;
    s_glowSprite.Load("NukeGlow");
    s_spritesLoaded = true;
}

void CNukeExplosion::LoadSounds()
{
    if (s_soundsLoaded)
        return;
    s_sound.Load("MEDEXPL.WAV");
    s_soundsLoaded = true;
}

void CNukeExplosion::ReleaseResources()
{
    // The ring's picture belongs to CArmageddonWave and is not released here.
    s_glowSprite.Release();
    s_sound.Release();
    s_spritesLoaded = false;
    s_soundsLoaded = false;
}
