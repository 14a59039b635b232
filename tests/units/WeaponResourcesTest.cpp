// The weapons' class resources: what the loaders read from the demo pack
// and library and in which order, loading once, the fireworks set, the
// release, and their place at the end of the level's passes.

#include "units/WeaponResources.h"
#include "engine/graphics/KVSprite.h"
#include "engine/sound/KSVAudioBuffer.h"
#include "tests/support/lib/WorldFixture.h"
#include "units/ArmageddonWave.h"
#include "units/BasicGun.h"
#include "units/FireBallsCannon.h"
#include "units/FireWorksGun.h"
#include "units/GuidedLaser.h"
#include "units/LaserCannon.h"
#include "units/LaserGuidedMissiles.h"
#include "units/LaserGun.h"
#include "units/LaserTurret.h"
#include "units/LightningBall.h"
#include "units/MinesPackLauncher.h"
#include "units/PersonalMinesLauncher.h"
#include "units/PhotonGun.h"
#include "units/PlasmaTurret.h"
#include "units/ProtonCannon.h"
#include "units/SonicPulser.h"
#include "units/TeslaCharger.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
using Strings = std::vector<std::string>;

// The names of the log lines that begin with the prefix and quote a name,
// in order.
Strings QuotedAfter(const std::string& text, const std::string& prefix)
{
    // A search limited to position 0 keeps just the lines that begin with the prefix. The name
    // runs from the first quote to the last one, so an apostrophe inside it would not cut it
    // short; a line without two quotes is skipped.
    Strings names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0)
        {
            const size_t open = line.find('\'');
            const size_t close = line.rfind('\'');
            if (open != std::string::npos && close > open)
                names.push_back(line.substr(open + 1, close - open - 1));
        }
    return names;
}

// The log is the witness of the load order: it gives the names read from the pack since the output
// was last cleared.
Strings Loaded(WorldFixture& world)
{
    return QuotedAfter(world.Output().Text(), "KSVISpritePack:: Loading Texture from Pack:");
}

// Every weapon class's sprite handle with its own name, the fireworks set
// last.
struct Handle
{
    // Points at the class's static sprite, which outlives each test.
    CKVSprite* sprite;
    const char* name;
};
// The order is the expected load order, and the fireworks set must stay last because a test cuts
// off the last three entries. A name appears once for each handle that loads it; BasicGunParticles
// stands for five separate sprites.
const std::vector<Handle>& SpriteHandles()
{
    static const std::vector<Handle> handles = {
        {&CBasicGun::s_flameSprite, "YellowGunFlame"},
        {&CBasicGun::s_ammoSprite, "Gun55mmAmmo"},
        {&CBasicGun::s_particleSprite, "BasicGunParticles"},
        {&CPlasmaTurret::s_plasmaSprite, "Plasma"},
        {&CPlasmaTurret::s_particleSprite, "BasicGunParticles"},
        {&CLaserTurret::s_boltSprite, "LaserGun"},
        {&CProtonCannon::s_protonSprite, "ProtonCannon"},
        {&CSonicPulser::s_waveSprite, "SonicPulser"},
        {&CLaserCannon::s_raySprite, "LaserGun"},
        {&CGuidedLaser::s_raySprite, "GuidedLaser"},
        {&CLaserGuidedMissiles::s_targetSprite, "LaserGuidedRocketTarget"},
        {&CTeslaCharger::s_boltSprite, "ElectricLightningBullet"},
        {&CFireBallsCannon::s_ballSprite, "FireBallsAmmo"},
        {&CFireBallsCannon::s_particleSprite, "BasicGunParticles"},
        {&CLightningBall::s_ballSprite, "LightningBall"},
        {&CArmageddonWave::s_waveSprite, "ArmageddonWave"},
        {&CPhotonGun::s_flameSprite, "PhotonGunFlame"},
        {&CPhotonGun::s_particleSprite, "BasicGunParticles"},
        {&CLaserGun::s_raySprite, "LaserGun"},
        {&CFireWorksGun::s_ballSprite, "FireWorksBall"},
        {&CFireWorksGun::s_particleSprite, "BasicGunParticles"},
        {&CFireWorksGun::s_starSprite, "FireWorkStar"},
    };
    return handles;
}

struct SoundHandle
{
    CKSVAudioBuffer* sound;
    const char* name;
};
// In the order the loader reads them.
const std::vector<SoundHandle>& SoundHandles()
{
    // Two weapons may name the same file, as with Laser13.wav, and still own a buffer each.
    static const std::vector<SoundHandle> handles = {
        {&CBasicGun::s_sound, "Zap6.wav"},
        {&CPlasmaTurret::s_sound, "LASER12.WAV"},
        {&CLaserTurret::s_sound, "Laser21.wav"},
        {&CProtonCannon::s_sound, "Laser19.wav"},
        {&CSonicPulser::s_sound, "Laser20.wav"},
        {&CLaserCannon::s_sound, "Laser13.wav"},
        {&CGuidedLaser::s_sound, "Laser13.wav"},
        {&CFireBallsCannon::s_sound, "Gun3.wav"},
        {&CTeslaCharger::s_sound, "ELECT2.WAV"},
        {&CArmageddonWave::s_sound, "ERUPT.WAV"},
        {&CMinesPackLauncher::s_sound, "ZR2072.WAV"},
        {&CLightningBall::s_sound, "ELECT2.WAV"},
        {&CPhotonGun::s_sound, "s77.wav"},
        {&CPersonalMinesLauncher::s_sound, "ZR2072.WAV"},
    };
    return handles;
}

Strings Names(const std::vector<Handle>& handles)
{
    Strings names;
    for (const Handle& handle : handles)
        names.push_back(handle.name);
    return names;
}
} // namespace

TEST(WeaponResources, SpritesLoadInTheirOrderOnceEachIntoTheirOwnHandles)
{
    WorldFixture world;
    // Building the world may write to the same log, so it is emptied before the load that is
    // measured.
    world.Output().Clear();
    LoadWeaponSprites();
    EXPECT_EQ(Loaded(world), Names(SpriteHandles()));
    for (const Handle& handle : SpriteHandles())
    {
        ASSERT_NE(handle.sprite->m_pFirstFrame, nullptr) << handle.name;
        EXPECT_TRUE(handle.sprite->m_name.Equals(handle.name)) << handle.name;
    }
    // A name loaded twice has two pictures.
    EXPECT_NE(CLaserTurret::s_boltSprite.m_pFirstFrame, CLaserCannon::s_raySprite.m_pFirstFrame);

    world.Output().Clear();
    LoadWeaponSprites();
    EXPECT_TRUE(Loaded(world).empty()) << "a second call loads nothing";

    // The fireworks set goes by its first picture.
    ReleaseWeaponResources();
    // Only the ball is loaded by hand, which makes the loader take the whole set as present: of 22
    // names the first 19 are read, and the star stays empty. The log is cleared after it, or the
    // ball's own line would be counted.
    CFireWorksGun::s_ballSprite.Load("FireWorksBall");
    world.Output().Clear();
    LoadWeaponSprites();
    Strings expected = Names(SpriteHandles());
    expected.resize(expected.size() - 3);
    EXPECT_EQ(Loaded(world), expected);
    EXPECT_EQ(CFireWorksGun::s_starSprite.m_pFirstFrame, nullptr);
    // The handles are static, so without this the next test would find them filled and its load
    // would do nothing.
    ReleaseWeaponResources();
}

TEST(WeaponResources, SoundsLoadInTheirOrderOnceEachAndTheReleaseFreesAll)
{
    WorldFixture world;
    // Sprites are loaded as well, so that the release below has both kinds to free.
    LoadWeaponSprites();
    LoadWeaponSounds();
    std::vector<uint32_t> buffers;
    for (const SoundHandle& handle : SoundHandles())
    {
        EXPECT_NE(handle.sound->m_bufferName, 0u) << handle.name;
        buffers.push_back(handle.sound->m_bufferName);
    }
    // OpenAL hands out buffer names in the order they are made.
    for (size_t i = 1; i < buffers.size(); ++i)
        EXPECT_LT(buffers[i - 1], buffers[i]) << SoundHandles()[i].name << " after " << SoundHandles()[i - 1].name;
    EXPECT_NE(CTeslaCharger::s_sound.m_bufferName, CLightningBall::s_sound.m_bufferName);
    LoadWeaponSounds();
    EXPECT_EQ(CBasicGun::s_sound.m_bufferName, buffers[0]) << "a second call loads nothing";

    world.Output().Clear();
    ReleaseWeaponResources();
    // One release line is expected for each of the 22 handles, so a missed sprite would change the
    // count.
    Strings released = QuotedAfter(world.Output().Text(), "CKVSprite:: Released KVSprite");
    EXPECT_EQ(released.size(), SpriteHandles().size());
    for (const Handle& handle : SpriteHandles())
        EXPECT_EQ(handle.sprite->m_pFirstFrame, nullptr) << handle.name;
    for (const SoundHandle& handle : SoundHandles())
        EXPECT_EQ(handle.sound->m_bufferName, 0u) << handle.name;
}

TEST(WeaponResources, TheyLoadAtTheEndOfTheLevelsPassesWhateverItsWorld)
{
    for (const char* theme : {"egyptian", "space", "underground"})
    {
        WorldFixture world;
        ASSERT_TRUE(world.Load(std::string("theme ") + theme + "\n"));
        world.Output().Clear();
        world.Level().LoadObjectSprites();
        const Strings loaded = Loaded(world);
        const Strings weapons = Names(SpriteHandles());
        // Fewer names than weapons would put the start of the range below before the beginning of
        // the vector, so the test has to stop here.
        ASSERT_GE(loaded.size(), weapons.size()) << theme;
        // What a theme loads first may vary, so the comparison takes the last 22 names and leaves
        // the rest open.
        EXPECT_EQ(Strings(loaded.end() - static_cast<std::ptrdiff_t>(weapons.size()), loaded.end()), weapons) << theme;
        world.Level().LoadObjectSounds();
        // This is the last sound in the loading order, so its buffer shows that the pass went
        // through to the end.
        EXPECT_NE(CPersonalMinesLauncher::s_sound.m_bufferName, 0u) << theme;
        // Empties the shared handles again; otherwise the next theme's pass would find them loaded
        // and log no weapon names.
        world.Level().ReleaseObjectResources();
        EXPECT_EQ(CBasicGun::s_ammoSprite.m_pFirstFrame, nullptr) << theme;
        EXPECT_EQ(CBasicGun::s_sound.m_bufferName, 0u) << theme;
    }
}
