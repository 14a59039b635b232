/*
 * Shrinks or enlarges a picture by integer area weighting. The constructor works out once which
 * target columns and rows each source pixel touches; AddRow spreads a row across the target
 * columns, then adds that line to the target rows it overlaps, and Result divides by the area.
 * Each row should be added just once, since the sums accumulate.
 */
#include "platform/PictureScaler.h"

#include <algorithm>

namespace platform
{
// Sizes below 1 are raised to 1, which keeps the divisions in _Spans and Result away from zero.
PictureScaler::PictureScaler(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth, int32_t targetHeight)
    : m_sourceWidth(std::max(sourceWidth, 1)), m_sourceHeight(std::max(sourceHeight, 1)),
      m_targetWidth(std::max(targetWidth, 1)), m_targetHeight(std::max(targetHeight, 1))
{
    m_columns = _Spans(m_sourceWidth, m_targetWidth);
    m_rows = _Spans(m_sourceHeight, m_targetHeight);
    m_sums.assign(static_cast<size_t>(m_targetWidth) * m_targetHeight * 3, 0);
    m_rowSums.assign(static_cast<size_t>(m_targetWidth) * 3, 0);
}

// Measures both sizes on a line s * t units long, so every overlap is a whole number. With 3
// source and 2 target pixels, source pixel 1 covers units 2 to 4 and target pixel 0 ends at 3,
// giving first 0 and overlaps {1, 1}.
std::vector<PictureScaler::Span> PictureScaler::_Spans(int32_t sourceSize, int32_t targetSize)
{
    std::vector<Span> spans(static_cast<size_t>(sourceSize));
    const int64_t s = sourceSize;
    const int64_t t = targetSize;
    for (int64_t i = 0; i < s; ++i)
    {
        const int64_t begin = i * t;
        const int64_t end = begin + t;
        Span& span = spans[static_cast<size_t>(i)];
        span.first = static_cast<int32_t>(begin / s);
        for (int64_t j = span.first; j < t && j * s < end; ++j)
        {
            const int64_t overlap = std::min(end, (j + 1) * s) - std::max(begin, j * s);
            span.overlaps.push_back(static_cast<uint32_t>(overlap));
        }
    }
    return spans;
}

void PictureScaler::AddRow(int32_t y, const uint32_t* row)
{
    if (y < 0 || y >= m_sourceHeight || !row)
        return;
    std::fill(m_rowSums.begin(), m_rowSums.end(), 0);
    for (int32_t x = 0; x < m_sourceWidth; ++x)
    {
        const uint32_t word = row[x];
        const uint64_t red = (word >> 16) & 0xFF;
        const uint64_t green = (word >> 8) & 0xFF;
        const uint64_t blue = word & 0xFF;
        const Span& span = m_columns[static_cast<size_t>(x)];
        uint64_t* sum = &m_rowSums[static_cast<size_t>(span.first) * 3];
        for (uint32_t overlap : span.overlaps)
        {
            sum[0] += red * overlap;
            sum[1] += green * overlap;
            sum[2] += blue * overlap;
            sum += 3;
        }
    }
    const Span& span = m_rows[static_cast<size_t>(y)];
    const size_t rowLength = m_rowSums.size();
    for (size_t k = 0; k < span.overlaps.size(); ++k)
    {
        uint64_t* target = &m_sums[(static_cast<size_t>(span.first) + k) * rowLength];
        const uint64_t overlap = span.overlaps[k];
        for (size_t i = 0; i < rowLength; ++i)
            target[i] += m_rowSums[i] * overlap;
    }
}

std::vector<uint32_t> PictureScaler::Result() const
{
    // Each target pixel covers sourceWidth x sourceHeight units of area.
    const uint64_t area = static_cast<uint64_t>(m_sourceWidth) * static_cast<uint64_t>(m_sourceHeight);
    std::vector<uint32_t> pixels(static_cast<size_t>(m_targetWidth) * m_targetHeight);
    // With each row added once the weights total the area, so a channel stays within 255; half the
    // area rounds. Scaling a row of 10, 20, 30 to two pixels sums 40 and 80 over area 3, giving 13
    // and 27.
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const uint64_t* sum = &m_sums[i * 3];
        const uint32_t red = static_cast<uint32_t>((sum[0] + area / 2) / area);
        const uint32_t green = static_cast<uint32_t>((sum[1] + area / 2) / area);
        const uint32_t blue = static_cast<uint32_t>((sum[2] + area / 2) / area);
        pixels[i] = 0xFF000000u | red << 16 | green << 8 | blue;
    }
    return pixels;
}
} // namespace platform
