/*
 * Loads, saves, queries and draws a level's two tile layers and its background picture. Load reads
 * the definitions first, because the cells of both layers are checked against their count, and
 * builds the solid grid last, from definitions and main layer together. Save writes the fields in
 * the order Load reads them. ClampCamera corrects the camera that Render and RenderFarLayer then
 * draw from, and steps the animators whose current frames they show. IsSolidAt reads the masks
 * directly and doesn't need the grid.
 */
#include "world/TileMap.h"

#include "engine/app/GameSettings.h"
#include "engine/app/GameTrace.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/io/GameFile.h"
#include "engine/io/KSVISpritePack.h"
#include "world/WorldObject.h"

#include <algorithm>

namespace
{
constexpr const char* Source = "TileMap";
// A layer side no real level comes near; with it a cell index fits 32 bits
// and a pixel coordinate fits an int32.
constexpr int32_t MaxLayerSide = 65536;

// Graphics detail 2 (and any value but 0 and 1) shows the picture whole,
// in 128 x 128 tiles.
bool HugePicture()
{
    return GraphicsDetail != 0 && GraphicsDetail != 1;
}

// Gives 0 when the position is negative or past the size, so a failed query makes the size checks
// refuse whatever needs bytes.
int64_t BytesLeft(CGameFile& file)
{
    const long position = file.Tell();
    const long size = file.Size();
    return position < 0 || size < position ? 0 : static_cast<int64_t>(size - position);
}

// Widened before multiplying, so the product isn't formed in 32-bit signed arithmetic. Callers
// check the ranges first.
size_t CellIndex(int32_t column, int32_t row, int32_t width)
{
    return static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
}
} // namespace

bool CTileMap::Load(CGameFile& file, KSVISpritePack& pack)
{
    // A failed load keeps what it had read up to then; the next one starts from empty here.
    Clear();
    int32_t count = 0;
    if (!file.Read(&count, 4))
        return false;
    // The product is formed in 64 bits, so a huge count can't wrap around and pass. Ten
    // definitions need 12830 bytes.
    if (count < 0 || static_cast<int64_t>(count) * TileDefinition::StoredSize > BytesLeft(file))
    {
        GameTrace(Source, __LINE__, "CTileMap::Load: %d tile definitions do not fit the file", count);
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        TileDefinition definition;
        if (!definition.Read(file, pack))
        {
            // The temporary names live until the whole call has ended, so their text can be passed
            // on as a pointer.
            GameTrace(Source, __LINE__, "CTileMap::Load: tile definition %d ('%s') can't be read", i,
                      definition.SpriteName().CStr() ? definition.SpriteName().CStr() : "");
            return false;
        }
        // Indices, not references: the vector moves its elements as it grows.
        if (definition.IsAnimated())
            m_animated.push_back(i);
        m_definitions.push_back(std::move(definition));
    }
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> cells;
    if (!_ReadLayer(file, cells, width, height))
        return false;
    // Resize fills the map with empty cells, so the cells were read into a local vector and move
    // in afterwards.
    Resize(width, height);
    m_map = std::move(cells);
    if (!file.Read(&m_cameraX, 4) || !file.Read(&m_cameraY, 4))
        return false;
    if (!_ReadLayer(file, m_farLayer, m_farWidth, m_farHeight))
        return false;
    if (!m_pictureName.Read(file))
        return false;
    // The name stays even when the background is off, so Save still writes it. A picture that
    // doesn't load doesn't fail the level.
    if (m_pictureName.GetLength() > 0 && BackgroundOn)
        _LoadPicture();
    BuildSolidGrid();
    return true;
}

bool CTileMap::_ReadLayer(CGameFile& file, std::vector<uint8_t>& cells, int32_t& width, int32_t& height)
{
    if (!file.Read(&width, 4) || !file.Read(&height, 4))
        return false;
    // The sides are limited before memory is reserved, so a damaged size is refused here and not
    // by a huge allocation.
    if (width < 0 || height < 0 || width > MaxLayerSide || height > MaxLayerSide ||
        static_cast<int64_t>(width) * height > BytesLeft(file))
    {
        GameTrace(Source, __LINE__, "CTileMap::Load: a %d x %d layer does not fit the file", width, height);
        // The far layer passes its own members here; zeroing them keeps its size in step with its
        // empty cells.
        width = height = 0;
        return false;
    }
    cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), EmptyCell);
    if (!cells.empty() && !file.Read(cells.data(), cells.size()))
        return false;
    // Every drawing and collision test indexes the definitions by the cell.
    for (uint8_t cell : cells)
        if (cell != EmptyCell && cell >= m_definitions.size())
        {
            GameTrace(Source, __LINE__, "CTileMap::Load: a cell names tile %d of %d", cell, GetDefinitionCount());
            return false;
        }
    return true;
}

bool CTileMap::Save(CGameFile& file) const
{
    const int32_t count = GetDefinitionCount();
    if (!file.Write(&count, 4))
        return false;
    for (const TileDefinition& definition : m_definitions)
        if (!definition.Write(file))
            return false;
    return _WriteLayer(file, m_map, m_width, m_height) && file.Write(&m_cameraX, 4) && file.Write(&m_cameraY, 4) &&
           _WriteLayer(file, m_farLayer, m_farWidth, m_farHeight) && m_pictureName.Write(file);
}

bool CTileMap::_WriteLayer(CGameFile& file, const std::vector<uint8_t>& cells, int32_t width, int32_t height) const
{
    if (!file.Write(&width, 4) || !file.Write(&height, 4))
        return false;
    // An empty layer is just its two sizes; _ReadLayer skips the cells in the same case.
    return cells.empty() || file.Write(cells.data(), cells.size());
}

void CTileMap::_LoadPicture()
{
    // RenderPicture picks the holder and the scale from the same setting, so both must see the
    // same detail.
    const char* name = m_pictureName.CStr();
    if (HugePicture())
        m_bigPicture.Load(name, 128, 128);
    else if (GraphicsDetail == 1)
        m_picture.Load(name, 512, 512);
    else
        m_picture.Load(name, 256, 256);
}

void CTileMap::Clear()
{
    m_map.clear();
    m_farLayer.clear();
    m_solidGrid.clear();
    m_definitions.clear();
    // These indices must go together with the definitions, or ClampCamera would index past the
    // end.
    m_animated.clear();
    m_picture.Release();
    m_bigPicture.Release();
    m_pictureName.Clear();
    m_width = m_height = 0;
    m_farWidth = m_farHeight = 0;
    m_cameraX = m_cameraY = 0;
}

void CTileMap::Resize(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    m_map.assign(cells, EmptyCell);
    m_solidGrid.assign(cells, 0);
}

void CTileMap::BuildSolidGrid()
{
    // The masks are scanned once per definition, not once per cell, since many cells may share a
    // definition.
    std::vector<uint8_t> flags(m_definitions.size());
    for (size_t i = 0; i < m_definitions.size(); ++i)
        flags[i] = m_definitions[i].HasSolidPart() ? 1 : 0;
    m_solidGrid.assign(m_map.size(), 0);
    for (size_t i = 0; i < m_map.size(); ++i)
        if (m_map[i] < flags.size())
            m_solidGrid[i] = flags[m_map[i]];
}

bool CTileMap::IsSolidAt(int32_t x, int32_t y) const
{
    // Tested before dividing: -1 / 64 is 0, the first column.
    if (x < 0 || y < 0)
        return true;
    const int32_t column = x / TileSize;
    const int32_t row = y / TileSize;
    // This bound also keeps the lookup below inside m_map, whose length is width times height.
    if (column >= m_width || row >= m_height)
        return true;
    const uint8_t index = m_map[CellIndex(column, row, m_width)];
    if (index == EmptyCell || index >= m_definitions.size())
        return false;
    // For (70, 10) the cell is column 1, row 0, and the pixel inside the tile is (6, 10), so the
    // mask byte is 3 * 32 + 5 = 101.
    return m_definitions[index].m_mask[((x % TileSize) / 2) * 32 + (y % TileSize) / 2] != 0;
}

void CTileMap::ClampCamera()
{
    m_cameraX = std::max(m_cameraX, 0);
    m_cameraY = std::max(m_cameraY, 0);
    // The upper bound comes last and may be negative: a map 10 tiles wide gives 640 - 800 = -160.
    // Render then starts at column -2 with offset -32, which puts column 0 at x = 160 and the
    // map's right edge at 800.
    m_cameraX = std::min(m_cameraX, m_width * TileSize - ScreenWidth);
    m_cameraY = std::min(m_cameraY, m_height * TileSize - ScreenHeight);
    // Cells of one definition share its animator, so they change frames together however many
    // there are.
    for (int32_t index : m_animated)
        m_definitions[static_cast<size_t>(index)].m_animator.Update();
}

void CTileMap::_RenderLayer(const std::vector<uint8_t>& cells, int32_t width, int32_t height, int32_t c0, int32_t r0,
                            int32_t ox, int32_t oy)
{
    // One row and column more than the rounded-up screen size: at offset 63, 13 columns would
    // reach only 13 * 64 - 63 = 769 of the 800 pixels.
    for (int32_t i = 0; i <= ScreenHeight / TileSize + 1; ++i)
        for (int32_t j = 0; j <= ScreenWidth / TileSize + 1; ++j)
        {
            // Added in 64 bits, because the far layer's first cell can lie near the limit of an
            // int32.
            const int64_t column = static_cast<int64_t>(c0) + j;
            const int64_t row = static_cast<int64_t>(r0) + i;
            if (column < 0 || column >= width || row < 0 || row >= height)
                continue;
            const uint8_t index = cells[CellIndex(static_cast<int32_t>(column), static_cast<int32_t>(row), width)];
            if (index == EmptyCell || index >= m_definitions.size())
                continue;
            CSpriteFrame* frame = m_definitions[index].m_animator.m_pCurrentFrame;
            if (frame)
                frame->Draw(j * TileSize - ox, i * TileSize - oy);
        }
}

void CTileMap::Render()
{
    // Division and remainder truncate toward zero, so a negative camera (a
    // map smaller than the screen) draws its first cell at a positive offset.
    _RenderLayer(m_map, m_width, m_height, m_cameraX / TileSize, m_cameraY / TileSize, m_cameraX % TileSize,
                 m_cameraY % TileSize);
}

void CTileMap::RenderFarLayer()
{
    // Neither denominator can be 0: the screen's sides are no multiples of
    // 64.  At the camera's largest position the far layer's far edge meets
    // the screen's.
    const float kx = static_cast<float>(m_farWidth * TileSize - ScreenWidth) /
                     static_cast<float>(m_width * TileSize - ScreenWidth);
    const float ky = static_cast<float>(m_farHeight * TileSize - ScreenHeight) /
                     static_cast<float>(m_height * TileSize - ScreenHeight);
    // With a main layer 50 tiles wide and a far layer of 25, kx is 800 / 2400. At camera 2400, fx
    // is about 800: drawing starts at column 12, offset 32, and column 24 ends at x = 800.
    const float fx = static_cast<float>(m_cameraX) * kx;
    const float fy = static_cast<float>(m_cameraY) * ky;
    // A position without an int32 lies beyond every cell of any layer.
    int32_t c0 = 0, r0 = 0, x = 0, y = 0;
    if (!TruncateToInt32(fx / static_cast<float>(TileSize), c0) ||
        !TruncateToInt32(fy / static_cast<float>(TileSize), r0) || !TruncateToInt32(fx, x) || !TruncateToInt32(fy, y))
        return;
    _RenderLayer(m_farLayer, m_farWidth, m_farHeight, c0, r0, x % TileSize, y % TileSize);
}

void CTileMap::RenderPicture()
{
    if (!BackgroundOn)
        return;
    if (HugePicture())
    {
        m_bigPicture.Draw(0, 0);
        return;
    }
    // At detail 1, 512 * 1.5625 = 800 and 512 * 1.171875 = 600; otherwise 256 * 3.125 and 256 *
    // 2.34375 give the same screen.
    CSpriteFrame* frame = m_picture.m_pFirstFrame;
    if (!frame)
        return;
    // The picture was loaded at 256 x 256 or 512 x 512; scaled back to the
    // 800 x 600 screen.
    if (GraphicsDetail == 1)
        frame->DrawAnchoredScaled(0, 0, 1.5625f, 1.171875f, 0xFFFFFFFF);
    else
        frame->DrawAnchoredScaled(0, 0, 3.125f, 2.34375f, 0xFFFFFFFF);
}
