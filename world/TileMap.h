#pragma once

#include "engine/graphics/KVHugeSprite.h"
#include "engine/graphics/KVSprite.h"
#include "engine/io/GameString.h"
#include "world/TileDefinition.h"

#include <cstdint>
#include <vector>

class CGameFile;
class KSVISpritePack;

// The scenery of a level and its collision geometry: the main layer of
// 64 x 64 tiles the ships collide with, the far layer drawn behind it with
// parallax, the full-screen background picture, the camera, and a grid of
// the cells with solid parts for the path finder.  Layers hold definition
// indices row by row (cell (col, row) at row * width + col), 255 = empty.
class CTileMap
{
public:
    static constexpr int32_t TileSize = 64;
    static constexpr uint8_t EmptyCell = 255;
    // The logical screen the camera shows.
    static constexpr int32_t ScreenWidth = 800;
    static constexpr int32_t ScreenHeight = 600;

    CTileMap() = default;
    CTileMap(const CTileMap&) = delete;
    CTileMap& operator=(const CTileMap&) = delete;

    // The tile-map section of a level file, tile sprites from the pack.
    // False at the first field that can't be read, for a sprite the pack
    // lacks, for a size the rest of the file can't hold and for a cell that
    // names no definition.
    bool Load(CGameFile& file, KSVISpritePack& pack);
    bool Save(CGameFile& file) const;
    void Clear();
    // The main layer at this size with every cell empty, the grid 0.
    void Resize(int32_t width, int32_t height);
    void BuildSolidGrid();

    // Outside the map counts as wall.
    bool IsSolidAt(int32_t x, int32_t y) const;
    // Keeps the view on the map (the upper bound wins on a map smaller than
    // the screen) and advances the animated tiles, once a level update.
    void ClampCamera();
    void Render();
    void RenderFarLayer();
    void RenderPicture();
    int32_t GetDefinitionCount() const { return static_cast<int32_t>(m_definitions.size()); }

    std::vector<TileDefinition> m_definitions;
    std::vector<uint8_t> m_map;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint8_t> m_farLayer;
    int32_t m_farWidth = 0;
    int32_t m_farHeight = 0;
    int32_t m_cameraX = 0;
    int32_t m_cameraY = 0;
    CGameString m_pictureName;
    CKVHugeSprite m_bigPicture; // at graphics detail 2
    CKVSprite m_picture;        // at graphics detail 0 or 1
    // Indices of the definitions whose sprite has more than one frame.
    std::vector<int32_t> m_animated;
    // 1 where the cell's definition has any solid mask byte.
    std::vector<uint8_t> m_solidGrid;

private:
    // One layer's 14 x 11 visible cells, the first cell (c0, r0) drawn at
    // (-ox, -oy).
    void _RenderLayer(const std::vector<uint8_t>& cells, int32_t width, int32_t height, int32_t c0, int32_t r0,
                      int32_t ox, int32_t oy);
    bool _ReadLayer(CGameFile& file, std::vector<uint8_t>& cells, int32_t& width, int32_t& height);
    bool _WriteLayer(CGameFile& file, const std::vector<uint8_t>& cells, int32_t width, int32_t height) const;
    void _LoadPicture();
};
