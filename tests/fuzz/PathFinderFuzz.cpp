// The fliers' grid path finder on any grid, start, goal and smoothing:
//   byte 0, 1   width and height, 1-64 (taken modulo 64, 0 meaning 64)
//   byte 2-5    start x, y and goal x, y as signed bytes (so up to about
//               twice the grid outside it on either side)
//   byte 6      bits 0-1 smoothing level 0-3, bit 2 smoothing off
//   byte 7      the shared refine length, times 4
//   then        the solid grid, one bit a cell row by row (missing bytes
//               are open cells)
// Two searches run on one finder, the second back from the goal, so marks
// and the path of the first must not leak into it.  Any path must stay in
// its 1000 cells and on open cells inside the grid (the start cell itself
// may be solid: a flier can sit in a partly solid tile).

#include "units/GridPathFinder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
void Check(const CGridPathFinder& finder, const std::vector<uint8_t>& solid, int32_t width, int32_t height)
{
    if (finder.GetCount() < 0 || finder.GetCount() > CGridPathFinder::MaxCells)
        std::abort();
    for (int32_t i = 0; i < finder.GetCount(); ++i)
    {
        const CGridPathFinder::Cell& cell = finder.GetCell(i);
        if (cell.x < 0 || cell.y < 0 || cell.x >= width || cell.y >= height)
            std::abort();
        const bool isStart = cell.x == finder.m_startX && cell.y == finder.m_startY;
        if (solid[size_t(cell.y) * size_t(width) + size_t(cell.x)] && !isStart)
            std::abort();
    }
}
} // namespace

int FuzzPathFinder(const uint8_t* data, size_t size)
{
    const size_t header = 8;
    if (size < header)
        return -1;
    const int32_t width = data[0] % 64 == 0 ? 64 : data[0] % 64;
    const int32_t height = data[1] % 64 == 0 ? 64 : data[1] % 64;
    const size_t cells = size_t(width) * size_t(height);
    if (size > header + (cells + 7) / 8)
        return -1;

    std::vector<uint8_t> solid(cells, 0);
    for (size_t i = 0; i < cells && header + i / 8 < size; ++i)
        solid[i] = (data[header + i / 8] >> (i % 8)) & 1;

    CGridPathFinder finder;
    finder.SetGrid(solid.data(), width, height);
    finder.m_smoothingLevel = data[6] & 3;
    finder.m_smoothingOn = (data[6] & 4) ? 0 : 1;
    CGridPathFinder::s_refineLength = int32_t(data[7]) * 4;

    const int32_t startX = int8_t(data[2]), startY = int8_t(data[3]);
    const int32_t goalX = int8_t(data[4]), goalY = int8_t(data[5]);
    const int32_t searches[2][4] = {{startX, startY, goalX, goalY}, {goalX, goalY, startX, startY}};
    for (const int32_t* search : searches)
    {
        finder.m_startX = search[0];
        finder.m_startY = search[1];
        finder.m_goalX = search[2];
        finder.m_goalY = search[3];
        finder.FindPath();
        Check(finder, solid, width, height);
    }
    return 0;
}
