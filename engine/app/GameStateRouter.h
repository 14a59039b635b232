#pragma once

#include "engine/app/GameState.h"
#include "engine/app/GameTrace.h"

// The game-state machine, the level-load sequence and the routing of input
// events by state.  Written once over any "game" that offers the state
// objects, so the order of the steps can be checked with recording objects
// as well as run on the real screens.
//
// Game provides: GameState& State(); the objects MenuScreen(),
// WorldMapScreen(), StatisticsScreen(), IntroScreen(), EndGameScreen(),
// GameManager(); the dialog framework's ResetInputLatches() and
// Forward*(...) to the current dialog; FillLevelResult() (the statistics
// screen's record); CopyProgressLevelToWorldMap() (the progress record's
// level index to the world map); for the level load SaveSettings(),
// ReleaseTextures(), ProgressLevelIndex() and LevelFileName(index) (null
// outside the levels).
namespace GameStateRouter
{
using enum GameState;

// Leaves the current state, stores the number (whatever it is) and enters
// the new one.
template <class Game> void SetState(Game& game, int state)
{
    game.ResetInputLatches();
    switch (game.State())
    {
    case MainMenu:
        game.MenuScreen().StopMusic();
        game.MenuScreen().Leave();
        break;
    case Statistics:
        game.StatisticsScreen().StopMusic();
        game.StatisticsScreen().Leave();
        break;
    case WorldMap:
        game.WorldMapScreen().StopMusic();
        game.WorldMapScreen().Leave();
        break;
    case Intro:
        game.IntroScreen().Leave();
        break;
    case Ending:
        game.EndGameScreen().StopMusic();
        game.EndGameScreen().Leave();
        break;
    default:
        break;
    }
    game.State() = static_cast<GameState>(state);
    switch (game.State())
    {
    case MainMenu:
        game.MenuScreen().Enter();
        break;
    case Statistics:
        game.StatisticsScreen().Enter();
        game.FillLevelResult();
        break;
    case WorldMap:
        game.WorldMapScreen().Enter();
        game.CopyProgressLevelToWorldMap();
        break;
    case Ending:
        game.EndGameScreen().Enter();
        break;
    case Intro:
        game.IntroScreen().Enter();
        break;
    default:
        break;
    }
}

// Update, then Render only when the Update left the state as it was.
template <class Game> void Frame(Game& game)
{
    GameState state = game.State();
    switch (state)
    {
    case MainMenu:
        game.MenuScreen().Update();
        if (game.State() == state)
            game.MenuScreen().Render();
        break;
    case WorldMap:
        game.WorldMapScreen().Update();
        if (game.State() == state)
            game.WorldMapScreen().Render();
        break;
    case InGame:
        game.GameManager().Update();
        if (game.State() == state)
            game.GameManager().Render();
        break;
    case Statistics:
        game.StatisticsScreen().Update();
        if (game.State() == state)
            game.StatisticsScreen().Render();
        break;
    case Intro:
        game.IntroScreen().Update();
        if (game.State() == state)
            game.IntroScreen().Render();
        break;
    case Ending:
        game.EndGameScreen().Update();
        if (game.State() == state)
            game.EndGameScreen().Render();
        break;
    default:
        break;
    }
}

// The level whose index stands in the progress record: settings saved,
// textures let go, the loading state, the level read and started, the game
// state.  False when the level does not load, which the caller makes
// fatal; an index outside the levels names no file, and nothing is read.
template <class Game> bool LoadLevel(Game& game)
{
    game.SaveSettings();
    game.ReleaseTextures();
    SetState(game, static_cast<int>(Loading));
    int index = game.ProgressLevelIndex();
    GameLog("Loading Level %d\r\n----------------\r\n", index + 1);
    const char* fileName = game.LevelFileName(index);
    if (!fileName || !game.GameManager().LoadLevel(fileName))
        return false;
    game.GameManager().StartLevel();
    SetState(game, static_cast<int>(InGame));
    return true;
}

template <class Game> void KeyDown(Game& game, int code)
{
    switch (game.State())
    {
    case MainMenu: game.MenuScreen().OnKeyDown(code); break;
    case InGame: game.GameManager().OnKeyDown(code); break;
    case Intro: game.IntroScreen().OnKeyDown(code); break;
    case WorldMap:
    case Statistics:
    case Ending: game.ForwardKeyDown(code); break;
    default: break;
    }
}

template <class Game> void KeyUp(Game& game, int code)
{
    switch (game.State())
    {
    case MainMenu: game.MenuScreen().OnKeyUp(code); break;
    case InGame: game.GameManager().OnKeyUp(code); break;
    case Intro: game.IntroScreen().OnKeyUp(code); break;
    case WorldMap:
    case Statistics:
    case Ending: game.ForwardKeyUp(code); break;
    default: break;
    }
}

template <class Game> void MouseMove(Game& game, int dx, int dy)
{
    switch (game.State())
    {
    case MainMenu: game.MenuScreen().OnMouseMove(dx, dy); break;
    case InGame: game.GameManager().OnMouseMove(dx, dy); break;
    case WorldMap:
    case Statistics:
    case Ending: game.ForwardMouseMove(dx, dy); break;
    default: break; // the intro ignores the mouse's motion
    }
}

template <class Game> void MouseButtonDown(Game& game, int button)
{
    switch (game.State())
    {
    case MainMenu: game.MenuScreen().OnMouseButtonDown(button); break;
    case WorldMap: game.WorldMapScreen().OnMouseButtonDown(button); break;
    case InGame: game.GameManager().OnMouseButtonDown(button); break;
    case Intro: game.IntroScreen().OnMouseButtonDown(button); break;
    case Statistics:
    case Ending: game.ForwardMouseButtonDown(button); break;
    default: break;
    }
}

template <class Game> void MouseButtonUp(Game& game, int button)
{
    switch (game.State())
    {
    case MainMenu: game.MenuScreen().OnMouseButtonUp(button); break;
    case InGame: game.GameManager().OnMouseButtonUp(button); break;
    case WorldMap:
    case Statistics:
    case Ending: game.ForwardMouseButtonUp(button); break;
    default: break;
    }
}

// The joystick steers the ship and nothing else.
template <class Game> void JoystickMove(Game& game, int x, int y)
{
    if (game.State() == InGame)
        game.GameManager().OnJoystickMove(x, y);
}

template <class Game> void JoystickButtonDown(Game& game, int button)
{
    if (game.State() == InGame)
        game.GameManager().OnJoystickButtonDown(button);
}

template <class Game> void JoystickButtonUp(Game& game, int button)
{
    if (game.State() == InGame)
        game.GameManager().OnJoystickButtonUp(button);
}
} // namespace GameStateRouter
