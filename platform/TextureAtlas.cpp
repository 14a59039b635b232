/*
 * Hands out rectangles on square pages, split into horizontal shelves that each hold one height
 * step. Allocate tries the pages in order through _Place and adds a page when none has room; Free
 * returns a stretch to its shelf. In a shelf, the space right of frontier is unused, freed lists
 * the gaps left of it, and live counts the regions still out.
 */
#include "platform/TextureAtlas.h"

#include <algorithm>
#include <cstddef>

namespace platform
{
TextureAtlas::TextureAtlas(int pageSize) : m_pageSize(pageSize) {}

// Rounding lets textures of similar heights share shelves: 33 takes 48, while a height above 512
// is used as it is.
int TextureAtlas::ShelfHeight(int height)
{
    // Steps of about a half: at most a third of a shelf's height is wasted.
    static constexpr int Heights[] = {4, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512};
    for (int step : Heights)
        if (height <= step)
            return step;
    return height;
}

// Takes the first fit: in each shelf of exactly this height a freed gap, then the unused end; when
// no shelf has room, a new one.
bool TextureAtlas::_Place(Page& page, int pageIndex, int width, int shelfHeight, Region& region)
{
    for (Shelf& shelf : page.shelves)
    {
        if (shelf.height != shelfHeight)
            continue;
        for (size_t i = 0; i < shelf.freed.size(); ++i)
        {
            Stretch& stretch = shelf.freed[i];
            if (stretch.width < width)
                continue;
            region = Region{pageIndex, stretch.x, shelf.y};
            // Cutting from the left keeps the list sorted: 12 out of a gap at 10, 30 wide, leaves
            // one at 22, 18 wide.
            stretch.x += width;
            stretch.width -= width;
            if (stretch.width == 0)
                shelf.freed.erase(shelf.freed.begin() + std::ptrdiff_t(i));
            ++shelf.live;
            return true;
        }
        if (shelf.frontier + width <= m_pageSize)
        {
            region = Region{pageIndex, shelf.frontier, shelf.y};
            shelf.frontier += width;
            ++shelf.live;
            return true;
        }
    }
    if (page.frontier + shelfHeight > m_pageSize)
        return false;
    page.shelves.push_back(Shelf{page.frontier, shelfHeight, width, 1, {}});
    region = Region{pageIndex, 0, page.frontier};
    page.frontier += shelfHeight;
    return true;
}

bool TextureAtlas::Allocate(int width, int height, Region& region)
{
    if (width <= 0 || height <= 0 || width > LargestSide() || height > LargestSide())
        return false;
    int shelfHeight = ShelfHeight(height);
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (_Place(m_pages[i], static_cast<int>(i), width, shelfHeight, region))
            return true;
    m_pages.emplace_back();
    return _Place(m_pages.back(), static_cast<int>(m_pages.size() - 1), width, shelfHeight, region);
}

// The width must be the one allocated, as no shelf records it. The height is not needed: y alone
// picks the shelf.
void TextureAtlas::Free(const Region& region, int width, int)
{
    if (region.page < 0 || region.page >= PageCount())
        return;
    Page& page = m_pages[size_t(region.page)];
    auto shelf = std::find_if(page.shelves.begin(), page.shelves.end(),
                              [&](const Shelf& s) { return s.y == region.y; });
    if (shelf == page.shelves.end() || shelf->live == 0)
        return;
    --shelf->live;
    if (shelf->live == 0)
    {
        // Empty: the whole row is free again; the top rows of a page give
        // their height back to it.
        shelf->freed.clear();
        shelf->frontier = 0;
        // Only trailing shelves go, so an emptied one in the middle keeps its height and waits for
        // reuse.
        while (!page.shelves.empty() && page.shelves.back().live == 0)
        {
            page.frontier = page.shelves.back().y;
            page.shelves.pop_back();
        }
        return;
    }
    // Keep the freed stretches sorted and joined, so neighbours freed one
    // after the other make room for a wider texture.
    std::vector<Stretch>& freed = shelf->freed;
    auto at = std::lower_bound(freed.begin(), freed.end(), region.x,
                               [](const Stretch& s, int x) { return s.x < x; });
    at = freed.insert(at, Stretch{region.x, width});
    if (at + 1 != freed.end() && at->x + at->width == (at + 1)->x)
    {
        at->width += (at + 1)->width;
        freed.erase(at + 1);
    }
    if (at != freed.begin() && (at - 1)->x + (at - 1)->width == at->x)
    {
        (at - 1)->width += at->width;
        at = freed.erase(at) - 1;
    }
    // A stretch that reaches the unused part of the row joins it.
    if (at->x + at->width == shelf->frontier)
    {
        // With frontier 30 and a gap at 10, 10 wide, freeing x 20, width 10, joins them to 20 wide
        // and moves frontier back to 10.
        shelf->frontier = at->x;
        freed.erase(at);
    }
}

int TextureAtlas::LiveCount() const
{
    int live = 0;
    for (const Page& page : m_pages)
        for (const Shelf& shelf : page.shelves)
            live += shelf.live;
    return live;
}
} // namespace platform
