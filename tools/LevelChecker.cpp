/*
 * Checks that a level can be won by searching its tile map for ways wide enough for the bodies
 * that must fly them. Check first walks all object lists once to find the ship, the hatch and the
 * holes, and goes on to the searches only if none is missing and every object is on the map. Each
 * leg is a WayOpen call, a breadth-first search over body placements on a grid of 16 px cells.
 * OpenGrid answers whether a body fits from a table of running sums, so the cost of a step doesn't
 * grow with the body.
 */
#include "tools/LevelChecker.h"

#include "world/Level.h"
#include "world/TileMap.h"
#include "world/WorldObject.h"
#include "world/WorldObjectFactory.h"

#include <cmath>
#include <cstdio>
#include <deque>

namespace
{
constexpr int32_t CellSize = 16;
// The values of GetTypeId by which Check recognises the objects it needs.
constexpr int32_t ShipType = 0;
constexpr int32_t HoleType = 19;
constexpr int32_t HatchType = 20;

// The level's open cells, and for a body of a given size the placements
// (by the body's top-left cell) where every cell it covers is open.
class OpenGrid
{
public:
    // The table has one more row and column than the map, left at 0, so the sums need no special
    // case at the edges. The areas to the left and above both contain the diagonal one, which is
    // why it is subtracted once. Cells must be filled in row order, as each uses earlier results.
    explicit OpenGrid(const CTileMap& map)
        : m_columns(map.m_width * (CTileMap::TileSize / CellSize)),
          m_rows(map.m_height * (CTileMap::TileSize / CellSize)),
          m_solidBefore(static_cast<size_t>(m_columns + 1) * static_cast<size_t>(m_rows + 1), 0)
    {
        // m_solidBefore(c, r): solid cells above and left of cell (c, r), so
        // any rectangle's count is four lookups.
        for (int32_t r = 0; r < m_rows; ++r)
            for (int32_t c = 0; c < m_columns; ++c)
                _At(c + 1, r + 1) = _At(c, r + 1) + _At(c + 1, r) - _At(c, r) + (_CellSolid(map, c, r) ? 1 : 0);
    }

    int32_t Columns() const { return m_columns; }
    int32_t Rows() const { return m_rows; }

    // The bounds come first, since they keep the lookups inside the table. A 3 x 3 body at (2, 4)
    // counts as sum(5, 7) - sum(2, 7) - sum(5, 4) + sum(2, 4), and it fits only if that is 0.
    bool Fits(int32_t c, int32_t r, int32_t width, int32_t height) const
    {
        if (c < 0 || r < 0 || c + width > m_columns || r + height > m_rows)
            return false;
        return _Get(c + width, r + height) - _Get(c, r + height) - _Get(c + width, r) + _Get(c, r) == 0;
    }

private:
    static bool _CellSolid(const CTileMap& map, int32_t c, int32_t r)
    {
        for (int32_t x = 0; x < CellSize; x += 2)
            for (int32_t y = 0; y < CellSize; y += 2)
                if (map.IsSolidAt(c * CellSize + x, r * CellSize + y))
                    return true;
        return false;
    }

    int32_t& _At(int32_t c, int32_t r) { return m_solidBefore[static_cast<size_t>(r) * (m_columns + 1) + c]; }
    int32_t _Get(int32_t c, int32_t r) const { return m_solidBefore[static_cast<size_t>(r) * (m_columns + 1) + c]; }

    // The two sizes must stay declared before m_solidBefore: members are initialised in this
    // order, and its length is computed from them.
    int32_t m_columns;
    int32_t m_rows;
    std::vector<int32_t> m_solidBefore;
};

// Rounds up, so a body never counts as smaller than it is: 48 px is 3 cells, 50 px is 4.
int32_t Cells(int32_t pixels)
{
    return (pixels + CellSize - 1) / CellSize;
}

// Compares the centre of the placed body with the point. A body 3 cells wide at column 2 has its
// centre at (4 + 3) * 16 / 2 = 56 px.
bool Near(int32_t c, int32_t r, int32_t width, int32_t height, float x, float y)
{
    const float cx = static_cast<float>((2 * c + width) * CellSize) / 2.0f;
    const float cy = static_cast<float>((2 * r + height) * CellSize) / 2.0f;
    return std::hypot(cx - x, cy - y) <= CLevelChecker::Reach;
}

std::string Describe(CWorldObject& obj, size_t index)
{
    const char* className = WorldObjectClassName(obj.GetTypeId());
    char text[160];
    std::snprintf(text, sizeof text, "object %zu (type %d %s) at (%g, %g) lies outside the map", index,
                  obj.GetTypeId(), className ? className : "?", static_cast<double>(obj.m_x),
                  static_cast<double>(obj.m_y));
    return text;
}
} // namespace

bool CLevelChecker::WayOpen(const CTileMap& map, float fromX, float fromY, float toX, float toY, int32_t bodyWidth,
                            int32_t bodyHeight)
{
    const OpenGrid grid(map);
    const int32_t width = Cells(bodyWidth);
    const int32_t height = Cells(bodyHeight);
    const int32_t columns = grid.Columns();
    const int32_t rows = grid.Rows();
    if (columns <= 0 || rows <= 0)
        return false;
    std::vector<uint8_t> seen(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    std::deque<std::pair<int32_t, int32_t>> open;
    // Every fitting placement near the start is a seed, so an object that doesn't sit exactly on
    // the grid still gets a start. If none fits, the queue stays empty and the answer is false.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
            if (Near(c, r, width, height, fromX, fromY) && grid.Fits(c, r, width, height))
            {
                seen[static_cast<size_t>(r) * columns + c] = 1;
                open.emplace_back(c, r);
            }
    while (!open.empty())
    {
        const auto [c, r] = open.front();
        open.pop_front();
        // Seeds are tested here too, so with equal start and goal the result tells whether the
        // body fits anywhere near that point. Check relies on this for the ship's start.
        if (Near(c, r, width, height, toX, toY))
            return true;
        // Only straight steps: a diagonal move takes two, and the placement between must fit as
        // well, so a body can't slip through a corner.
        const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps)
        {
            const int32_t nc = c + step[0];
            const int32_t nr = r + step[1];
            if (nc < 0 || nr < 0 || nc >= columns || nr >= rows)
                continue;
            uint8_t& mark = seen[static_cast<size_t>(nr) * columns + nc];
            if (mark || !grid.Fits(nc, nr, width, height))
                continue;
            // Marked when queued rather than when taken out, so no placement enters the queue
            // twice and the search ends.
            mark = 1;
            open.emplace_back(nc, nr);
        }
    }
    return false;
}

std::vector<std::string> CLevelChecker::Check(CLevel& level)
{
    std::vector<std::string> faults;
    const CTileMap& map = level.m_tileMap;
    const float mapWidth = static_cast<float>(map.m_width * CTileMap::TileSize);
    const float mapHeight = static_cast<float>(map.m_height * CTileMap::TileSize);
    CWorldObject* ship = nullptr;
    CWorldObject* hatch = nullptr;
    std::vector<CWorldObject*> holes;
    size_t index = 0;
    // The index runs on across all lists, so it numbers an object within the whole level.
    for (CWorldObject* head : level.m_listHeads)
        for (CWorldObject* obj = head; obj; obj = obj->m_pNext, ++index)
        {
            // Written as a negated range so that a NaN coordinate, which fails every comparison,
            // is reported too.
            if (!(obj->m_x >= 0.0f && obj->m_x < mapWidth && obj->m_y >= 0.0f && obj->m_y < mapHeight))
                faults.push_back(Describe(*obj, index));
            const int32_t type = obj->GetTypeId();
            // The first ship and the first hatch count and further ones are passed over, while all
            // holes are kept, since any of them will do.
            if (type == ShipType && !ship)
                ship = obj;
            else if (type == HatchType && !hatch)
                hatch = obj;
            else if (type == HoleType)
                holes.push_back(obj);
        }
    if (!ship)
        faults.push_back("no ship start");
    if (!hatch)
        faults.push_back("no vortex hatch");
    if (holes.empty())
        faults.push_back("no vortex hole");
    // The searches below dereference ship and hatch, so a missing one must end the check here.
    if (!faults.empty())
        return faults;

    const int32_t shipX = static_cast<int32_t>(ship->m_x);
    const int32_t shipY = static_cast<int32_t>(ship->m_y);
    // A start the ship's own box fits nowhere near is as good as a wall.
    if (map.IsSolidAt(shipX, shipY) ||
        !WayOpen(map, ship->m_x, ship->m_y, ship->m_x, ship->m_y, ShipWidth, ShipHeight))
    {
        faults.push_back("the ship starts inside a wall");
        // Further searches from a blocked start would only add faults that follow from this one.
        return faults;
    }
    if (!WayOpen(map, ship->m_x, ship->m_y, hatch->m_x, hatch->m_y, ShipWidth, ShipHeight))
        faults.push_back("no open way from the ship's start to the hatch");
    bool holeReached = false;
    // One hole within reach is enough; once it is found, the short circuit skips the remaining
    // searches. The tow body takes 5 x 3 cells against the ship's 3 x 3, so a gap the ship passes
    // alone may still be too narrow here.
    for (CWorldObject* hole : holes)
        holeReached = holeReached || WayOpen(map, hatch->m_x, hatch->m_y, hole->m_x, hole->m_y, TowWidth, TowHeight);
    if (!holeReached)
        faults.push_back("no way wide enough to tow the hatch to a vortex hole");
    return faults;
}
