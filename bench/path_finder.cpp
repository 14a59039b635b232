// Planning speed of the fliers' grid path finder against a plain A* (eight
// directions, octile heuristic, binary heap, no corner cutting) on the same
// 512 x 512 grid with a solid border, in four cases:
//   OpenRun     a 300-cell diagonal run through open space;
//   BehindWall  the goal behind a 400-cell wall whose gap is at its far end;
//   WalledIn    a goal shut in on all sides (the walker spends its budget,
//               A* floods everything it can reach);
//   Chases      64 pairs 5-15 cells apart among rooms and corridors (the
//               short chases of fliers on screen), made from GameRand seed 1.
// The finder's shared refine length is reset before each search, so every
// search refines.
//
//   bench_path_finder [--benchmark_min_time=0.01]
//
// Counters: path cells and goals reached per search (and cells expanded by
// A*).  At the end: CPU milliseconds per search of both and A*'s time as
// a ratio to the finder's.

#include "engine/app/GameRand.h"
#include "units/GridPathFinder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <queue>
#include <string>
#include <vector>

namespace
{
constexpr int Size = 512;

struct Point
{
    int x;
    int y;
};

struct Search
{
    Point start;
    Point goal;
};

struct Case
{
    const char* name;
    std::vector<uint8_t> solid;
    std::vector<Search> searches;
};

std::vector<uint8_t> Bordered(uint8_t inside)
{
    std::vector<uint8_t> solid(size_t(Size) * Size, inside);
    for (int i = 0; i < Size; ++i)
    {
        solid[size_t(i)] = 1;
        solid[size_t(Size - 1) * Size + i] = 1;
        solid[size_t(i) * Size] = 1;
        solid[size_t(i) * Size + Size - 1] = 1;
    }
    return solid;
}

void Fill(std::vector<uint8_t>& solid, int x0, int y0, int x1, int y1, uint8_t value)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (x > 0 && y > 0 && x < Size - 1 && y < Size - 1)
                solid[size_t(y) * Size + x] = value;
}

Case OpenRun()
{
    return {"OpenRun", Bordered(0), {{{100, 100}, {400, 400}}}};
}

Case BehindWall()
{
    // The wall hangs from the top border at x = 256 down to y = 400; the
    // start is near its closed end, so the way round is at the far end.
    Case c{"BehindWall", Bordered(0), {{{200, 100}, {312, 100}}}};
    Fill(c.solid, 256, 1, 256, 400, 1);
    return c;
}

Case WalledIn()
{
    Case c{"WalledIn", Bordered(0), {{{200, 300}, {300, 300}}}};
    Fill(c.solid, 296, 296, 304, 304, 1);
    Fill(c.solid, 297, 297, 303, 303, 0);
    return c;
}

Case Chases()
{
    Case c{"Chases", Bordered(1), {}};
    GameSeedRand(1);
    auto random = [](int n) { return GameRand() % n; };
    Point previous{Size / 2, Size / 2};
    for (int room = 0; room < 60; ++room)
    {
        const int w = 6 + random(20), h = 6 + random(14);
        const int x = 2 + random(Size - w - 4), y = 2 + random(Size - h - 4);
        Fill(c.solid, x, y, x + w - 1, y + h - 1, 0);
        // An L-shaped corridor, two cells wide, from the last room.
        const Point centre{x + w / 2, y + h / 2};
        Fill(c.solid, std::min(previous.x, centre.x), previous.y, std::max(previous.x, centre.x), previous.y + 1, 0);
        Fill(c.solid, centre.x, std::min(previous.y, centre.y), centre.x + 1, std::max(previous.y, centre.y), 0);
        previous = centre;
        // Pillars in the bigger rooms.
        if (w > 14 && h > 10)
            Fill(c.solid, x + w / 3, y + h / 3, x + w / 3 + 1, y + h / 3 + 1, 1);
    }
    auto open = [&c](Point p) {
        return p.x > 0 && p.y > 0 && p.x < Size - 1 && p.y < Size - 1 && c.solid[size_t(p.y) * Size + p.x] == 0;
    };
    while (c.searches.size() < 64)
    {
        const Point a{1 + random(Size - 2), 1 + random(Size - 2)};
        const Point b{a.x - 15 + random(31), a.y - 15 + random(31)};
        const int d2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
        if (open(a) && open(b) && d2 >= 25 && d2 <= 225)
            c.searches.push_back({a, b});
    }
    return c;
}

const Case& GetCase(int which)
{
    static const Case cases[] = {OpenRun(), BehindWall(), WalledIn(), Chases()};
    return cases[which];
}

// A* with a generation stamp per cell, so a search pays for the cells it
// touches and not for clearing the grid.
class PlainAStar
{
public:
    explicit PlainAStar(const std::vector<uint8_t>& solid)
        : m_solid(solid), m_cost(solid.size()), m_stamp(solid.size(), 0), m_closed(solid.size(), 0)
    {
    }

    // Path cells without the start, or -1 when the goal cannot be reached.
    int Find(Point start, Point goal, int& expanded)
    {
        ++m_generation;
        expanded = 0;
        using Entry = std::pair<float, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        const int startIndex = start.y * Size + start.x, goalIndex = goal.y * Size + goal.x;
        m_stamp[startIndex] = m_generation;
        m_cost[startIndex] = 0.0f;
        m_steps.resize(m_solid.size());
        m_steps[startIndex] = 0;
        open.push({Heuristic(start, goal), startIndex});
        static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
        static const int dy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
        while (!open.empty())
        {
            const int index = open.top().second;
            open.pop();
            if (m_closed[index] == m_generation)
                continue;
            m_closed[index] = m_generation;
            ++expanded;
            if (index == goalIndex)
                return m_steps[index];
            const int x = index % Size, y = index / Size;
            for (int d = 0; d < 8; ++d)
            {
                const int nx = x + dx[d], ny = y + dy[d];
                if (!Open(nx, ny))
                    continue;
                if ((d & 1) && (!Open(x + dx[d], y) || !Open(x, y + dy[d])))
                    continue;
                const int next = ny * Size + nx;
                const float cost = m_cost[index] + ((d & 1) ? 1.41421356f : 1.0f);
                if (m_stamp[next] == m_generation && m_cost[next] <= cost)
                    continue;
                m_stamp[next] = m_generation;
                m_cost[next] = cost;
                m_steps[next] = m_steps[index] + 1;
                open.push({cost + Heuristic({nx, ny}, goal), next});
            }
        }
        return -1;
    }

private:
    bool Open(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < Size && y < Size && m_solid[size_t(y) * Size + x] == 0;
    }

    static float Heuristic(Point a, Point b)
    {
        const float dx = float(std::abs(a.x - b.x)), dy = float(std::abs(a.y - b.y));
        return dx + dy + (1.41421356f - 2.0f) * std::min(dx, dy);
    }

    const std::vector<uint8_t>& m_solid;
    std::vector<float> m_cost;
    std::vector<uint32_t> m_stamp;
    std::vector<uint32_t> m_closed;
    std::vector<int> m_steps;
    uint32_t m_generation = 0;
};

void SetCounters(benchmark::State& state, size_t searches, double cells, double reached)
{
    const double n = double(searches);
    state.counters["searches"] = n;
    state.counters["cells"] = cells / n;
    state.counters["reached"] = reached / n;
}

void Finder(benchmark::State& state)
{
    const Case& c = GetCase(int(state.range(0)));
    CGridPathFinder finder;
    finder.SetGrid(c.solid.data(), Size, Size);
    double cells = 0, reached = 0;
    for (auto _ : state)
    {
        cells = 0;
        reached = 0;
        for (const Search& search : c.searches)
        {
            CGridPathFinder::s_refineLength = 0;
            finder.m_startX = search.start.x;
            finder.m_startY = search.start.y;
            finder.m_goalX = search.goal.x;
            finder.m_goalY = search.goal.y;
            finder.FindPath();
            const int count = finder.GetCount();
            cells += count;
            if (count > 0 && finder.GetCell(count - 1) == CGridPathFinder::Cell{search.goal.x, search.goal.y})
                reached += 1;
            benchmark::DoNotOptimize(finder.GetCell(0));
        }
    }
    SetCounters(state, c.searches.size(), cells, reached);
}

void AStar(benchmark::State& state)
{
    const Case& c = GetCase(int(state.range(0)));
    PlainAStar astar(c.solid);
    double cells = 0, reached = 0, expanded = 0;
    for (auto _ : state)
    {
        cells = 0;
        reached = 0;
        expanded = 0;
        for (const Search& search : c.searches)
        {
            int touched = 0;
            const int length = astar.Find(search.start, search.goal, touched);
            expanded += touched;
            if (length >= 0)
            {
                cells += length;
                reached += 1;
            }
        }
    }
    SetCounters(state, c.searches.size(), cells, reached);
    state.counters["expanded"] = expanded / double(c.searches.size());
}

// Keeps every run's time per search for the closing table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const auto searches = run.counters.find("searches");
            if (searches == run.counters.end() || run.iterations == 0)
                continue;
            const std::string name = run.benchmark_name();
            const size_t slash = name.find('/');
            // CPU time: the machine may be busy with other work, and a search
            // is one thread's work.
            const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            m_perSearch[name.substr(slash + 1)][name.substr(0, slash)] = seconds * 1e3 / searches->second.value;
        }
    }

    void PrintRatios() const
    {
        std::printf("\nCPU milliseconds per search, and A*'s time as a ratio to the finder's:\n");
        for (const auto& [which, times] : m_perSearch)
        {
            const auto finder = times.find("Finder"), astar = times.find("AStar");
            if (finder == times.end() || astar == times.end())
                continue;
            std::printf("  %-12s finder %8.4f ms   A* %8.4f ms   A* / finder = %.2f\n", which.c_str(), finder->second,
                        astar->second, astar->second / finder->second);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_perSearch;
};
} // namespace

int main(int argc, char** argv)
{
    for (int i = 0; i < 4; ++i)
    {
        const std::string name = GetCase(i).name;
        benchmark::RegisterBenchmark(("Finder/" + name).c_str(), Finder)->Arg(i)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("AStar/" + name).c_str(), AStar)->Arg(i)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
