#pragma once

#include <cstdint>

// rect = left, top, right, bottom; every edge belongs to the rectangle.
bool PointInRect(const int32_t rect[4], int32_t px, int32_t py);

// The four points a fixture's contact test tries around a circle of radius
// r at (x, y), in order: (x + r, y), (x - r, y), then the vertical pair,
// (x, y + r) first when downFirst, else (x, y - r) first.  Each is
// truncated; contactOut receives each point as it is tried.  Gives the
// index (0-3) of the first point for which inside(px, py) holds, or -1;
// a point with no int32 is never inside.
template <class Inside>
int32_t FirstContactPoint(float x, float y, int32_t r, bool downFirst, float contactOut[2], Inside inside);

// The truncated point, or false when it has no int32.
bool TruncatePoint(float x, float y, int32_t& px, int32_t& py);
// The box of the truncated edges; false when one has no int32.
bool TruncateBox(float left, float top, float right, float bottom, int32_t box[4]);
// The truncated point inside the box.
bool PointInBox(const int32_t box[4], float x, float y);
// The hatch's and the hole's test: without contactOut the point (x, y)
// alone, else the four contact points, downward first.
bool BoxContactTest(const int32_t box[4], float x, float y, int32_t r, float contactOut[2]);

#include "world/PointInRect.inl"
