#include "units/GridPathFinder.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>

int32_t CGridPathFinder::s_refineLength = 0;

namespace
{
const int32_t StepXTable[8] = {1, 1, 0, -1, -1, -1, 0, 1};
const int32_t StepYTable[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// One correction of 8 each way: the walker's headings never stray further
// than -2 to 9.  The mask only keeps a wilder argument inside the table.
int32_t WrapDirection(int32_t direction)
{
    if (direction > 7)
        direction -= 8;
    if (direction < 0)
        direction += 8;
    return direction & 7;
}

int32_t Clamp(int32_t cell)
{
    if (cell > CGridPathFinder::CellLimit)
        return CGridPathFinder::CellLimit;
    if (cell < -CGridPathFinder::CellLimit)
        return -CGridPathFinder::CellLimit;
    return cell;
}

bool IsOrthogonalNeighbour(const CGridPathFinder::Cell& a, const CGridPathFinder::Cell& b)
{
    const int32_t dx = a.x > b.x ? a.x - b.x : b.x - a.x;
    const int32_t dy = a.y > b.y ? a.y - b.y : b.y - a.y;
    return dx + dy == 1;
}
} // namespace

CGridPathFinder::CGridPathFinder() = default;

CGridPathFinder::~CGridPathFinder() = default;

void CGridPathFinder::SetGrid(const uint8_t* solid, int32_t width, int32_t height)
{
    m_ownedSolid.reset();
    if (!solid || width <= 0 || height <= 0 || width > CellLimit || height > CellLimit)
    {
        _MakeSearchGrids(nullptr, 0, 0, 0);
        return;
    }
    const size_t cells = size_t(width) * size_t(height);
    m_ownedSolid = std::make_unique<uint8_t[]>(cells);
    std::memcpy(m_ownedSolid.get(), solid, cells);
    _MakeSearchGrids(m_ownedSolid.get(), width, height, 0);
}

void CGridPathFinder::_MakeSearchGrids(const uint8_t* solid, int32_t width, int32_t height, int32_t depth)
{
    _ClearPath();
    m_markGrid.reset();
    m_pathIndex.reset();
    m_nested.reset();
    m_markedCount = 0;
    m_markedOverflow = false;
    m_outsideCells = 0;
    m_solidGrid = solid;
    m_width = solid ? width : 0;
    m_height = solid ? height : 0;
    m_hasGrid = solid ? 1 : 0;
    if (!solid)
        return;
    const size_t cells = size_t(width) * size_t(height);
    m_markGrid = std::make_unique<uint8_t[]>(cells);
    m_pathIndex = std::make_unique<uint16_t[]>(cells);
    if (depth < MaxRefineDepth)
    {
        m_nested = std::make_unique<CGridPathFinder>();
        m_nested->_MakeSearchGrids(solid, width, height, depth + 1);
    }
}

bool CGridPathFinder::IsSolid(int32_t x, int32_t y) const
{
    if (!_IsInside(x, y))
        return true;
    if (!m_hasGrid)
        return false;
    return m_solidGrid[_Index(x, y)] != 0;
}

int32_t CGridPathFinder::StepX(int32_t direction)
{
    return StepXTable[WrapDirection(direction)];
}

int32_t CGridPathFinder::StepY(int32_t direction)
{
    return StepYTable[WrapDirection(direction)];
}

int32_t CGridPathFinder::DirectionTo(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
{
    if (toX > fromX)
        return toY < fromY ? 1 : toY > fromY ? 7 : 0;
    if (toX < fromX)
        return toY < fromY ? 3 : toY > fromY ? 5 : 4;
    return toY < fromY ? 2 : toY > fromY ? 6 : 8;
}

float CGridPathFinder::SquaredDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const float dx = float(x2 - x1);
    const float dy = float(y2 - y1);
    return dx * dx + dy * dy;
}

int32_t CGridPathFinder::CellOf(float pixels)
{
    const float cell = pixels / 64.0f;
    if (std::isnan(cell))
        return -1;
    if (cell >= float(CellLimit))
        return CellLimit;
    if (cell <= -float(CellLimit))
        return -CellLimit;
    return int32_t(cell);
}

bool CGridPathFinder::_IsOnPath(int32_t x, int32_t y) const
{
    if (!_IsInside(x, y))
        return true;
    if (x == m_startX && y == m_startY)
        return true;
    return _FindCell(x, y) >= 0;
}

bool CGridPathFinder::_IsBlocked(int32_t x, int32_t y) const
{
    return _IsOnPath(x, y) || IsSolid(x, y) || _IsMarked(x, y);
}

bool CGridPathFinder::_IsClosed(int32_t x, int32_t y) const
{
    return IsSolid(x, y) || _IsOnPath(x, y);
}

bool CGridPathFinder::_IsDiagonalBlocked(int32_t x, int32_t y, int32_t direction) const
{
    // The candidates h - 1 and h + 1 may be -1 or 8: those are diagonals
    // 7 and 0 too, and must not cut a corner either.
    const int32_t d = WrapDirection(direction);
    if ((d & 1) == 0)
        return false;
    return _IsClosed(x + StepX(d + 1), y + StepY(d + 1)) && _IsClosed(x + StepX(d - 1), y + StepY(d - 1));
}

int32_t CGridPathFinder::_DiagonalSlide(int32_t x, int32_t y, int32_t direction) const
{
    const int32_t d = WrapDirection(direction);
    if ((d & 1) == 0)
        return 0;
    if (_IsClosed(x + StepX(d + 1), y + StepY(d + 1)))
        return 1;
    if (_IsClosed(x + StepX(d - 1), y + StepY(d - 1)))
        return -1;
    return 0;
}

void CGridPathFinder::_ClearPath()
{
    _UnindexFrom(0);
    m_count = 0;
    m_outsideCells = 0;
    std::memset(m_path, 0, sizeof(m_path));
}

bool CGridPathFinder::_PushCell(int32_t x, int32_t y)
{
    if (m_count >= MaxCells)
        return false;
    m_path[m_count++] = Cell{x, y};
    _IndexFrom(m_count - 1);
    return true;
}

bool CGridPathFinder::_PopCell()
{
    if (m_count <= 0)
        return false;
    _UnindexFrom(m_count - 1);
    --m_count;
    return true;
}

CGridPathFinder::Cell CGridPathFinder::_LastCell() const
{
    if (m_count > 0)
        return m_path[m_count - 1];
    return Cell{m_startX, m_startY};
}

void CGridPathFinder::_ClearMarks()
{
    if (!m_markGrid)
        return;
    if (m_markedOverflow)
        std::memset(m_markGrid.get(), 0, size_t(m_width) * size_t(m_height));
    else
        for (int32_t i = 0; i < m_markedCount; ++i)
            m_markGrid[_Index(m_marked[i].x, m_marked[i].y)] = 0;
    m_markedCount = 0;
    m_markedOverflow = false;
}

void CGridPathFinder::_SetMark(int32_t x, int32_t y)
{
    if (!m_markGrid || !_IsInside(x, y))
        return;
    uint8_t& mark = m_markGrid[_Index(x, y)];
    if (mark)
        return;
    mark = 1;
    if (m_markedCount < int32_t(std::size(m_marked)))
        m_marked[m_markedCount++] = Cell{x, y};
    else
        m_markedOverflow = true;
}

bool CGridPathFinder::_IsMarked(int32_t x, int32_t y) const
{
    return m_markGrid && _IsInside(x, y) && m_markGrid[_Index(x, y)] != 0;
}

int32_t CGridPathFinder::_FindCell(int32_t x, int32_t y) const
{
    if (m_pathIndex && _IsInside(x, y))
        return int32_t(m_pathIndex[_Index(x, y)]) - 1;
    if (m_outsideCells == 0)
        return -1;
    for (int32_t i = 0; i < m_count; ++i)
        if (m_path[i].x == x && m_path[i].y == y)
            return i;
    return -1;
}

void CGridPathFinder::_UnindexFrom(int32_t first)
{
    for (int32_t i = first; i < m_count; ++i)
    {
        const Cell& cell = m_path[i];
        if (!m_pathIndex || !_IsInside(cell.x, cell.y))
        {
            --m_outsideCells;
            continue;
        }
        uint16_t& entry = m_pathIndex[_Index(cell.x, cell.y)];
        if (entry > first)
            entry = 0;
    }
}

void CGridPathFinder::_IndexFrom(int32_t first)
{
    for (int32_t i = first; i < m_count; ++i)
    {
        const Cell& cell = m_path[i];
        if (!m_pathIndex || !_IsInside(cell.x, cell.y))
        {
            ++m_outsideCells;
            continue;
        }
        uint16_t& entry = m_pathIndex[_Index(cell.x, cell.y)];
        if (entry == 0)
            entry = uint16_t(i + 1);
    }
}

bool CGridPathFinder::_HasOnlyIndexedCells() const
{
    if (m_outsideCells > 0)
        return false;
    for (int32_t i = 0; i < m_count; ++i)
        if (_FindCell(m_path[i].x, m_path[i].y) != i)
            return false;
    return true;
}

void CGridPathFinder::_RemoveCells(int32_t first, int32_t count)
{
    if (count <= 0)
        return;
    _UnindexFrom(first);
    std::memmove(&m_path[first], &m_path[first + count], size_t(m_count - first - count) * sizeof(Cell));
    m_count -= count;
    _IndexFrom(first);
}

void CGridPathFinder::_InsertCells(int32_t at, const Cell* cells, int32_t count)
{
    if (count <= 0)
        return;
    _UnindexFrom(at);
    std::memmove(&m_path[at + count], &m_path[at], size_t(m_count - at) * sizeof(Cell));
    std::memcpy(&m_path[at], cells, size_t(count) * sizeof(Cell));
    m_count += count;
    _IndexFrom(at);
}

void CGridPathFinder::FindPath()
{
    m_startX = Clamp(m_startX);
    m_startY = Clamp(m_startY);
    m_goalX = Clamp(m_goalX);
    m_goalY = Clamp(m_goalY);

    _ClearMarks();
    int32_t heading = DirectionTo(m_startX, m_startY, m_goalX, m_goalY);
    _ClearPath();
    Cell current{m_startX, m_startY};
    int32_t failures = 0;
    bool reaim = false;
    for (int32_t step = 0; step < MaxCells && m_count < MaxCells; ++step)
    {
        heading = WrapDirection(heading);
        // Blocked candidates score FLT_MAX: a far goal's squared distance
        // may exceed any smaller stand-in, and "every candidate blocked" is
        // decided by the tests themselves.  Ties go to the earlier.
        bool open = false;
        float best = FLT_MAX;
        int32_t chosen = heading;
        for (int32_t d = heading - 1; d <= heading + 1; ++d)
        {
            const int32_t x = current.x + StepX(d);
            const int32_t y = current.y + StepY(d);
            if (_IsBlocked(x, y) || _IsDiagonalBlocked(current.x, current.y, d))
                continue;
            const float score = SquaredDistance(x, y, m_goalX, m_goalY);
            if (!open || score < best)
            {
                open = true;
                best = score;
                chosen = d;
            }
        }

        if (!open)
        {
            if (failures >= 8)
            {
                failures = 0;
                _SetMark(current.x, current.y);
                _PopCell();
                current = _LastCell();
                if (m_count == 0)
                {
                    heading += 1;
                }
                else
                {
                    if (reaim)
                        heading = DirectionTo(current.x, current.y, m_goalX, m_goalY);
                    reaim = true;
                }
            }
            else
            {
                // The fifth failure turns two steps.
                if (failures == 4)
                {
                    failures = 5;
                    heading += 1;
                }
                failures += 1;
                heading += 1;
            }
            continue;
        }

        // The heading keeps the diagonal; past a closed corner the step
        // taken is the open orthogonal one.  The failure count is kept.
        heading = chosen;
        const int32_t taken = heading - _DiagonalSlide(current.x, current.y, heading);
        const Cell next{current.x + StepX(taken), current.y + StepY(taken)};
        if (!_PushCell(next.x, next.y) || (next.x == m_goalX && next.y == m_goalY))
            break;
        current = next;
        reaim = false;
    }

    if (!m_smoothingOn)
        return;
    if (m_count != s_refineLength)
    {
        _Refine();
        s_refineLength = m_count;
    }
    if (m_smoothingLevel > 0)
        _RemoveLoops();
    if (m_smoothingLevel > 1)
        _ShortenPath();
}

void CGridPathFinder::_RemoveLoops()
{
    // Only a repeated cell or the start cell in the path is cut.  The walker
    // never repeats one; a spliced detour may.
    const Cell start{m_startX, m_startY};
    if (_HasOnlyIndexedCells() && _FindCell(start.x, start.y) < 0)
        return;
    for (int32_t i = 0; i < m_count; ++i)
    {
        for (int32_t j = i + 1; j < m_count; ++j)
        {
            // Back at cell i: the loop between goes, cell j's successors
            // follow cell i.
            if (m_path[j] == m_path[i])
                _RemoveCells(i + 1, j - i);
            // Through the start cell again: the path begins there.
            if (j < m_count && m_path[j - 1] == start)
                _RemoveCells(0, j - 1);
        }
    }
}

void CGridPathFinder::_ShortenPath()
{
    const Cell start{m_startX, m_startY};
    for (int32_t j = m_count - 1; j > 0; --j)
    {
        if (IsOrthogonalNeighbour(m_path[j], start))
        {
            _RemoveCells(0, j);
            break;
        }
    }
    // With every cell once in the path index, the farthest orthogonal
    // neighbour of cell i is the latest of its four neighbours' places;
    // otherwise the path is scanned from its end.  Cutting keeps cells once.
    const bool indexed = _HasOnlyIndexedCells();
    int32_t i = 0;
    while (i < m_count)
    {
        int32_t farthest = -1;
        if (indexed)
        {
            for (int32_t d = 0; d < 8; d += 2)
            {
                const int32_t j = _FindCell(m_path[i].x + StepX(d), m_path[i].y + StepY(d));
                if (j >= i + 2 && j > farthest)
                    farthest = j;
            }
        }
        else
        {
            for (int32_t j = m_count - 1; j >= i + 2 && farthest < 0; --j)
                if (IsOrthogonalNeighbour(m_path[j], m_path[i]))
                    farthest = j;
        }
        if (farthest >= 0)
            _RemoveCells(i + 1, farthest - i - 1);
        else
            ++i;
    }
}

int32_t CGridPathFinder::_FindShortcut(int32_t from, int32_t to) const
{
    const int32_t step = to >= from ? 1 : -1;
    for (int32_t i = from;; i += step)
    {
        const Cell& cell = m_path[i];
        for (int32_t d = 0; d < 8; ++d)
        {
            const int32_t j = _FindCell(cell.x + StepX(d), cell.y + StepY(d));
            if (j >= 0 && (j - i > 2 || i - j > 2))
                return i;
        }
        if (i == to)
            return -1;
    }
}

void CGridPathFinder::_Refine()
{
    // The finder of the next depth; the deepest has none and refines nothing.
    if (m_count == 0 || !m_nested)
        return;
    const int32_t i = _FindShortcut(0, m_count - 1);
    if (i < 0)
        return;
    const int32_t e = _FindShortcut(m_count - 1, i);
    // e is i itself or its successor: there is nothing to cut.
    if (e < i + 2)
        return;

    // The detour between cell i and the old cell e - 1 is searched again by
    // a fresh finder.  The search depends on those two cells only, so it
    // runs before the splice, which is not made when it would not fit.
    CGridPathFinder& temporary = *m_nested;
    temporary.m_smoothingOn = 1;
    temporary.m_smoothingLevel = 2;
    temporary.m_startX = m_path[i].x;
    temporary.m_startY = m_path[i].y;
    temporary.m_goalX = m_path[e - 1].x;
    temporary.m_goalY = m_path[e - 1].y;
    temporary.FindPath();

    const int32_t removed = e - i - 2;
    // Without its last cell: the goal, the old cell e - 1, is already here.
    const int32_t inserted = temporary.m_count > 0 ? temporary.m_count - 1 : 0;
    if (m_count - removed + inserted > MaxCells)
        return;
    _RemoveCells(i + 1, removed);
    _InsertCells(i + 1, temporary.m_path, inserted);
}
