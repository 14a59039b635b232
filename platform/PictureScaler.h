#pragma once

#include <cstdint>
#include <vector>

namespace platform
{
// Scales a picture to another size by area average: every target pixel is
// the mean of the source area it covers, each source pixel weighted by the
// part of it that lies inside.  The source rows come one at a time in any
// order, so a large picture never has to be held whole.  Words are ARGB;
// the result is opaque (alpha 255).
class PictureScaler
{
public:
    // Sizes of at least 1 a side.
    PictureScaler(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth, int32_t targetHeight);

    // Row y (0 = top) of the source, sourceWidth words.
    void AddRow(int32_t y, const uint32_t* row);
    // The target picture, rows top-down, rounded to the nearest value.
    // Rows never added count as black.
    std::vector<uint32_t> Result() const;

private:
    // The target pixels a source pixel (or row) spans, with the overlap of
    // each, in units where a source pixel is targetSize long and a target
    // pixel sourceSize long.
    struct Span
    {
        int32_t first = 0;
        std::vector<uint32_t> overlaps;
    };
    static std::vector<Span> _Spans(int32_t sourceSize, int32_t targetSize);

    int32_t m_sourceWidth;
    int32_t m_sourceHeight;
    int32_t m_targetWidth;
    int32_t m_targetHeight;
    std::vector<Span> m_columns;
    std::vector<Span> m_rows;
    // Red, green and blue sums of each target pixel, weighted by overlap.
    std::vector<uint64_t> m_sums;
    std::vector<uint64_t> m_rowSums;
};
} // namespace platform
