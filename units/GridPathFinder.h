#pragma once

#include <cstdint>
#include <memory>

// Plans a path of map cells for a flier over its own copy of the level's
// per-cell solid grid: a greedy eight-direction walker that steps toward
// the goal, turns when blocked and backtracks out of dead ends, then
// straightens what it found.  No open list: at most 1000 steps of three
// candidates each, into a fixed array of 1000 cells.
//
// Directions run 0-7 counter-clockwise on the y-down screen: 0 right,
// 1 right-up, 2 up, 3 left-up, 4 left, 5 left-down, 6 down, 7 right-down.
class CGridPathFinder
{
public:
    struct Cell
    {
        int32_t x;
        int32_t y;
        bool operator==(const Cell&) const = default;
    };

    static constexpr int32_t MaxCells = 1000;
    // How many temporary finders _Refine may nest; the deepest refines
    // nothing.
    static constexpr int32_t MaxRefineDepth = 8;
    // Cells this far out are outside any grid; coordinates are held within
    // it so that no step or difference overflows.
    static constexpr int32_t CellLimit = 1 << 24;

    CGridPathFinder();
    virtual ~CGridPathFinder();

    CGridPathFinder(const CGridPathFinder&) = delete;
    CGridPathFinder& operator=(const CGridPathFinder&) = delete;

    // Copies width x height solid bytes (row by row, non-zero = solid) and
    // frees any earlier grid.  Null bytes or a size that is not positive
    // leave the finder without a grid.
    void SetGrid(const uint8_t* solid, int32_t width, int32_t height);

    // From the start cell to the goal cell (the fields below, set by the
    // caller; cells beyond CellLimit are brought to it).  A goal that cannot
    // be reached leaves a partial path, which may also jump where a
    // refinement's search fell short.
    void FindPath();

    // True outside the grid; without a grid every cell inside is open.
    bool IsSolid(int32_t x, int32_t y) const;

    static int32_t StepX(int32_t direction);
    static int32_t StepY(int32_t direction);
    // By the signs of dx and dy alone; 8 for the same cell.
    static int32_t DirectionTo(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
    static float SquaredDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // The cell of a world coordinate: trunc(pixels / 64).  A non-finite or
    // huge coordinate gives a cell outside every grid.
    static int32_t CellOf(float pixels);

    // The path found; the start cell is not part of it.
    int32_t GetCount() const { return m_count; }
    const Cell& GetCell(int32_t index) const { return m_path[index]; }

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    bool HasGrid() const { return m_hasGrid != 0; }

    int32_t m_startX = 0;
    int32_t m_startY = 0;
    int32_t m_goalX = 0;
    int32_t m_goalY = 0;
    uint8_t m_smoothingOn = 1;
    // 1 removes loops, 2 also shortens.
    int32_t m_smoothingLevel = 2;

    // Shared by every finder: the path length after the last refinement
    // check.  _Refine runs only for a length that differs from it.
    static int32_t s_refineLength;

protected:
    // Outside the grid, the start cell and every path cell.
    bool _IsOnPath(int32_t x, int32_t y) const;
    // Outside, on the path, the start, solid or marked.
    bool _IsBlocked(int32_t x, int32_t y) const;
    // A diagonal step whose two orthogonal neighbours on the way are both
    // solid or on the path.
    bool _IsDiagonalBlocked(int32_t x, int32_t y, int32_t direction) const;
    // For a diagonal: 1 when the neighbour by direction + 1 is closed, else
    // -1 when the one by direction - 1 is, else 0.
    int32_t _DiagonalSlide(int32_t x, int32_t y, int32_t direction) const;

    void _ClearPath();
    bool _PushCell(int32_t x, int32_t y);
    bool _PopCell();
    Cell _LastCell() const;
    void _ClearMarks();
    void _SetMark(int32_t x, int32_t y);
    bool _IsMarked(int32_t x, int32_t y) const;
    int32_t _FindCell(int32_t x, int32_t y) const;

    void _RemoveLoops();
    void _ShortenPath();
    void _Refine();
    // The first index from `from` toward `to` (either way, both included)
    // whose cell has a path cell among its eight neighbours more than two
    // places away in the path; -1 for none.
    int32_t _FindShortcut(int32_t from, int32_t to) const;

    bool _IsInside(int32_t x, int32_t y) const
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_height;
    }

    Cell m_path[MaxCells] = {};
    int32_t m_count = 0;

private:
    bool _IsClosed(int32_t x, int32_t y) const;
    size_t _Index(int32_t x, int32_t y) const { return size_t(y) * size_t(m_width) + size_t(x); }
    // Every change to the path goes through these and the push and pop
    // above, which keep the path index.
    void _RemoveCells(int32_t first, int32_t count);
    void _InsertCells(int32_t at, const Cell* cells, int32_t count);
    void _UnindexFrom(int32_t first);
    void _IndexFrom(int32_t first);
    // Each cell once, none outside the grid: the path index then knows
    // every occurrence, not only the first.
    bool _HasOnlyIndexedCells() const;
    // Gives this finder the grid size, its own marks and path index, and
    // below MaxRefineDepth the finder for the next depth of _Refine.
    void _MakeSearchGrids(const uint8_t* solid, int32_t width, int32_t height, int32_t depth);

    // The solid grid is owned by the flier's finder and borrowed by the
    // temporary finders of its _Refine, one kept per nesting depth with its
    // own marks and path index.  All are made by SetGrid, so planning
    // allocates nothing here.
    std::unique_ptr<uint8_t[]> m_ownedSolid;
    std::unique_ptr<uint8_t[]> m_markGrid;
    // Per cell, the index + 1 of its first occurrence in the path, else 0.
    std::unique_ptr<uint16_t[]> m_pathIndex;
    std::unique_ptr<CGridPathFinder> m_nested;
    const uint8_t* m_solidGrid = nullptr;
    // The marked cells, so that clearing the marks costs what was marked.
    // A search marks at most one cell per eight steps; should more be
    // marked, the whole grid is cleared.
    Cell m_marked[MaxCells / 8 + 1] = {};
    int32_t m_markedCount = 0;
    bool m_markedOverflow = false;
    // Path cells outside the grid (only a hand-made path has them): they
    // are not in the path index and are looked for one by one.
    int32_t m_outsideCells = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint8_t m_hasGrid = 0;
};
