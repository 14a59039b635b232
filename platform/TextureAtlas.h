#pragma once

#include <cstdint>
#include <vector>

namespace platform
{
// Where small textures live inside shared pages of one big GL texture: the
// game's every frame is a texture of its own, and draws from one page go to
// the GPU together whichever frames they show.  Pure bookkeeping (the
// device makes the pages): rows ("shelves") of a few heights, filled from
// the left, their freed stretches reused, a shelf given back when it empties
// and a page when nothing is left on it.  Not thread-safe by itself.
class TextureAtlas
{
public:
    struct Region
    {
        int page = -1;
        int x = 0;
        int y = 0;
    };

    explicit TextureAtlas(int pageSize);

    int PageSize() const { return m_pageSize; }
    // Pages ever made (the device makes page n the first time a region on
    // it is handed out).
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    // The largest side a texture may have to be placed on a page.
    int LargestSide() const { return m_pageSize / 8; }

    // False when the texture is too large for a page.
    bool Allocate(int width, int height, Region& region);
    void Free(const Region& region, int width, int height);
    // Textures placed now.
    int LiveCount() const;

private:
    struct Stretch
    {
        int x;
        int width;
    };
    struct Shelf
    {
        int y;
        int height;
        int frontier = 0; // everything right of it is unused
        int live = 0;
        std::vector<Stretch> freed;
    };
    struct Page
    {
        int frontier = 0; // the next shelf's top
        std::vector<Shelf> shelves;
    };

    static int ShelfHeight(int height);
    bool _Place(Page& page, int pageIndex, int width, int shelfHeight, Region& region);

    int m_pageSize;
    std::vector<Page> m_pages;
};
} // namespace platform
