/*
 * Runs one level from loading to its end. LoadLevel gives the reading to a worker thread and draws
 * a loading screen until that is done; StartLevel then resets the per-level state, and Update and
 * Render carry each frame. m_menuState divides the work: at 0 the level and HUD run and input can
 * reach the ship, at 1 the in-game menu is updated and receives the keys and mouse. A level is
 * left through _LeaveFinishedLevel, towards the statistics or the ending, or through EndGame,
 * which unloads it and hands over the score.
 */
#include "world/GameManager.h"

#include "engine/app/ApplicationManager.h"
#include "engine/app/DeviceLock.h"
#include "engine/app/GameRand.h"
#include "engine/app/GameStateRouter.h"
#include "engine/app/GameTrace.h"
#include "engine/app/GameWindow.h"
#include "engine/app/LoadingThread.h"
#include "engine/app/VexorApplicationManager.h"
#include "engine/graphics/FullInfoFont.h"
#include "engine/graphics/GraphicsLayer.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/input/InputLayer.h"
#include "engine/io/GameFile.h"
#include "engine/sound/SoundLayer.h"
#include "frontend/HighScoresMenu.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuDialog.h"
#include "platform/Clock.h"
#include "units/Weapon.h"
#include "units/WeaponFactory.h"
#include "world/PlayerShip.h"
#include "world/VortexHatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace
{
constexpr const char* Source = "GameManager";

// Scan codes of the fixed keys.
constexpr int32_t EscapeKey = 1;
constexpr int32_t FirstDigitKey = 2; // the key 1; 2-8 are the keys 1-7
constexpr int32_t LastDigitKey = 8;
constexpr int32_t PKey = 0x19;
constexpr int32_t PauseKey = 0xC5;
constexpr int32_t AKey = 0x1E;

constexpr float PauseBrightness = 0.5f;
// Level indices start at 0, so the last level is index 22.
constexpr int32_t LevelCount = 23;
// The first level index whose loading screen does not wait for a key.
constexpr int32_t FirstLevelWithoutHowToPlay = 2;
constexpr uint32_t LoadingPassMs = 25;
constexpr uint32_t SlowMotionMs = 35;
constexpr int32_t GameOverQuestion = 10;
constexpr int32_t JoystickDeadZone = 500;
// Where the weapons of the ship hang, in its frame.
constexpr float MountX = 0.0f;
constexpr float MountY = 42.0f;

bool IsPauseKey(int32_t scan)
{
    return scan == PKey || scan == PauseKey;
}

// The index is a CGameSettings key constant and is not range checked. Without an application the
// answer is 0.
int32_t Binding(int32_t index)
{
    CVexorApplicationManager* app = GetGameApp();
    return app ? app->m_settings.m_keys[index] : 0;
}

// Reads the polled keyboard state rather than events. The scan code indexes the table directly, so
// it must lie inside it.
bool IsKeyHeld(int32_t scan)
{
    return g_pInputLayer && (g_pInputLayer->m_keyboard.m_keyState[scan] & platform::Held) != 0;
}

void SetGameState(GameState state)
{
    if (CVexorApplicationManager* app = GetGameApp())
        app->SetState(state);
}

// Every cheat word, tested in this order; only the first that matches the
// end of the ring acts.
enum class Cheat
{
    FirePower,
    MaxLevels,
    Boosts,
    Repair,
    Armour,
    SkipStage,
};
// A word may have at most CheatRingSize characters: CheckCheatCodes compares it with the end of a
// buffer of that size, and a longer one would start before the buffer.
struct CheatWord
{
    const char* word;
    Cheat cheat;
};
constexpr CheatWord CheatWords[] = {
    {"QXFIREPOWER", Cheat::FirePower}, {"QXMAXLEVELS", Cheat::MaxLevels}, {"QXBOOSTS", Cheat::Boosts},
    {"QXREPAIR", Cheat::Repair},       {"QXARMOUR", Cheat::Armour},       {"QXSKIPSTAGE", Cheat::SkipStage},
};
} // namespace

CGameManager::CGameManager()
{
    // The level keeps a pointer into this same object, so a manager must stay where it was built;
    // a member-by-member copy would point at the first one's settings.
    m_level.m_pSettings = &m_playerSettings;
}

CPlayerShip* CGameManager::_Ship()
{
    return dynamic_cast<CPlayerShip*>(m_level.m_pPlayer);
}

// ---------------------------------------------------------------------------
// Loading.

bool CGameManager::LoadLevel(const char* fileName)
{
    // Kept in a member because the loading thread is handed only the manager and reads the name
    // from there.
    m_levelFileName.Assign(fileName);
    const bool waitForKey = m_playerSettings.m_levelIndex < FirstLevelWithoutHowToPlay;
    m_loadingPicture.Load(waitForKey ? "HowToPlay" : "LoadingSplash");
    m_loadingIndicator.Load("LoadingCD");
    GameLogText("Launching Loading Thread\n");

    CApplicationManager* app = g_pApplicationManager;
    CGraphicsLayer* graphics = g_pGraphicsLayer;
    CInputLayer* input = app ? app->m_pInput : nullptr;
    // The load dialog loads in play: the handlers must not reach the HUD and
    // the ship while the loading thread builds them.
    m_loading = 1;
    CLoadingThread thread;
    // From here until PollFinished reports the end, the level, the HUD and m_font are the worker's
    // to fill. The loop below therefore draws only the two loading sprites, which were loaded
    // before the start.
    thread.Start(&CGameManager::LoadingThreadProc, this);
    if (input)
        input->m_keyboard.m_sendEvents = 0;

    // Radians while the indicator turns, then the phase of the blinking text.
    float turn = 0.0f;
    const int32_t pictureY = waitForKey ? 0 : 240;
    for (;;)
    {
        if (app && app->m_pWindow)
            app->m_pWindow->PumpMessages();
        // Outside the device handshake: a fatal error of the worker is
        // raised here.
        const bool done = CLoadingThread::PollFinished();
        if (graphics)
        {
            CLoadingFrameLock frame;
            graphics->Clear(true, false, 0xFF000000u, 1.0f);
            graphics->BeginScene();
            if (m_loadingPicture.m_pFirstFrame)
                m_loadingPicture.m_pFirstFrame->Draw(0, pictureY);
            if (!done)
            {
                // A quarter radian a pass makes a full turn in about 25 passes.
                turn = turn + 0.25f;
                if (m_loadingIndicator.m_pFirstFrame)
                    m_loadingIndicator.m_pFirstFrame->DrawAnchoredRotated(750, 550, turn, 0xFFFFFFFFu);
            }
            else
            {
                // The angle runs on from the indicator's last value. The absolute cosine keeps the
                // alpha between 0 and 255, so the text fades in and out: a cosine of -0.5 gives
                // 127.
                turn = turn + 0.025f;
                const uint32_t alpha = static_cast<uint32_t>(std::fabs(std::cos(turn)) * 255.0f);
                g_fullInfoFont.DrawTextAligned(750, 560, "Press Any Key to continue", alpha << 24 | 0xFFFFFFu, 1,
                                               1.0f);
            }
            graphics->EndScene();
            graphics->Present();
        }
        platform::Sleep(LoadingPassMs);
        // Key events are off, but the state still has to be polled for the key test below.
        if (input)
            input->Update();
        // The loop can't end before the worker does, not even on a quit, since the worker is still
        // using this object.
        if (!done)
            continue;
        const bool keyOrButton =
            input && (input->m_keyboard.IsAnyKeyDown() || (input->m_mouse.m_state.buttons[0] & platform::Held));
        // Levels 0 and 1 wait for a key or the left button; later ones go on at once. The quit
        // flag ends the wait, so closing the game needs no key press.
        if (!waitForKey || (app && app->m_quitFlag) || keyOrButton)
            break;
    }
    GameLogText("Loading Loop Broke\n");
    if (input)
        input->m_keyboard.m_sendEvents = 1;
    m_loadingPicture.Release();
    m_loadingIndicator.Release();
    m_loading = 0;
    return true;
}

// Runs on the worker thread. The level is read first, because its object sprites and sounds are
// loaded from what it then holds. LoadLevel waits for the end of this function before it returns,
// so the manager outlives the work.
void CGameManager::LoadingThreadProc(void* argument)
{
    CGameManager& manager = *static_cast<CGameManager*>(argument);
    CGameFile file;
    if (!file.Open(manager.m_levelFileName.CStr(), "rb"))
        GameFatal(Source, 56, "Game was unable to load level!");
    if (!manager.m_level.Load(file, g_pApplicationManager->m_spritePack))
        GameFatal(Source, 58, "Game was unable to load level!");
    file.Close();
    manager.m_font.Init();
    if (g_pGraphicsLayer)
        g_pGraphicsLayer->m_pCurrentFont = &manager.m_font;
    manager.m_hud.m_pLevel = &manager.m_level;
    CHud::LoadSprites();
    CHud::LoadSounds();
    manager.m_level.LoadObjectSprites();
    manager.m_level.LoadObjectSounds();
    manager.m_endOfGame = 0;
}

// Call it after LoadLevel has returned, when the worker no longer touches the level.
void CGameManager::StartLevel()
{
    GameSeedRand(static_cast<unsigned int>(time(nullptr)));
    m_level.Start();
    m_level.CenterCursor();
    if (g_pApplicationManager)
        g_pApplicationManager->RestartFrameTimer();
    m_menuState = 0;
    char banner[32];
    // Shown counting from one: index 0 gives " LEVEL 1 ".
    std::snprintf(banner, sizeof banner, " LEVEL %d ", m_playerSettings.m_levelIndex + 1);
    m_hud.ShowCentreMessage(banner);
    m_ringIndex = 0;
    // Emptied so that letters typed in the last level can't complete a cheat word in this one.
    std::memset(m_cheatRing, 0, sizeof m_cheatRing);
    // A negative count makes ComputeLevelBonus count the live enemies itself.
    m_liveEnemiesAtEnd = -1;
}

void CGameManager::NewGame()
{
    m_endOfGame = 0;
    m_playerSettings.SetDefaults();
}

void CGameManager::UnloadLevel()
{
    // Resets the settings as well as the level, so whatever is needed from either must be read
    // before this call.
    m_playerSettings.SetDefaults();
    m_level.Clear();
    m_menuHolder.Close();
    CHud::ReleaseResources();
    m_inputLatch = 0;
}

void CGameManager::Shutdown()
{
    m_menuHolder.Close();
    UnloadLevel();
    // UnloadLevel leaves the font's sprite loaded, so it is released here.
    m_font.m_sprite.Release();
}

// ---------------------------------------------------------------------------
// Score and the game's end.

int32_t CGameManager::ComputeLevelBonus()
{
    const int32_t total = m_level.m_enemyTotal;
    // After the level has ended the stored count is used, because a cleared level can no longer
    // supply the number.
    const int32_t live = m_liveEnemiesAtEnd >= 0 ? m_liveEnemiesAtEnd : m_level.CountLiveEnemies();
    // Enemies spawned in play can outnumber the total: the figure goes
    // negative then.  No total, no figure.
    const int32_t kill = total == live || total == 0 ? 0 : (total - live) * 100 / total;
    const int32_t seconds = static_cast<int32_t>(m_level.m_playTime * 0.001f);
    // One point a minute up to 24 minutes: -100 at the start, 0 from then on.
    const float f = std::min(static_cast<float>(seconds) * 0.00069444446f, 1.0f);
    const int32_t timeFigure = static_cast<int32_t>(f * 100.0f - 100.0f);
    const int32_t m = (kill - timeFigure) * 30 + m_level.m_levelScore;
    float factor = 1.0f;
    if (m_playerSettings.m_difficulty == 1)
        factor = 1.5f;
    else if (m_playerSettings.m_difficulty == 2)
        factor = 2.0f;
    return static_cast<int32_t>(static_cast<float>(m) * factor);
}

void CGameManager::EndGame()
{
    // Worked out before UnloadLevel, which resets the settings and clears the level that the sum
    // is read from.
    const int32_t score = ComputeLevelBonus() + m_playerSettings.m_totalScore;
    UnloadLevel();
    // Back to the main menu, into the name entry when the score qualifies.
    CHighScoresMenu::HandOverScore(score);
}

void CGameManager::ShowGameOverPrompt()
{
    m_menuHolder.OpenPrompt("Game Over, would you like to restart last level?", GameOverQuestion);
    // With the menu state at 1, Update stops running the level and waits for the question's
    // result.
    m_menuState = 1;
    m_level.SetPause(true, PauseBrightness);
}

void CGameManager::SetLevelPaused()
{
    m_level.SetPause(true, PauseBrightness);
}

// ---------------------------------------------------------------------------
// A frame.

void CGameManager::Update()
{
    // Tested before anything else, so a requested end of the game neither updates the level again
    // nor waits for an open menu.
    if (m_endOfGame)
    {
        EndGame();
        return;
    }
    if (m_menuState == 0)
    {
        // The listener follows the player but stands 200 units off the plane where the fixtures
        // place their sounds, at z 0.
        if (m_level.m_pPlayer && g_pSoundLayer)
            g_pSoundLayer->SetListenerPosition(m_level.m_pPlayer->m_x, m_level.m_pPlayer->m_y, -200.0f);
        // Called in a pause too; only an open menu or question holds this call back.
        m_level.Update();
        m_hud.Update();
        // A last death in the finishing fade opens the game-over question
        // inside the level's update: the question stays.
        if (m_menuState == 0 && m_level.m_finished && !(g_pGraphicsLayer && g_pGraphicsLayer->m_fadeActive))
            _LeaveFinishedLevel();
        return;
    }
    m_menuHolder.Update();
    // Any other result leaves the menu open for the next frame.
    switch (m_menuHolder.m_result)
    {
    case CInGameMenuHolder::ResultResume:
        m_menuHolder.Close();
        m_menuState = 0;
        m_level.SetPause(false, PauseBrightness);
        // The key or button that chose to resume may still be down. The latch keeps it from acting
        // on the ship until a release.
        m_inputLatch = 1;
        break;
    case CInGameMenuHolder::ResultLeave: EndGame(); break;
    default: break;
    }
}

void CGameManager::_LeaveFinishedLevel()
{
    // Both the count and the player's state must be taken while the level still has its objects,
    // before the Clear below.
    m_liveEnemiesAtEnd = m_level.CountLiveEnemies();
    m_level.StorePlayerState();
    if (m_playerSettings.m_levelIndex + 1 == LevelCount)
    {
        // After the last level the bonus is added here, before the switch to the ending. On the
        // other path the stored enemy count remains for ComputeLevelBonus.
        m_playerSettings.m_totalScore += ComputeLevelBonus();
        SetGameState(GameStateRouter::Ending);
    }
    else
        SetGameState(GameStateRouter::Statistics);
    m_level.Clear();
    CHud::ReleaseResources();
    if (CGraphicsLayer* graphics = g_pGraphicsLayer)
    {
        // A black frame is presented before the gamma goes back to the player's setting, so the
        // change does not show on the level's last picture.
        graphics->Clear(true, false, 0xFF000000u, 1.0f);
        graphics->Present();
        if (CVexorApplicationManager* app = GetGameApp())
            graphics->SetGamma(app->m_settings.m_gamma);
    }
}

void CGameManager::Render()
{
    CGraphicsLayer* graphics = g_pGraphicsLayer;
    if (!graphics)
        return;
    // The level is being given up, so the screen gets just its clear colour and nothing of the
    // level is drawn.
    if (m_endOfGame)
    {
        graphics->Clear(true, false, m_level.m_clearColour, 1.0f);
        graphics->Present();
        return;
    }
    // The background picture covers the screen only when one is loaded.
    const CTileMap& map = m_level.m_tileMap;
    const bool picture = map.m_picture.m_pFirstFrame || map.m_bigPicture.m_pFirstTile;
    // Without a picture nothing else wipes the last frame, so the clear is needed then and
    // whenever backgrounds are switched off.
    if (!BackgroundOn || !picture)
        graphics->Clear(true, false, m_level.m_clearColour, 1.0f);
    // A scene that did not begin is neither ended nor presented; the frame is dropped.
    if (!graphics->BeginScene())
        return;
    m_level.Render();
    if (m_level.m_paused)
    {
        // The overlay is black with an alpha of the missing brightness: 0.5 gives 127, or
        // 0x7F000000. It is drawn after the level and before the HUD and the menu, so those two
        // keep their full brightness.
        const uint32_t alpha = static_cast<uint32_t>((1.0f - m_level.m_pauseBrightness) * 255.0f);
        graphics->DrawOverlay(alpha << 24);
    }
    m_hud.Render();
    if (m_menuState == 1)
        m_menuHolder.Render();
    graphics->EndScene();
    graphics->Present();
    // Slow motion while A is held.
    if (IsKeyHeld(AKey))
        platform::Sleep(SlowMotionMs);
}

// ---------------------------------------------------------------------------
// Input.

void CGameManager::_DropHatch()
{
    CPlayerShip* ship = _Ship();
    if (ship && ship->m_pHatch)
        ship->m_pHatch->Drop();
}

// Runs on every poll while a key is held, so one-time actions need a guard: m_lastKey for Escape,
// m_pauseLatch for the pause keys. The ship's controls have none here and are called again on each
// poll.
void CGameManager::OnKeyDown(int32_t scan)
{
    if (m_loading)
        return;
    // Escape opens the menu only from a running level. In a pause it ends the pause instead,
    // further down.
    if (scan == EscapeKey && scan != m_lastKey && !m_inputLatch && !m_level.m_paused && m_menuState == 0)
    {
        m_menuHolder.Open();
        m_menuState = 1;
        m_level.SetPause(true, PauseBrightness);
    }
    // The Escape that opened the menu reaches it too; the menu waits for its
    // release.
    if (m_menuState == 1)
    {
        CMenuDialog::ForwardKeyDown(scan);
        return;
    }
    if (!m_level.m_paused && !m_inputLatch)
    {
        if (CPlayerShip* ship = _Ship())
        {
            // The keys 1 to 7 become 0 to 6.
            if (scan >= FirstDigitKey && scan <= LastDigitKey)
                ship->SelectPrimaryByDigit(scan - FirstDigitKey);
            // One key may be bound to several controls: each acts.
            if (scan == Binding(CGameSettings::KeyLeft))
                ship->TurnLeft();
            if (scan == Binding(CGameSettings::KeyRight))
                ship->TurnRight();
            if (scan == Binding(CGameSettings::KeyForward))
                ship->ThrustForward();
            if (scan == Binding(CGameSettings::KeyBackward))
                ship->ThrustBackward();
            if (scan == Binding(CGameSettings::KeyFire))
                ship->Fire();
            if (scan == Binding(CGameSettings::KeyDropItem))
                ship->UseItem();
            if (scan == Binding(CGameSettings::KeyDropHatch))
                _DropHatch();
        }
        if (IsPauseKey(scan) && !m_pauseLatch)
        {
            m_level.SetPause(true, PauseBrightness);
            // Without the latch the next poll of the same held key would find the level paused and
            // end the pause again.
            m_pauseLatch = 1;
        }
    }
    else if ((IsPauseKey(scan) && !m_pauseLatch) || (scan == EscapeKey && m_level.m_paused))
    {
        m_level.SetPause(false, PauseBrightness);
        if (IsPauseKey(scan))
            m_pauseLatch = 1;
        // A message pause ends.
        if (m_hud.m_infoBarState != CHud::InfoBarHidden)
        {
            m_hud.CloseInfoBar();
            // The key that closed the bar is still down, and it may also be a ship control, so the
            // ship ignores keys until a release.
            m_inputLatch = 1;
        }
    }
    // An Escape that ended a pause is remembered here. Its next poll finds the level running, and
    // without this would open the menu.
    m_lastKey = scan;
}

void CGameManager::OnKeyUp(int32_t scan)
{
    if (m_loading)
        return;
    // Cleared ahead of the menu test, so a release counts whether the menu or the level receives
    // it.
    m_inputLatch = 0;
    if (m_menuState == 1)
    {
        CMenuDialog::ForwardKeyUp(scan);
        return;
    }
    CPlayerShip* ship = _Ship();
    // Passed on in a pause too, so the ship hears of a fire key let go while the level stands
    // still.
    if (ship && scan == Binding(CGameSettings::KeyFire))
        ship->OnFireReleased();
    if (IsPauseKey(scan))
        m_pauseLatch = 0;
    if (!m_level.m_paused)
    {
        // Acts on the release, which comes once for a press; on the repeated key downs a held key
        // would run through the items.
        if (ship && scan == Binding(CGameSettings::KeyNextItem))
            ship->NextItem();
        // Also fed by releases, so each press adds one character however long the key is held.
        CheckCheatCodes(scan);
    }
    if (scan == m_lastKey)
        m_lastKey = 0;
}

void CGameManager::OnMouseMove(int32_t dx, int32_t dy)
{
    if (m_loading)
        return;
    if (m_menuState == 1)
        CMenuDialog::ForwardMouseMove(dx, dy);
    else if (!m_level.m_paused)
        m_hud.OnMouseMove(dx, dy);
}

void CGameManager::OnMouseButtonDown(int32_t button)
{
    if (m_loading)
        return;
    if (m_menuState == 1)
    {
        CMenuDialog::ForwardMouseButtonDown(button);
        return;
    }
    // Stops a button still held from the menu or the info bar; OnMouseButtonUp clears the latch.
    if (m_inputLatch)
        return;
    m_hud.OnMouseButtonDown(button);
    // A click that closed the info bar has set the latch: it must not fire
    // as well.
    if (m_inputLatch)
        return;
    if (CPlayerShip* ship = _Ship())
        ship->OnMouseButtonDown(button);
}

void CGameManager::OnMouseButtonUp(int32_t button)
{
    if (m_loading)
        return;
    m_inputLatch = 0;
    if (m_menuState == 1)
    {
        CMenuDialog::ForwardMouseButtonUp(button);
        return;
    }
    if (CPlayerShip* ship = _Ship())
        ship->OnMouseButtonUp(button);
}

void CGameManager::OnJoystickMove(int32_t x, int32_t y)
{
    CPlayerShip* ship = _Ship();
    if (m_loading || m_menuState == 1 || m_level.m_paused || !ship)
        return;
    // The limits themselves are still inside the dead zone: 500 does nothing, 501 turns right. The
    // axes are tested apart, so a diagonal both turns and thrusts.
    if (x < -JoystickDeadZone)
        ship->TurnLeft();
    else if (x > JoystickDeadZone)
        ship->TurnRight();
    if (y < -JoystickDeadZone)
        ship->ThrustForward();
    else if (y > JoystickDeadZone)
        ship->ThrustBackward();
}

void CGameManager::OnJoystickButtonDown(int32_t button)
{
    CPlayerShip* ship = _Ship();
    if (m_loading || m_menuState == 1 || m_level.m_paused || !ship)
        return;
    if (button == 0)
        ship->Fire();
    else if (button == 1)
        ship->UseItem();
    else if (button == 2)
        _DropHatch();
}

// ---------------------------------------------------------------------------
// Cheats.

void CGameManager::CheckCheatCodes(int32_t scan)
{
    // A key without a character writes 0, which no word holds.
    m_cheatRing[m_ringIndex] = KeyToChar(scan, 0);
    // After the step the index stands on the oldest character, from 14 back to 0.
    m_ringIndex = (m_ringIndex + 1) % CheatRingSize;
    char typed[CheatRingSize];
    // Laid out oldest first, so the newest character is always last and a word can be compared in
    // one piece across the ring's wrap.
    for (int32_t i = 0; i < CheatRingSize; ++i)
        typed[i] = m_cheatRing[(m_ringIndex + i) % CheatRingSize];

    for (const CheatWord& entry : CheatWords)
    {
        const size_t length = std::strlen(entry.word);
        // Compares only the tail: QXREPAIR has 8 characters, so it is matched against typed[7] to
        // typed[14], and whatever came before it does not matter.
        if (std::memcmp(typed + CheatRingSize - length, entry.word, length) != 0)
            continue;
        CPlayerShip* ship = _Ship();
        switch (entry.cheat)
        {
        case Cheat::FirePower:
            if (ship)
                _AddAllWeapons(*ship);
            break;
        case Cheat::MaxLevels:
            if (ship)
                for (CWeapon* weapon : ship->m_primaries)
                {
                    weapon->m_level = 4;
                    weapon->Upgrade();
                }
            break;
        case Cheat::Boosts:
            if (ship && ship->m_pSelectedPrimary)
                ship->m_pSelectedPrimary->Upgrade();
            break;
        case Cheat::Repair:
            if (ship)
                ship->m_hitPoints = 250;
            break;
        case Cheat::Armour:
            if (ship)
                ship->m_shield = 250;
            break;
        // Update leaves the level once it is marked finished and no fade is running.
        case Cheat::SkipStage: m_level.Finish(); break;
        }
        // Shown for a matched word even when there is no ship for it to act on. The ring is kept:
        // the next release moves the word away from the end, so it does not act again by itself.
        m_hud.ShowMessage(" Cheat Code Activated ");
        return;
    }
}

// The primaries the ship lacks, once each; a new set of every secondary,
// five shots each, however many it has.  The last one made is the selected
// secondary.
void CGameManager::_AddAllWeapons(CPlayerShip& ship)
{
    for (int32_t kind = 1; kind <= 7; ++kind)
    {
        // Ownership goes by kind and is tested before anything is created, so a second run adds no
        // primaries.
        const bool owned = std::any_of(ship.m_primaries.begin(), ship.m_primaries.end(),
                                       [kind](CWeapon* weapon) { return weapon->GetKind() == kind; });
        if (owned)
            continue;
        // A kind the factory returns null for is passed over.
        if (CWeapon* weapon = CreateWeapon(kind))
        {
            weapon->Attach(&ship, MountX, MountY);
            ship.m_primaries.push_back(weapon);
        }
    }
    for (int32_t kind = 8; kind <= 13; ++kind)
        if (CWeapon* weapon = CreateWeapon(kind))
        {
            weapon->Attach(&ship, MountX, MountY);
            weapon->m_ammunition = 5;
            ship.m_secondaries.push_back(weapon);
            ship.m_pSelectedSecondary = weapon;
        }
}
