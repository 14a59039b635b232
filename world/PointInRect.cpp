/*
 * Containment tests on whole pixels: float coordinates are truncated before they are compared, and
 * one with no int32 makes the test false.
 */
#include "world/PointInRect.h"

#include "world/WorldObject.h"

bool PointInRect(const int32_t rect[4], int32_t px, int32_t py)
{
    return rect[0] <= px && px <= rect[2] && rect[1] <= py && py <= rect[3];
}

bool TruncatePoint(float x, float y, int32_t& px, int32_t& py)
{
    // When x fails, y is not tried and py keeps its old value, so use the outputs only after true.
    return TruncateToInt32(x, px) && TruncateToInt32(y, py);
}

bool TruncateBox(float left, float top, float right, float bottom, int32_t box[4])
{
    return TruncatePoint(left, top, box[0], box[1]) && TruncatePoint(right, bottom, box[2], box[3]);
}

bool PointInBox(const int32_t box[4], float x, float y)
{
    int32_t px = 0;
    int32_t py = 0;
    return TruncatePoint(x, y, px, py) && PointInRect(box, px, py);
}

bool BoxContactTest(const int32_t box[4], float x, float y, int32_t r, float contactOut[2])
{
    if (!contactOut)
        return PointInBox(box, x, y);
    // Index 0 is a hit too, hence the comparison with 0 and not a plain truth test.
    return FirstContactPoint(x, y, r, true, contactOut,
                             [box](int32_t px, int32_t py) { return PointInRect(box, px, py); }) >= 0;
}
