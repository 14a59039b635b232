#include "engine/app/GameRand.h"
#include "units/GridPathFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using Cell = CGridPathFinder::Cell;

std::ostream& operator<<(std::ostream& out, const Cell& cell)
{
    return out << "(" << cell.x << "," << cell.y << ")";
}

namespace
{
using Path = std::vector<Cell>;

// A grid drawn row by row: '#' solid, 'S' the start, 'G' the goal, anything
// else open.
struct Map
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> solid;
    Cell start{0, 0};
    Cell goal{0, 0};

    bool IsSolid(Cell c) const
    {
        return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height && solid[size_t(c.y * width + c.x)] != 0;
    }
    bool IsInside(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
};

Map Draw(const std::vector<std::string>& rows)
{
    Map map;
    map.height = int32_t(rows.size());
    map.width = int32_t(rows[0].size());
    for (int32_t y = 0; y < map.height; ++y)
    {
        for (int32_t x = 0; x < map.width; ++x)
        {
            const char c = rows[size_t(y)][size_t(x)];
            map.solid.push_back(c == '#' ? 1 : 0);
            if (c == 'S')
                map.start = {x, y};
            if (c == 'G')
                map.goal = {x, y};
        }
    }
    return map;
}

// The map with the path drawn over it in visiting order (a-z, then '+'),
// for failure messages.
std::string Picture(const Map& map, const Path& path)
{
    std::vector<std::string> rows(size_t(map.height), std::string(size_t(map.width), '.'));
    for (int32_t y = 0; y < map.height; ++y)
        for (int32_t x = 0; x < map.width; ++x)
            if (map.IsSolid({x, y}))
                rows[size_t(y)][size_t(x)] = '#';
    for (size_t i = 0; i < path.size(); ++i)
        if (map.IsInside(path[i]))
            rows[size_t(path[i].y)][size_t(path[i].x)] = i < 26 ? char('a' + i) : '+';
    std::string text = "\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

// Reaches the finder's inner steps for hand-made paths.
class Probe : public CGridPathFinder
{
public:
    using CGridPathFinder::_ClearMarks;
    using CGridPathFinder::_FindCell;
    using CGridPathFinder::_IsMarked;
    using CGridPathFinder::_Refine;
    using CGridPathFinder::_RemoveLoops;
    using CGridPathFinder::_SetMark;
    using CGridPathFinder::_ShortenPath;

    explicit Probe(const Map& map)
    {
        SetGrid(map.solid.data(), map.width, map.height);
        Aim(map.start, map.goal);
    }

    void Aim(Cell start, Cell goal)
    {
        m_startX = start.x;
        m_startY = start.y;
        m_goalX = goal.x;
        m_goalY = goal.y;
    }

    void SetPath(const Path& path)
    {
        _ClearPath();
        for (const Cell& cell : path)
            ASSERT_TRUE(_PushCell(cell.x, cell.y));
    }

    Path GetPath() const
    {
        Path path;
        for (int32_t i = 0; i < GetCount(); ++i)
            path.push_back(GetCell(i));
        return path;
    }

    Path Find()
    {
        CGridPathFinder::s_refineLength = 0;
        FindPath();
        return GetPath();
    }
};

// The line from (x0, y) to (x1, y), both included.
Path Row(int32_t x0, int32_t x1, int32_t y)
{
    Path path;
    for (int32_t x = x0; x0 <= x1 ? x <= x1 : x >= x1; x += x0 <= x1 ? 1 : -1)
        path.push_back({x, y});
    return path;
}

Path Join(Path a, const Path& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(GridPathFinder, DirectionsBySignAndSteps)
{
    struct Case
    {
        int32_t dx, dy, direction;
    };
    // Only the signs count: (5, -1) is right-up, not right.
    const Case cases[] = {{5, 0, 0}, {5, -1, 1}, {0, -3, 2}, {-1, -9, 3}, {-2, 0, 4},
                          {-7, 1, 5}, {0, 4, 6},  {1, 1, 7},   {0, 0, 8}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(CGridPathFinder::DirectionTo(10, 20, 10 + c.dx, 20 + c.dy), c.direction) << c.dx << "," << c.dy;
        if (c.direction < 8)
        {
            EXPECT_EQ(CGridPathFinder::StepX(c.direction), c.dx > 0 ? 1 : c.dx < 0 ? -1 : 0);
            EXPECT_EQ(CGridPathFinder::StepY(c.direction), c.dy > 0 ? 1 : c.dy < 0 ? -1 : 0);
        }
    }
    // One correction of 8 each way.
    EXPECT_EQ(CGridPathFinder::StepY(-1), CGridPathFinder::StepY(7));
    EXPECT_EQ(CGridPathFinder::StepX(9), CGridPathFinder::StepX(1));
    EXPECT_EQ(CGridPathFinder::SquaredDistance(1, 2, 4, -2), 25.0f);
}

TEST(GridPathFinder, OpenSpaceRunsStraightToTheGoal)
{
    struct Case
    {
        const char* what;
        Cell start, goal;
        Path expected;
    };
    const Case cases[] = {
        {"straight right", {1, 4}, {5, 4}, {{2, 4}, {3, 4}, {4, 4}, {5, 4}}},
        {"straight up", {3, 6}, {3, 3}, {{3, 5}, {3, 4}, {3, 3}}},
        {"diagonal left-down", {6, 1}, {2, 5}, {{5, 2}, {4, 3}, {3, 4}, {2, 5}}},
        // The greedy choice: diagonal while it brings the goal nearest.
        {"diagonal, then straight", {1, 1}, {6, 3}, {{2, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {"next cell", {4, 4}, {5, 5}, {{5, 5}}},
    };
    const Map open = Draw(std::vector<std::string>(8, std::string(8, '.')));
    for (const Case& c : cases)
    {
        Probe finder(open);
        finder.Aim(c.start, c.goal);
        const Path path = finder.Find();
        EXPECT_EQ(path, c.expected) << c.what << Picture(open, path);
        EXPECT_EQ(CGridPathFinder::s_refineLength, finder.GetCount()) << "nothing to refine";
    }
}

TEST(GridPathFinder, DiagonalPastASolidCornerStepsOnTheFreeSide)
{
    // The diagonal from S is open, but one of the two cells beside it is
    // solid: the walker takes the orthogonal step on the other side first.
    const Map below = Draw({
        ".....",
        ".S#..",
        ".....",
        "...G.",
        ".....",
    });
    const Map right = Draw({
        ".....",
        ".S...",
        ".#...",
        "...G.",
        ".....",
    });
    Probe belowFinder(below);
    Path path = belowFinder.Find();
    EXPECT_EQ(path, (Path{{1, 2}, {2, 3}, {3, 3}})) << Picture(below, path);
    Probe rightFinder(right);
    path = rightFinder.Find();
    EXPECT_EQ(path, (Path{{2, 1}, {3, 2}, {3, 3}})) << Picture(right, path);
}

TEST(GridPathFinder, FollowsAWallAroundItsEnd)
{
    const Map map = Draw({
        "..........",
        "....#.....",
        ".S..#..G..",
        "....#.....",
        "..........",
    });
    Probe finder(map);
    const Path path = finder.Find();
    // Along the wall, over its top end (never through a corner), down to G.
    const Path expected = {{2, 2}, {3, 2}, {3, 1}, {3, 0}, {4, 0}, {5, 0}, {6, 1}, {7, 2}};
    EXPECT_EQ(path, expected) << Picture(map, path);
}

TEST(GridPathFinder, BacksOutOfAPocketAndKeepsItMarked)
{
    const Map map = Draw({
        "###########",
        "#.........#",
        "#...####..#",
        "#.S....#G.#",
        "#...####..#",
        "#.........#",
        "###########",
    });
    Probe finder(map);
    const Path path = finder.Find();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), map.goal) << Picture(map, path);
    for (const Cell& cell : path)
        EXPECT_FALSE(cell.y == 3 && cell.x >= 4 && cell.x <= 6) << cell << " is in the pocket" << Picture(map, path);
    for (int32_t x = 5; x <= 6; ++x)
        EXPECT_TRUE(finder._IsMarked(x, 3)) << "pocket cell " << x << " stays marked for this search";

    // The next search starts with no marks.
    finder.Aim({2, 3}, {1, 1});
    finder.Find();
    for (int32_t x = 4; x <= 6; ++x)
        EXPECT_FALSE(finder._IsMarked(x, 3)) << x;
}

TEST(GridPathFinder, StartEqualToGoalEndsWithinItsBudget)
{
    const Map map = Draw({
        "......",
        "......",
        "..S...",
        "......",
    });
    Probe finder(map);
    finder.Aim(map.start, map.start);
    const Path path = finder.Find();
    // The start counts as blocked, so it is never entered; what the walker
    // circled is cut down to a few cells beside it.
    EXPECT_LE(path.size(), 8u) << Picture(map, path);
    for (const Cell& cell : path)
    {
        EXPECT_TRUE(map.IsInside(cell)) << cell;
        EXPECT_LE(std::abs(cell.x - map.start.x), 2) << cell;
    }
}

TEST(GridPathFinder, FarGoalIsNotTurnedAsideByOneSolidCell)
{
    // 300 cells off, every open candidate's squared distance is near 90 000:
    // the blocked candidate must not win for scoring below that.
    std::vector<std::string> rows(5, std::string(310, '.'));
    rows[1][2] = '#';
    Map map = Draw(rows);
    map.start = {1, 2};
    map.goal = {301, 2};
    Probe finder(map);
    const Path path = finder.Find();
    EXPECT_EQ(path, Row(2, 301, 2));
}

TEST(GridPathFinder, OutsideTheGridIsSolidAndNeverWritten)
{
    // x = -1 or x = width, unchecked, would land on the neighbouring row.
    const Map map = Draw({
        "...#",
        "#...",
        "....",
    });
    Probe finder(map);
    EXPECT_TRUE(finder.IsSolid(4, 0));
    EXPECT_TRUE(finder.IsSolid(-1, 1));
    EXPECT_TRUE(finder.IsSolid(0, -1));
    EXPECT_TRUE(finder.IsSolid(0, 3));
    EXPECT_FALSE(finder.IsSolid(3, 1));
    finder._SetMark(-1, 1);
    finder._SetMark(4, 0);
    finder._SetMark(0, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_FALSE(finder._IsMarked(x, y)) << x << "," << y;
    EXPECT_FALSE(finder._IsMarked(-1, 1));

    // World coordinates to cells: truncated toward zero; non-finite or huge
    // ones are outside every grid.
    EXPECT_EQ(CGridPathFinder::CellOf(100.0f), 1);
    EXPECT_EQ(CGridPathFinder::CellOf(-10.0f), 0);
    EXPECT_EQ(CGridPathFinder::CellOf(-64.0f), -1);
    EXPECT_EQ(CGridPathFinder::CellOf(std::numeric_limits<float>::quiet_NaN()), -1);
    EXPECT_EQ(CGridPathFinder::CellOf(std::numeric_limits<float>::infinity()), CGridPathFinder::CellLimit);
    EXPECT_EQ(CGridPathFinder::CellOf(-std::numeric_limits<float>::infinity()), -CGridPathFinder::CellLimit);
    EXPECT_EQ(CGridPathFinder::CellOf(3e38f), CGridPathFinder::CellLimit);
}

TEST(GridPathFinder, StartOrGoalOutsideKeepsThePathInside)
{
    const Map map = Draw({
        "........",
        "...#....",
        "...#....",
        "........",
        "........",
    });
    struct Case
    {
        const char* what;
        Cell start, goal;
        bool reached;
    };
    const int32_t huge = CGridPathFinder::CellOf(std::numeric_limits<float>::infinity());
    const int32_t nan = CGridPathFinder::CellOf(std::numeric_limits<float>::quiet_NaN());
    const Case cases[] = {
        {"start just left of the grid walks in", {-1, 2}, {6, 2}, true},
        {"start just below the grid walks in", {5, 5}, {1, 0}, true},
        {"start far out", {-50, -40}, {6, 2}, false},
        {"goal beyond the right edge", {1, 2}, {8, 2}, false},
        {"goal far below", {1, 2}, {2, 900}, false},
        {"huge cells", {huge, huge}, {-huge, 0}, false},
        {"not a number", {nan, nan}, {nan, 3}, false},
        {"int32 extremes", {INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}, false},
        {"goal at an int32 extreme", {1, 1}, {INT32_MAX, 1}, false},
    };
    for (const Case& c : cases)
    {
        Probe finder(map);
        finder.Aim(c.start, c.goal);
        const Path path = finder.Find();
        EXPECT_LE(path.size(), size_t(CGridPathFinder::MaxCells)) << c.what;
        for (const Cell& cell : path)
        {
            EXPECT_TRUE(map.IsInside(cell)) << c.what << ": " << cell;
            EXPECT_FALSE(map.IsSolid(cell)) << c.what << ": " << cell;
        }
        EXPECT_EQ(!path.empty() && path.back() == c.goal, c.reached) << c.what << Picture(map, path);
    }
}

TEST(GridPathFinder, SetGridReplacesTheGrid)
{
    Probe finder(Draw({"#####", "#####"}));
    EXPECT_TRUE(finder.IsSolid(1, 1));
    const Map open = Draw({"S..G", "...."});
    finder.SetGrid(open.solid.data(), open.width, open.height);
    EXPECT_FALSE(finder.IsSolid(1, 1));
    EXPECT_TRUE(finder.IsSolid(4, 0)) << "the old width is gone";
    finder.Aim(open.start, open.goal);
    EXPECT_EQ(finder.Find(), Row(1, 3, 0));

    // Without a grid there is no cell inside: nothing is found.
    finder.SetGrid(nullptr, 4, 2);
    EXPECT_FALSE(finder.HasGrid());
    EXPECT_TRUE(finder.IsSolid(1, 1));
    EXPECT_TRUE(finder.Find().empty());
}

TEST(GridPathFinder, ClearMarksForgetsEveryMark)
{
    Probe finder(Draw(std::vector<std::string>(20, std::string(20, '.'))));
    for (const int32_t marked : {3, 400})
    {
        for (int32_t i = 0; i < marked; ++i)
            finder._SetMark(i % 20, i / 20);
        ASSERT_TRUE(finder._IsMarked((marked - 1) % 20, (marked - 1) / 20));
        finder._ClearMarks();
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 20; ++x)
                ASSERT_FALSE(finder._IsMarked(x, y)) << marked << " marked, " << x << "," << y;
    }
}

TEST(GridPathFinder, SharedLengthDecidesWhetherToRefine)
{
    // The walker goes round the left of the block; re-searched from the
    // cell where its path comes back beside itself, the way is the right.
    const Map map = Draw({
        ".##......#",
        "..#S...#.#",
        ".#..#..#..",
        "#..#G..#.#",
        ".#......##",
        "...#..#...",
    });
    Probe finder(map);
    finder.m_smoothingOn = 0;
    finder.FindPath();
    const int32_t walked = finder.GetCount();
    finder.m_smoothingOn = 1;

    CGridPathFinder::s_refineLength = walked;
    finder.FindPath();
    EXPECT_EQ(finder.GetPath(), (Path{{3, 2}, {2, 2}, {2, 3}, {2, 4}, {3, 4}, {4, 4}, {4, 3}}))
        << "the same length as last time: not refined" << Picture(map, finder.GetPath());
    const Path refined = finder.Find();
    EXPECT_EQ(refined, (Path{{4, 1}, {5, 1}, {5, 2}, {5, 3}, {4, 3}})) << Picture(map, refined);
}

// Hand-made paths through one smoothing pass: what the pass leaves.
struct PassCase
{
    const char* what;
    Cell start;
    Path before;
    Path after;
};

void RunPass(const PassCase& c, void (Probe::*pass)())
{
    const Map map = Draw(std::vector<std::string>(12, std::string(12, '.')));
    Probe finder(map);
    finder.Aim(c.start, {11, 11});
    finder.SetPath(c.before);
    (finder.*pass)();
    EXPECT_EQ(finder.GetPath(), c.after) << c.what;
    // Whatever was cut, every cell is found at its first place again.
    for (int32_t i = 0; i < finder.GetCount(); ++i)
    {
        int32_t first = i;
        for (int32_t j = 0; j < i; ++j)
            if (finder.GetCell(j) == finder.GetCell(i) && first == i)
                first = j;
        EXPECT_EQ(finder._FindCell(finder.GetCell(i).x, finder.GetCell(i).y), first) << c.what << " cell " << i;
    }
    for (const Cell& cell : c.before)
    {
        const bool kept = std::find(c.after.begin(), c.after.end(), cell) != c.after.end();
        EXPECT_TRUE(kept || finder._FindCell(cell.x, cell.y) == -1) << c.what << " " << cell;
    }
}

TEST(GridPathFinder, RemoveLoops)
{
    const PassCase cases[] = {
        {"back at an earlier cell: the loop goes", {0, 0},
         {{1, 1}, {2, 1}, {3, 2}, {2, 3}, {2, 1}, {2, 0}}, {{1, 1}, {2, 1}, {2, 0}}},
        {"through the start: the path begins there", {5, 5},
         {{6, 6}, {6, 5}, {5, 5}, {4, 5}, {3, 5}}, {{5, 5}, {4, 5}, {3, 5}}},
        {"no repeats", {0, 0}, Row(1, 6, 1), Row(1, 6, 1)},
    };
    for (const PassCase& c : cases)
        RunPass(c, &Probe::_RemoveLoops);
}

TEST(GridPathFinder, ShortenPath)
{
    const PassCase cases[] = {
        // The last cell beside the start becomes the first.
        {"head cut", {5, 5},
         {{6, 5}, {7, 5}, {7, 4}, {6, 4}, {5, 4}, {4, 4}}, {{5, 4}, {4, 4}}},
        // A tail that bends back beside an earlier cell jumps to it.
        {"shortcut", {0, 0},
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {3, 2}, {2, 2}, {2, 3}}, {{1, 1}, {2, 1}, {2, 2}, {2, 3}}},
        // The farthest such cell counts, also a repeat of an earlier one.
        {"shortcut to a repeated cell", {0, 0},
         {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {2, 0}}, {{1, 1}, {2, 1}, {2, 0}}},
        {"diagonal neighbours are no shortcut", {0, 9},
         {{1, 1}, {2, 0}, {3, 1}, {2, 2}}, {{1, 1}, {2, 0}, {3, 1}, {2, 2}}},
    };
    for (const PassCase& c : cases)
        RunPass(c, &Probe::_ShortenPath);
}

TEST(GridPathFinder, RefineWithoutRoomBetweenItsEndsChangesNothing)
{
    // Cell 4 repeats cell 1 and touches cell 0: the only cell with a far
    // neighbour is the last one, so both scans stop at it (e = i).  Cut
    // anyway, the way from cell 4 to cell 3 would be searched and spliced.
    const Path hook = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {1, 1}};
    RunPass({"e = i", {9, 9}, hook, hook}, &Probe::_Refine);
}

TEST(GridPathFinder, RefineSplicesOnlyWhatFits)
{
    // A straight run ending in a hook: (a-1, 1) and (a, 2) touch, so the
    // hook's two cells go and the way from (a-1, 1) to (a+1, 2) is searched
    // again.  That cell is shut in, so the search brings back a long detour.
    auto run = [](int32_t a, Path& after) {
        std::vector<std::string> rows(9, std::string(size_t(a + 12), '.'));
        for (int32_t x = a; x <= a + 2; ++x)
            for (int32_t y = 1; y <= 3; ++y)
                rows[size_t(y)][size_t(x)] = '#';
        rows[2][size_t(a + 1)] = '.';
        const Map map = Draw(rows);
        Probe finder(map);
        finder.Aim({0, 8}, {0, 8});
        const Path before = Join(Row(1, a - 1, 1), {{a, 1}, {a + 1, 1}, {a + 1, 2}, {a, 2}});
        finder.SetPath(before);
        CGridPathFinder::s_refineLength = 0;
        finder._Refine();
        after = finder.GetPath();
        return before;
    };

    Path after;
    const int32_t shortA = 17;
    Path before = run(shortA, after);
    ASSERT_EQ(before.size(), 20u);
    ASSERT_GE(after.size(), before.size() - 2 + 3) << "the search must bring back at least 3 cells";
    const Path head = Row(1, shortA - 1, 1);
    EXPECT_EQ(Path(after.begin(), after.begin() + long(head.size())), head);
    EXPECT_EQ(after.back(), (Cell{shortA, 2}));
    EXPECT_EQ(after[after.size() - 2], (Cell{shortA + 1, 2})) << "the old cell e - 1 stays before cell e";

    // The same hook after 996 cells: spliced, the path would pass 1000.
    before = run(997, after);
    ASSERT_EQ(before.size(), 1000u);
    EXPECT_EQ(after, before);
}

// Thousands of random grids: whatever the walls, starts and goals, the path
// stays in its array and on open cells inside the grid.
TEST(GridPathFinder, RandomGridsKeepThePathInsideAndOpen)
{
    CGridPathFinder::s_refineLength = 0;
    int32_t reached = 0;
    const int32_t grids = 3000;
    for (int32_t seed = 1; seed <= grids; ++seed)
    {
        GameSeedRand(unsigned(seed));
        Map map;
        map.width = 20 + GameRand() % 45;
        map.height = 20 + GameRand() % 45;
        map.solid.assign(size_t(map.width * map.height), 0);
        const int32_t density = GameRand() % 45;
        for (uint8_t& cell : map.solid)
            cell = GameRand() % 100 < density ? 1 : 0;
        // Some walls, so that there are pockets and corridors.
        for (int32_t wall = GameRand() % 6; wall > 0; --wall)
        {
            const bool across = GameRand() % 2;
            const int32_t at = GameRand() % (across ? map.height : map.width);
            const int32_t gap = GameRand() % (across ? map.width : map.height);
            for (int32_t i = 0; i < (across ? map.width : map.height); ++i)
                if (i != gap)
                    map.solid[size_t(across ? at * map.width + i : i * map.width + at)] = 1;
        }
        auto anyCell = [&map](int32_t margin) {
            return Cell{GameRand() % (map.width + 2 * margin) - margin, GameRand() % (map.height + 2 * margin) - margin};
        };
        // The start is open or just outside; the goal may be anything.
        Cell start = anyCell(0);
        if (GameRand() % 10 == 0)
            start = anyCell(3);
        else
            while (map.IsSolid(start))
                start = anyCell(0);
        const Cell goal = anyCell(GameRand() % 10 == 0 ? 3 : 0);

        Probe finder(map);
        finder.Aim(start, goal);
        // The shared length carries over from search to search, as between
        // fliers.
        finder.FindPath();
        const Path path = finder.GetPath();
        SCOPED_TRACE(testing::Message() << "seed " << seed << " start " << start << " goal " << goal);
        ASSERT_LE(path.size(), size_t(CGridPathFinder::MaxCells));
        for (const Cell& cell : path)
        {
            ASSERT_TRUE(map.IsInside(cell)) << cell;
            ASSERT_FALSE(map.IsSolid(cell)) << cell << Picture(map, path);
        }
        if (!path.empty() && path.back() == goal)
            ++reached;
        // The path index agrees with the path: each cell's first place.
        std::vector<int32_t> first(map.solid.size(), -1);
        for (int32_t i = int32_t(path.size()) - 1; i >= 0; --i)
            first[size_t(path[size_t(i)].y * map.width + path[size_t(i)].x)] = i;
        for (int32_t y = 0; y < map.height; ++y)
            for (int32_t x = 0; x < map.width; ++x)
                ASSERT_EQ(finder._FindCell(x, y), first[size_t(y * map.width + x)]) << x << "," << y;
    }
    // Most goals are reachable; a walker that never got there is broken.
    EXPECT_GT(reached, grids / 4);
}
} // namespace
