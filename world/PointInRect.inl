#pragma once

template <class Inside>
int32_t FirstContactPoint(float x, float y, int32_t r, bool downFirst, float contactOut[2], Inside inside)
{
    const float fr = static_cast<float>(r);
    const float vertical = downFirst ? fr : -fr;
    const float points[4][2] = {{x + fr, y}, {x - fr, y}, {x, y + vertical}, {x, y - vertical}};
    for (int32_t i = 0; i < 4; ++i)
    {
        int32_t px = 0;
        int32_t py = 0;
        if (!TruncatePoint(points[i][0], points[i][1], px, py))
            continue;
        contactOut[0] = static_cast<float>(px);
        contactOut[1] = static_cast<float>(py);
        if (inside(px, py))
            return i;
    }
    return -1;
}
