/*
 * Checks a linked list of waypoints from insertion and clearing to its binary stream form. Points
 * flattens a list and Stream builds the bytes a file should hold, so the tests compare whole
 * sequences at once. The file tests work in a temporary folder: one saves a list, compares the
 * bytes and loads them into another list, the last writes damaged streams itself and looks at what
 * a failed Load leaves behind.
 */
#include "engine/io/GameFile.h"
#include "tests/support/lib/TempFolder.h"
#include "units/WaypointList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
std::vector<std::pair<float, float>> Points(const CWaypointList& list)
{
    std::vector<std::pair<float, float>> points;
    for (const CWaypoint* node = list.GetHead(); node; node = node->m_next)
        points.emplace_back(node->m_x, node->m_y);
    return points;
}

// Inserts a node and checks it on the spot. Whether it will be appended has to be worked out
// before the call, since an append moves the tail. The y stays 0.
CWaypoint* Add(CWaypointList& list, CWaypoint* after, float x)
{
    const bool appended = after == nullptr || after == list.GetTail();
    CWaypoint* node = list.InsertAfter(after);
    EXPECT_EQ(node->m_x, 0.0f) << "a new node starts at (0, 0)";
    EXPECT_EQ(node->m_y, 0.0f);
    EXPECT_EQ(node->m_next == nullptr, appended);
    EXPECT_EQ(list.GetTail() == node, appended);
    node->m_x = x;
    return node;
}

// The stream form: an int32 count, then float32 x and y per point.
std::vector<unsigned char> Stream(int32_t count, const std::vector<float>& values)
{
    // The count is written as given and not taken from the values, so a test can promise more
    // points than follow.
    std::vector<unsigned char> bytes(4 + values.size() * 4);
    std::memcpy(bytes.data(), &count, 4);
    std::memcpy(bytes.data() + 4, values.data(), values.size() * 4);
    return bytes;
}

TEST(WaypointList, InsertAfterPlacesTheNode)
{
    CWaypointList list;
    EXPECT_EQ(list.GetHead(), nullptr);
    CWaypoint* first = Add(list, nullptr, 1);
    EXPECT_EQ(list.GetHead(), first);
    EXPECT_EQ(list.GetTail(), first);

    Add(list, first, 2);                      // after the tail: appended
    Add(list, nullptr, 3);                    // after null: appended
    CWaypoint* middle = Add(list, first, 4);  // after a middle node: between
    // The order goes 1 2 3, then 1 4 2 3, and with this node 1 4 5 2 3.
    Add(list, middle, 5);
    EXPECT_EQ(list.GetTail()->m_x, 3.0f);
    EXPECT_EQ(list.GetCount(), 5);
    std::vector<std::pair<float, float>> expected = {{1, 0}, {4, 0}, {5, 0}, {2, 0}, {3, 0}};
    EXPECT_EQ(Points(list), expected);
}

TEST(WaypointList, ClearLeavesWhatFollowsTheTail)
{
    CWaypoint outsider;
    CWaypointList list;
    list.InsertAfter(nullptr);
    // The node past the tail lives on the stack, so a Clear that ran on to a null link instead of
    // stopping at the tail would delete it.
    list.InsertAfter(nullptr)->m_next = &outsider;
    list.Clear();
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    list.InsertAfter(nullptr)->m_x = 7;
    EXPECT_EQ(list.GetCount(), 1) << "an emptied list takes new nodes";
}

TEST(WaypointList, SavedPointsReadBackInOrder)
{
    TempFolder folder;
    const std::string path = folder.File("route.bin");
    CWaypointList saved;
    const std::vector<std::pair<float, float>> points = {{100.5f, -64.0f}, {3e5f, 0.25f}, {-1.0f, 1e-3f}};
    for (const auto& [x, y] : points)
    {
        CWaypoint* node = saved.InsertAfter(saved.GetTail());
        node->m_x = x;
        node->m_y = y;
    }
    {
        // The scope ends the file object before the bytes are read back from disk.
        CGameFile file(path.c_str(), "wb");
        ASSERT_TRUE(saved.Save(file));
    }
    EXPECT_EQ(ReadWholeFile(path), Stream(3, {100.5f, -64.0f, 3e5f, 0.25f, -1.0f, 1e-3f}));

    CWaypointList loaded;
    loaded.InsertAfter(nullptr)->m_x = 9; // Load replaces what was there
    CGameFile file(path.c_str(), "rb");
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(Points(loaded), points);
    EXPECT_EQ(loaded.GetTail()->m_x, -1.0f);
}

TEST(WaypointList, LoadFailsOnShortOrNegativeCounts)
{
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        // How many complete points stay in the list after the failed load.
        size_t kept;
    };
    std::vector<unsigned char> cutInPoint3 = Stream(3, {1, 2, 3, 4, 5});
    const Case cases[] = {
        {"the file ends after point 2", Stream(3, {1, 2, 3, 4}), 2},
        {"point 3 has its x only", cutInPoint3, 2},
        {"count -1", Stream(-1, {1, 2, 3, 4}), 0},
        {"no count", {1, 2}, 0},
    };
    TempFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = folder.File("route.bin");
        ASSERT_TRUE(WriteWholeFile(path, c.bytes));
        CWaypointList list;
        // One node from before: the cases that keep 0 show that the old contents go even when the
        // count is bad or absent.
        list.InsertAfter(nullptr);
        CGameFile file(path.c_str(), "rb");
        EXPECT_FALSE(list.Load(file));
        EXPECT_EQ(size_t(list.GetCount()), c.kept);
        if (c.kept == 2)
        {
            std::vector<std::pair<float, float>> expected = {{1, 2}, {3, 4}};
            EXPECT_EQ(Points(list), expected);
            EXPECT_EQ(list.GetTail()->m_x, 3.0f);
        }
    }
}
} // namespace
