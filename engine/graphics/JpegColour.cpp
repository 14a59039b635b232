#include "engine/graphics/JpegColour.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace
{
// What Cb and Cr add to Y, for 8 chroma samples in 16-bit lanes.
struct ChromaTerms
{
    __m128i red;
    __m128i green;
    __m128i blue;
};

// (x * k + 32 768) >> 16 for a 16-bit k: the high half of the product,
// plus one when its low half reaches 32 768.
inline __m128i MulRound(__m128i x, __m128i k)
{
    return _mm_add_epi16(_mm_mulhi_epi16(x, k), _mm_srli_epi16(_mm_mullo_epi16(x, k), 15));
}

inline ChromaTerms Terms(__m128i cbBytes, __m128i crBytes)
{
    const __m128i bias = _mm_set1_epi16(128);
    const __m128i cb = _mm_sub_epi16(cbBytes, bias);
    const __m128i cr = _mm_sub_epi16(crBytes, bias);
    ChromaTerms terms;
    // 91 882 = 65 536 + 26 346 and 116 130 = 2 x 65 536 - 14 942: the whole
    // parts leave the rounding alone.
    terms.red = _mm_add_epi16(cr, MulRound(cr, _mm_set1_epi16(26346)));
    terms.blue = _mm_add_epi16(_mm_add_epi16(cb, cb), MulRound(cb, _mm_set1_epi16(-14942)));
    // The green sum needs 32 bits before it is rounded: -46 802 Cr is taken
    // as 18 734 Cr - 65 536 Cr.
    const __m128i factors = _mm_set1_epi32(int32_t(uint32_t(18734) << 16 | uint16_t(-22554)));
    const __m128i half = _mm_set1_epi32(32768);
    const __m128i low = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(cb, cr), factors), half), 16);
    const __m128i high = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(cb, cr), factors), half), 16);
    terms.green = _mm_sub_epi16(_mm_packs_epi32(low, high), cr);
    return terms;
}

inline __m128i Load8(const uint8_t* p)
{
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}

inline __m128i Load16(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// 16 pixels as three vectors of bytes.
struct Pixels
{
    __m128i red;
    __m128i green;
    __m128i blue;
};

// Y plus the terms of its chroma, clamped by the saturating pack.
inline Pixels Combine(__m128i y, const ChromaTerms& low, const ChromaTerms& high)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i yLow = _mm_unpacklo_epi8(y, zero);
    const __m128i yHigh = _mm_unpackhi_epi8(y, zero);
    return Pixels{_mm_packus_epi16(_mm_add_epi16(yLow, low.red), _mm_add_epi16(yHigh, high.red)),
                  _mm_packus_epi16(_mm_add_epi16(yLow, low.green), _mm_add_epi16(yHigh, high.green)),
                  _mm_packus_epi16(_mm_add_epi16(yLow, low.blue), _mm_add_epi16(yHigh, high.blue))};
}

// 16 pixels at x: their chroma one sample a pixel or one for two.
inline Pixels Convert(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int32_t x, bool pairs)
{
    if (pairs)
    {
        const ChromaTerms terms = Terms(Load8(cb + x / 2), Load8(cr + x / 2));
        const ChromaTerms low{_mm_unpacklo_epi16(terms.red, terms.red), _mm_unpacklo_epi16(terms.green, terms.green),
                              _mm_unpacklo_epi16(terms.blue, terms.blue)};
        const ChromaTerms high{_mm_unpackhi_epi16(terms.red, terms.red),
                               _mm_unpackhi_epi16(terms.green, terms.green),
                               _mm_unpackhi_epi16(terms.blue, terms.blue)};
        return Combine(Load16(y + x), low, high);
    }
    return Combine(Load16(y + x), Terms(Load8(cb + x), Load8(cr + x)), Terms(Load8(cb + x + 8), Load8(cr + x + 8)));
}

// Four 4-byte pixels whose fourth bytes are 0 as 12 bytes at the bottom.
inline __m128i Squeeze(__m128i quad)
{
    const __m128i low32 = _mm_set_epi32(0, -1, 0, -1);
    const __m128i pairs = _mm_or_si128(_mm_and_si128(quad, low32), _mm_srli_epi64(_mm_andnot_si128(low32, quad), 8));
    return _mm_or_si128(_mm_move_epi64(pairs), _mm_slli_si128(_mm_srli_si128(pairs, 8), 6));
}

// 16 pixels of three planes of bytes (first, second, third) to 48 bytes.
inline void StoreTriples(__m128i first, __m128i second, __m128i third, uint8_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowPairs = _mm_unpacklo_epi8(first, second);
    const __m128i highPairs = _mm_unpacklo_epi8(third, zero);
    const __m128i lowPairs2 = _mm_unpackhi_epi8(first, second);
    const __m128i highPairs2 = _mm_unpackhi_epi8(third, zero);
    const __m128i q0 = Squeeze(_mm_unpacklo_epi16(lowPairs, highPairs));
    const __m128i q1 = Squeeze(_mm_unpackhi_epi16(lowPairs, highPairs));
    const __m128i q2 = Squeeze(_mm_unpacklo_epi16(lowPairs2, highPairs2));
    const __m128i q3 = Squeeze(_mm_unpackhi_epi16(lowPairs2, highPairs2));
    // Each 16-byte store's last 4 bytes are overwritten by the next; the
    // last group is stored as 8 + 4 bytes so that nothing lands behind it.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), q0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), q1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 24), q2);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 36), q3);
    const int32_t last = _mm_cvtsi128_si32(_mm_srli_si128(q3, 8));
    __builtin_memcpy(out + 44, &last, 4);
}
} // namespace

int32_t JpegYccToRgbxSimd(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int32_t width, bool pairs,
                          uint8_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    int32_t x = 0;
    for (; x + 16 <= width; x += 16)
    {
        const Pixels p = Convert(y, cb, cr, x, pairs);
        const __m128i redGreenLow = _mm_unpacklo_epi8(p.red, p.green);
        const __m128i redGreenHigh = _mm_unpackhi_epi8(p.red, p.green);
        const __m128i blueLow = _mm_unpacklo_epi8(p.blue, zero);
        const __m128i blueHigh = _mm_unpackhi_epi8(p.blue, zero);
        __m128i* target = reinterpret_cast<__m128i*>(out + 4 * x);
        _mm_storeu_si128(target, _mm_unpacklo_epi16(redGreenLow, blueLow));
        _mm_storeu_si128(target + 1, _mm_unpackhi_epi16(redGreenLow, blueLow));
        _mm_storeu_si128(target + 2, _mm_unpacklo_epi16(redGreenHigh, blueHigh));
        _mm_storeu_si128(target + 3, _mm_unpackhi_epi16(redGreenHigh, blueHigh));
    }
    return x;
}

int32_t JpegYccToBgrSimd(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int32_t width, bool pairs,
                         uint8_t* out)
{
    int32_t x = 0;
    for (; x + 16 <= width; x += 16)
    {
        const Pixels p = Convert(y, cb, cr, x, pairs);
        StoreTriples(p.blue, p.green, p.red, out + 3 * x);
    }
    return x;
}

int32_t JpegGreyToBgrSimd(const uint8_t* y, int32_t width, uint8_t* out)
{
    int32_t x = 0;
    for (; x + 16 <= width; x += 16)
    {
        const __m128i grey = Load16(y + x);
        StoreTriples(grey, grey, grey, out + 3 * x);
    }
    return x;
}

#else

int32_t JpegYccToRgbxSimd(const uint8_t*, const uint8_t*, const uint8_t*, int32_t, bool, uint8_t*)
{
    return 0;
}

int32_t JpegYccToBgrSimd(const uint8_t*, const uint8_t*, const uint8_t*, int32_t, bool, uint8_t*)
{
    return 0;
}

int32_t JpegGreyToBgrSimd(const uint8_t*, int32_t, uint8_t*)
{
    return 0;
}

#endif
