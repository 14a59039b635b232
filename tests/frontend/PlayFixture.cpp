/*
 * Builds a running level for the menu tests and drives it frame by frame. The constructor places
 * the objects and registers the script before it starts the level, then ends the fade and runs one
 * frame, so that a test begins in play. The other methods change something first and then step the
 * world, which lets the game react.
 */
#include "tests/frontend/PlayFixture.h"

#include "engine/graphics/GraphicsLayer.h"
#include "frontend/MenuDialog.h"
#include "frontend/SaveGameManager.h"
#include "platform/Paths.h"
#include "world/PlayerShip.h"

#include <gtest/gtest.h>

PlayFixture::PlayFixture(const WorldFixture::Options& options) : world(options)
{
    EXPECT_TRUE(world.Load(""));
    ship = static_cast<CPlayerShip*>(world.Place(0, 400.0f, 300.0f));
    for (int i = 0; i < 4; ++i)
    {
        ScriptedObject::Spec spec;
        spec.label = "enemy" + std::to_string(i);
        enemies.push_back(world.Place(spec, 100.0f + 50.0f * static_cast<float>(i), 120.0f));
        enemies.back()->m_baseDie = false;
    }
    world.Level().m_enemyTotal = 4;
    // A saved image loads them back as they are.
    ScriptedObject::Spec loaded;
    loaded.label = "loaded";
    world.Script(loaded.typeId, loaded);
    Progress().m_levelIndex = 4;
    world.Start();
    ship->m_hitPoints = 180;
    world.Level().m_levelScore = 1000;
    world.EndFade();
    world.Step();
}

void PlayFixture::Tap(int scan)
{
    world.Press(scan);
    world.Step();
    world.Release(scan);
    world.Step();
}

void PlayFixture::Settle()
{
    // Twenty frames is the limit, so a switch or fade that never finishes fails the test instead
    // of hanging it.
    for (int i = 0; i < 20 && (CMenuDialog::s_switchPending || (g_pGraphicsLayer && g_pGraphicsLayer->m_fadeActive));
         ++i)
    {
        world.EndFade();
        world.Step();
    }
}

void PlayFixture::KillThree()
{
    for (int i = 0; i < 3; ++i)
        enemies[static_cast<size_t>(i)]->m_hitPoints = 0;
    world.Step();
    // The three leave the list after the frame that kills them, so enemies[0] is now the former
    // fourth. A second call would need three more entries.
    enemies.erase(enemies.begin(), enemies.begin() + 3);
}

void PlayFixture::FinishLevel()
{
    world.Level().Finish();
    world.EndFade();
    world.Step();
}

std::string PlayFixture::SaveFolder()
{
    return platform::NativePath(CSaveGameManager::UserSaveFolder().CStr());
}
