/*
 * Checks which object the state router calls, and in what order, by handing it a recording game in
 * place of the real one. The recording game and its screens write each call into one shared log,
 * so the order across different objects can be compared as a list of strings. Tables of cases
 * cover state changes, input events and the level load, and a plain test covers the frame. The
 * last test runs the load on the real application manager, where a bad level index has to end in a
 * fatal error.
 */
#include "engine/app/GameStateRouter.h"
#include "engine/app/GameException.h"
#include "engine/app/VexorApplicationManager.h"
#include "tests/support/lib/TempFolder.h"
#include "tests/support/lib/TestNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// A state object that writes every call into the shared log.
struct RecordingScreen
{
    std::string name;
    // This and the state pointer lead into the RecordingGame that holds the screen. A copy of that
    // game would still write into the log and state of the first, so the tests build each game in
    // place.
    Log* log;
    GameState* state = nullptr;
    // State 0 is a real state that can be switched to, so a negative number means that Update
    // leaves the state alone.
    int switchTo = -1; // Update moves to this state when set
    bool levelLoads = true;

    void Note(const std::string& call) { log->push_back(name + "." + call); }
    void Enter() { Note("Enter"); }
    void Leave() { Note("Leave"); }
    void StopMusic() { Note("StopMusic"); }
    void Update()
    {
        Note("Update");
        if (switchTo >= 0)
            *state = static_cast<GameState>(switchTo);
    }
    void Render() { Note("Render"); }
    void OnKeyDown(int) { Note("KeyDown"); }
    void OnKeyUp(int) { Note("KeyUp"); }
    void OnMouseMove(int, int) { Note("MouseMove"); }
    void OnMouseButtonDown(int) { Note("ButtonDown"); }
    void OnMouseButtonUp(int) { Note("ButtonUp"); }
    void OnJoystickMove(int, int) { Note("JoystickMove"); }
    void OnJoystickButtonDown(int) { Note("JoystickDown"); }
    void OnJoystickButtonUp(int) { Note("JoystickUp"); }
    bool LoadLevel(const char* fileName)
    {
        Note(std::string("LoadLevel ") + fileName);
        return levelLoads;
    }
    void StartLevel() { Note("StartLevel"); }
};

struct RecordingGame
{
    Log log;
    GameState state = GameState::MainMenu;
    int levelIndex = 0;
    RecordingScreen menu{"menu", &log, &state};
    RecordingScreen map{"map", &log, &state};
    RecordingScreen stats{"stats", &log, &state};
    RecordingScreen intro{"intro", &log, &state};
    RecordingScreen ending{"ending", &log, &state};
    RecordingScreen game{"game", &log, &state};

    GameState& State() { return state; }
    RecordingScreen& MenuScreen() { return menu; }
    RecordingScreen& WorldMapScreen() { return map; }
    RecordingScreen& StatisticsScreen() { return stats; }
    RecordingScreen& IntroScreen() { return intro; }
    RecordingScreen& EndGameScreen() { return ending; }
    RecordingScreen& GameManager() { return game; }
    // Calls that the game handles itself are logged without a screen's name. The Forward functions
    // use the prefix "dialog.", which tells an event passed on by the game from one that went
    // straight to a screen.
    void ResetInputLatches() { log.push_back("latches"); }
    void ForwardKeyDown(int) { log.push_back("dialog.KeyDown"); }
    void ForwardKeyUp(int) { log.push_back("dialog.KeyUp"); }
    void ForwardMouseMove(int, int) { log.push_back("dialog.MouseMove"); }
    void ForwardMouseButtonDown(int) { log.push_back("dialog.ButtonDown"); }
    void ForwardMouseButtonUp(int) { log.push_back("dialog.ButtonUp"); }
    void FillLevelResult() { log.push_back("levelResult"); }
    void CopyProgressLevelToWorldMap() { log.push_back("mapLevel"); }
    void SaveSettings() { log.push_back("saveSettings"); }
    void ReleaseTextures() { log.push_back("releaseTextures"); }
    int ProgressLevelIndex() { return levelIndex; }
    // The names come from the real manager, so the load cases check the true file name for an
    // index and not one made up by the test.
    const char* LevelFileName(int index) { return CVexorApplicationManager::LevelFileName(index); }
};

struct SetStateCase
{
    int from;
    int to;
    Log calls;
};

class SetStateOrder : public ::testing::TestWithParam<SetStateCase>
{
};

TEST_P(SetStateOrder, LeavesStoresAndEnters)
{
    const SetStateCase& c = GetParam();
    RecordingGame game;
    game.state = static_cast<GameState>(c.from);
    GameStateRouter::SetState(game, c.to);
    EXPECT_EQ(static_cast<int>(game.state), c.to);
    EXPECT_EQ(game.log, c.calls);
}

// Each change resets the input latches first, then leaves the old state and enters the new one.
// Going from 0 to 0 still leaves and enters the menu. State 6 is left without a StopMusic, states
// 2 and 3 have no leave calls, and the extra steps "mapLevel" and "levelResult" come after the
// Enter they belong to. A number without a screen, such as 9, only resets the latches.
INSTANTIATE_TEST_SUITE_P(
    Transitions, SetStateOrder,
    ::testing::Values(
        SetStateCase{0, 0, {"latches", "menu.StopMusic", "menu.Leave", "menu.Enter"}},
        SetStateCase{0, 6, {"latches", "menu.StopMusic", "menu.Leave", "intro.Enter"}},
        SetStateCase{6, 1, {"latches", "intro.Leave", "map.Enter", "mapLevel"}},
        SetStateCase{1, 2, {"latches", "map.StopMusic", "map.Leave"}},
        SetStateCase{2, 3, {"latches"}},
        SetStateCase{3, 4, {"latches", "stats.Enter", "levelResult"}},
        SetStateCase{4, 1, {"latches", "stats.StopMusic", "stats.Leave", "map.Enter", "mapLevel"}},
        SetStateCase{3, 7, {"latches", "ending.Enter"}},
        SetStateCase{7, 0, {"latches", "ending.StopMusic", "ending.Leave", "menu.Enter"}},
        SetStateCase{9, 5, {"latches"}}));

struct RouteCase
{
    int state;
    // What each of the eight events reaches, in the order key down, key up,
    // mouse move, button down, button up, joystick move, joystick down,
    // joystick up; "" where nothing gets it.
    std::vector<std::string> targets;
};

class InputRouting : public ::testing::TestWithParam<RouteCase>
{
};

TEST_P(InputRouting, EachEventReachesTheStatesObject)
{
    const RouteCase& c = GetParam();
    using Event = void (*)(RecordingGame&);
    // The order here must match the order of the targets in RouteCase, because the loop pairs them
    // by index. The arguments do not matter, as the recorders ignore them.
    const Event events[] = {
        [](RecordingGame& g) { GameStateRouter::KeyDown(g, 57); },
        [](RecordingGame& g) { GameStateRouter::KeyUp(g, 57); },
        [](RecordingGame& g) { GameStateRouter::MouseMove(g, 3, 4); },
        [](RecordingGame& g) { GameStateRouter::MouseButtonDown(g, 0); },
        [](RecordingGame& g) { GameStateRouter::MouseButtonUp(g, 0); },
        [](RecordingGame& g) { GameStateRouter::JoystickMove(g, 1, 0); },
        [](RecordingGame& g) { GameStateRouter::JoystickButtonDown(g, 2); },
        [](RecordingGame& g) { GameStateRouter::JoystickButtonUp(g, 2); },
    };
    // The loop below indexes the targets up to 7, so a row of the wrong length has to stop the
    // test here.
    ASSERT_EQ(c.targets.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
    {
        // A new game for each event keeps the log down to the calls of that one event.
        RecordingGame game;
        game.state = static_cast<GameState>(c.state);
        events[i](game);
        Log expected;
        if (!c.targets[i].empty())
            expected.push_back(c.targets[i]);
        EXPECT_EQ(game.log, expected) << "state " << c.state << " event " << i;
    }
}

// Joystick events get through only in state 3. State 1 is mixed: the button press goes to the map
// itself and the other key and mouse events to the dialog. State 6 takes keys and the button
// press, but neither mouse moves nor the button release.
INSTANTIATE_TEST_SUITE_P(
    Table, InputRouting,
    ::testing::Values(
        RouteCase{0, {"menu.KeyDown", "menu.KeyUp", "menu.MouseMove", "menu.ButtonDown", "menu.ButtonUp", "", "", ""}},
        RouteCase{1,
                  {"dialog.KeyDown", "dialog.KeyUp", "dialog.MouseMove", "map.ButtonDown", "dialog.ButtonUp", "", "",
                   ""}},
        RouteCase{2, {"", "", "", "", "", "", "", ""}},
        RouteCase{3,
                  {"game.KeyDown", "game.KeyUp", "game.MouseMove", "game.ButtonDown", "game.ButtonUp",
                   "game.JoystickMove", "game.JoystickDown", "game.JoystickUp"}},
        RouteCase{4,
                  {"dialog.KeyDown", "dialog.KeyUp", "dialog.MouseMove", "dialog.ButtonDown", "dialog.ButtonUp", "",
                   "", ""}},
        RouteCase{6, {"intro.KeyDown", "intro.KeyUp", "", "intro.ButtonDown", "", "", "", ""}},
        RouteCase{7,
                  {"dialog.KeyDown", "dialog.KeyUp", "dialog.MouseMove", "dialog.ButtonDown", "dialog.ButtonUp", "",
                   "", ""}},
        RouteCase{5, {"", "", "", "", "", "", "", ""}}));

TEST(GameStateFrame, RenderOnlyWhenTheStateStays)
{
    RecordingGame game;
    game.state = GameState::InGame;
    GameStateRouter::Frame(game);
    EXPECT_EQ(game.log, (Log{"game.Update", "game.Render"}));

    game.log.clear();
    game.state = GameState::Statistics;
    // Update moves the state from Statistics to 1 in the middle of the frame. Neither the old
    // screen nor the new one may be drawn then, so the log ends after the Update.
    game.stats.switchTo = 1;
    GameStateRouter::Frame(game);
    EXPECT_EQ(game.log, (Log{"stats.Update"}));

    game.log.clear();
    game.state = GameState::Loading;
    GameStateRouter::Frame(game);
    EXPECT_TRUE(game.log.empty());
}
// The debug output hook is a plain function without a context argument, so it finds the current
// test's log through this pointer. Writing into the same log shows where the message falls among
// the calls.
Log* g_logged = nullptr;
void LogInto(const char* text) { g_logged->push_back(std::string("log ") + text); }

struct LoadCase
{
    const char* what;
    int index;
    bool levelLoads;
    Log calls;
    bool loaded;
    GameState state;
};

class LevelLoad : public ::testing::TestWithParam<LoadCase>
{
};

TEST_P(LevelLoad, StepsInTheirOrder)
{
    const LoadCase& c = GetParam();
    RecordingGame game;
    // Starting on the world map makes the step into Loading visible, as it logs the map's
    // StopMusic and Leave.
    game.state = GameState::WorldMap;
    game.levelIndex = c.index;
    game.game.levelLoads = c.levelLoads;
    // The pointer has to be set before the hook is installed, and the hook is removed again while
    // the game and its log still exist.
    g_logged = &game.log;
    SetDebugOutputHook(LogInto);
    bool loaded = GameStateRouter::LoadLevel(game);
    SetDebugOutputHook(nullptr);
    EXPECT_EQ(loaded, c.loaded);
    EXPECT_EQ(game.log, c.calls);
    EXPECT_EQ(game.state, c.state);
}

// The part that every load shares, even one with a bad index: the settings are saved and the
// textures released before the state changes, and the message comes after the change. The level in
// the message is the index plus one, so index 1 gives "2" and -1 gives "0".
const Log BeforeTheLoad(const char* level)
{
    return {"saveSettings", "releaseTextures", "latches", "map.StopMusic", "map.Leave",
            std::string("log Loading Level ") + level + "\r\n----------------\r\n"};
}

Log Then(Log first, const Log& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// The valid indices are 0 to 22. In the good cases the closing "latches" comes from the change to
// InGame. The last two cases leave levelLoads true, so their failure can only come from the index,
// and no LoadLevel call appears in their logs. Every failed load stays in Loading.
INSTANTIATE_TEST_SUITE_P(
    Sequence, LevelLoad,
    ::testing::Values(
        LoadCase{"the second level", 1, true,
                 Then(BeforeTheLoad("2"), {"game.LoadLevel Data\\Levels\\Level1a.KVL", "game.StartLevel", "latches"}), true,
                 GameState::InGame},
        LoadCase{"the last level", 22, true,
                 Then(BeforeTheLoad("23"), {"game.LoadLevel Data\\Levels\\Level21.KVL", "game.StartLevel", "latches"}),
                 true, GameState::InGame},
        LoadCase{"a level file that does not load", 3, false,
                 Then(BeforeTheLoad("4"), {"game.LoadLevel Data\\Levels\\Level2.KVL"}), false, GameState::Loading},
        LoadCase{"an index past the levels", 23, true, BeforeTheLoad("24"), false, GameState::Loading},
        LoadCase{"a negative index", -1, true, BeforeTheLoad("0"), false, GameState::Loading}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return TestName(info.param.what); });

// An index outside the levels (a damaged save) reads no file and ends the
// game with the load's own message.
TEST(LevelLoadOfTheGame, AnIndexOutsideTheLevelsIsFatal)
{
    SetDebugOutputHook([](const char*) {});
    TempFolder folder;
    ::setenv("XDG_DATA_HOME", folder.Path().c_str(), 1); // where the load saves the settings
    {
        // The manager's destructor shuts down as well, so this scope ends while the data home
        // still points at the temporary folder and the debug output is still silent.
        CVexorApplicationManager app(false);
        SetFatalShutdownHook(nullptr);
        for (int index : {23, -1})
        {
            app.m_gameManager.m_playerSettings.m_levelIndex = index;
            try
            {
                app.LoadLevel();
                // Reached only when LoadLevel returns normally. It marks the test as failed
                // without leaving the loop, so the other index is still tried.
                ADD_FAILURE() << "no fatal error";
            }
            catch (const QRNGameException& error)
            {
                EXPECT_EQ(error.SourceFile(), "VexorApplicationManager");
                EXPECT_EQ(error.Description(), "Game was unable to load level!");
            }
            // The state had already changed to Loading when the error was thrown, and nothing sets
            // it back. The second index therefore starts from Loading.
            EXPECT_EQ(app.m_gameState, GameState::Loading);
        }
    }
    SetDebugOutputHook(nullptr);
    ::unsetenv("XDG_DATA_HOME");
}
} // namespace
