/*
 * Turns 64 quantised coefficients into 8 by 8 samples by one of two algorithms. Each multiplies
 * the coefficients by the table, runs a one-dimensional pass over the columns and then the rows,
 * and scales the result down to the sample range. The fast algorithm exists as SSE2 and as scalar
 * code, which must stay in step operation for operation to give the same samples. The integer one
 * works in 64 bits and rounds. Their tables are not interchangeable: the fast forms need the
 * pre-scaled one. Nothing is kept between calls.
 */
#include "engine/graphics/JpegIdct.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// For example, k = 2 gives 8, which is row 1, column 0.
const uint8_t JpegZigZagToNatural[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// round(2^14 * s(u) * s(v)), s(0) = 1, s(k) = sqrt(2) * cos(k * pi / 16).
const int32_t JpegAanScales[64] = {
    16384, 22725, 21407, 19266, 16384, 12873, 8867,  4520,  22725, 31521, 29692, 26722, 22725,
    17855, 12299, 6270,  21407, 29692, 27969, 25172, 21407, 16819, 11585, 5906,  19266, 26722,
    25172, 22654, 19266, 15137, 10426, 5315,  16384, 22725, 21407, 19266, 16384, 12873, 8867,
    4520,  12873, 17855, 16819, 15137, 12873, 10114, 6967,  3552,  8867,  12299, 11585, 10426,
    8867,  6967,  4799,  2446,  4520,  6270,  5906,  5315,  4520,  3552,  2446,  1247,
};

namespace
{
// The fast form's constants have 8 fractional bits. Products are taken as
// the high half of a 16 x 16-bit multiply: the operand is shifted left by 2
// and the constant by 6, which gives (x * c) >> 8 exactly while x stays
// within 14 bits.
constexpr int32_t Fix1_082 = 277;
constexpr int32_t Fix1_414 = 362;
constexpr int32_t Fix1_847 = 473;
// 669 * 64 = 42816 is too large for a signed 16-bit lane. Less 256 it becomes 413, and 413 * 64 =
// 26432 fits.
constexpr int32_t Fix2_613 = 669;
constexpr int32_t PreMultiplyBits = 2;
// Comes to 6. The largest constant used whole, 473, becomes 30272 and still stays below 32768.
constexpr int32_t ConstShift = 16 - PreMultiplyBits - 8;
// A table entry of 16 with scale 16384 becomes (16 * 16384 + 2048) >> 12 = 64, four times its
// value. These two bits last through both passes and come off in the final shift.
constexpr int32_t FastPass1Bits = 2; // the pre-scaled table carries them

// ---- scalar form of the fast transform: every step wraps to 16 bits ----

inline int16_t W(int32_t x)
{
    // Keeps the low 16 bits, as a SIMD lane does. Without it at each step, int arithmetic would
    // carry on with values that the SIMD form has wrapped.
    return static_cast<int16_t>(x);
}

inline int16_t MulHi(int16_t x, int32_t constant)
{
    // For x = 100 and the constant 362 this gives 400 * 23168 >> 16 = 141. The shift rounds down,
    // so x = -100 gives -142.
    const int32_t shifted = W(x * (1 << PreMultiplyBits));
    return W((shifted * W(constant * (1 << ConstShift))) >> 16);
}

// One 1-D pass over 8 values a stride apart, in place.
void AanScalar1D(int16_t* v, int32_t step)
{
    // All eight inputs are read before the first store, which is what lets the pass work in place.
    const int16_t in0 = v[0], in1 = v[step], in2 = v[2 * step], in3 = v[3 * step];
    const int16_t in4 = v[4 * step], in5 = v[5 * step], in6 = v[6 * step], in7 = v[7 * step];

    // Even half: t0 to t3 each serve two mirrored outputs. When only in0 is set, all four equal it
    // and the odd half is 0, which the DC shortcut relies on.
    const int16_t tmp10 = W(in0 + in4);
    const int16_t tmp11 = W(in0 - in4);
    const int16_t tmp13 = W(in2 + in6);
    const int16_t tmp12 = W(MulHi(W(in2 - in6), Fix1_414) - tmp13);
    const int16_t t0 = W(tmp10 + tmp13);
    const int16_t t3 = W(tmp10 - tmp13);
    const int16_t t1 = W(tmp11 + tmp12);
    const int16_t t2 = W(tmp11 - tmp12);

    const int16_t z13 = W(in5 + in3);
    const int16_t z10 = W(in5 - in3);
    const int16_t z11 = W(in1 + in7);
    const int16_t z12 = W(in1 - in7);
    const int16_t t7 = W(z11 + z13);
    const int16_t o11 = MulHi(W(z11 - z13), Fix1_414);
    const int16_t z5 = MulHi(W(z10 + z12), Fix1_847);
    const int16_t o10 = W(MulHi(z12, Fix1_082) - z5);
    // z10 * -2.613 taken as z10 * -1.613 - z10 keeps the constant in 16 bits.
    const int16_t o12 = W(W(MulHi(z10, -(Fix2_613 - 256)) - z10) + z5);
    // A chain in fixed order: t6 needs t7, t5 needs t6 and t4 needs t5.
    const int16_t t6 = W(o12 - t7);
    const int16_t t5 = W(o11 - t6);
    const int16_t t4 = W(o10 + t5);

    v[0] = W(t0 + t7);
    v[7 * step] = W(t0 - t7);
    v[step] = W(t1 + t6);
    v[6 * step] = W(t1 - t6);
    v[2 * step] = W(t2 + t5);
    v[5 * step] = W(t2 - t5);
    // The signs are swapped against the other pairs: t4 comes out of the chain negated, so the sum
    // belongs to output 4 and the difference to output 3.
    v[4 * step] = W(t3 + t4);
    v[3 * step] = W(t3 - t4);
}

inline uint8_t SaturateShifted(int16_t x)
{
    // Takes off 5 bits: 2 from the table and 3 for the transform's division by 8. A DC product of
    // 640 gives 20 and so the sample 148.
    int32_t value = x >> (FastPass1Bits + 3);
    value = value < -128 ? -128 : (value > 127 ? 127 : value);
    return static_cast<uint8_t>(value + 128);
}

#if defined(__SSE2__)
// ---- SIMD form: eight columns, then eight rows, at a time ----

inline __m128i MulHiSimd(__m128i x, __m128i constant)
{
    // The constant must arrive already shifted by ConstShift, whereas MulHi shifts it itself.
    return _mm_mulhi_epi16(_mm_slli_epi16(x, PreMultiplyBits), constant);
}

// Eight registers of eight 16-bit lanes, each holding one row of the block or, after Transpose,
// one column.
struct Rows
{
    __m128i r[8];
};

// Does the steps of AanScalar1D on eight lanes at once. Lane n of the eight registers forms one
// input, so registers that hold rows get their columns transformed.
inline void AanSimd1D(Rows& m)
{
    const __m128i f1414 = _mm_set1_epi16(static_cast<int16_t>(Fix1_414 << ConstShift));
    const __m128i f1847 = _mm_set1_epi16(static_cast<int16_t>(Fix1_847 << ConstShift));
    const __m128i f1082 = _mm_set1_epi16(static_cast<int16_t>(Fix1_082 << ConstShift));
    const __m128i mf1613 = _mm_set1_epi16(static_cast<int16_t>(-((Fix2_613 - 256) << ConstShift)));

    const __m128i tmp10 = _mm_add_epi16(m.r[0], m.r[4]);
    const __m128i tmp11 = _mm_sub_epi16(m.r[0], m.r[4]);
    const __m128i tmp13 = _mm_add_epi16(m.r[2], m.r[6]);
    const __m128i tmp12 = _mm_sub_epi16(MulHiSimd(_mm_sub_epi16(m.r[2], m.r[6]), f1414), tmp13);
    const __m128i t0 = _mm_add_epi16(tmp10, tmp13);
    const __m128i t3 = _mm_sub_epi16(tmp10, tmp13);
    const __m128i t1 = _mm_add_epi16(tmp11, tmp12);
    const __m128i t2 = _mm_sub_epi16(tmp11, tmp12);

    const __m128i z13 = _mm_add_epi16(m.r[5], m.r[3]);
    const __m128i z10 = _mm_sub_epi16(m.r[5], m.r[3]);
    const __m128i z11 = _mm_add_epi16(m.r[1], m.r[7]);
    const __m128i z12 = _mm_sub_epi16(m.r[1], m.r[7]);
    const __m128i t7 = _mm_add_epi16(z11, z13);
    const __m128i o11 = MulHiSimd(_mm_sub_epi16(z11, z13), f1414);
    const __m128i z5 = MulHiSimd(_mm_add_epi16(z10, z12), f1847);
    const __m128i o10 = _mm_sub_epi16(MulHiSimd(z12, f1082), z5);
    const __m128i o12 = _mm_add_epi16(_mm_sub_epi16(MulHiSimd(z10, mf1613), z10), z5);
    const __m128i t6 = _mm_sub_epi16(o12, t7);
    const __m128i t5 = _mm_sub_epi16(o11, t6);
    const __m128i t4 = _mm_add_epi16(o10, t5);

    m.r[0] = _mm_add_epi16(t0, t7);
    m.r[7] = _mm_sub_epi16(t0, t7);
    m.r[1] = _mm_add_epi16(t1, t6);
    m.r[6] = _mm_sub_epi16(t1, t6);
    m.r[2] = _mm_add_epi16(t2, t5);
    m.r[5] = _mm_sub_epi16(t2, t5);
    m.r[4] = _mm_add_epi16(t3, t4);
    m.r[3] = _mm_sub_epi16(t3, t4);
}

// Interleaves units of 16, 32 and then 64 bits. b0 starts with the first elements of rows 0 to 3
// and b4 with those of rows 4 to 7, so joining their low halves gives column 0. A second call
// restores the block.
inline void Transpose(Rows& m)
{
    const __m128i a0 = _mm_unpacklo_epi16(m.r[0], m.r[1]);
    const __m128i a1 = _mm_unpackhi_epi16(m.r[0], m.r[1]);
    const __m128i a2 = _mm_unpacklo_epi16(m.r[2], m.r[3]);
    const __m128i a3 = _mm_unpackhi_epi16(m.r[2], m.r[3]);
    const __m128i a4 = _mm_unpacklo_epi16(m.r[4], m.r[5]);
    const __m128i a5 = _mm_unpackhi_epi16(m.r[4], m.r[5]);
    const __m128i a6 = _mm_unpacklo_epi16(m.r[6], m.r[7]);
    const __m128i a7 = _mm_unpackhi_epi16(m.r[6], m.r[7]);
    const __m128i b0 = _mm_unpacklo_epi32(a0, a2);
    const __m128i b1 = _mm_unpackhi_epi32(a0, a2);
    const __m128i b2 = _mm_unpacklo_epi32(a1, a3);
    const __m128i b3 = _mm_unpackhi_epi32(a1, a3);
    const __m128i b4 = _mm_unpacklo_epi32(a4, a6);
    const __m128i b5 = _mm_unpackhi_epi32(a4, a6);
    const __m128i b6 = _mm_unpacklo_epi32(a5, a7);
    const __m128i b7 = _mm_unpackhi_epi32(a5, a7);
    m.r[0] = _mm_unpacklo_epi64(b0, b4);
    m.r[1] = _mm_unpackhi_epi64(b0, b4);
    m.r[2] = _mm_unpacklo_epi64(b1, b5);
    m.r[3] = _mm_unpackhi_epi64(b1, b5);
    m.r[4] = _mm_unpacklo_epi64(b2, b6);
    m.r[5] = _mm_unpackhi_epi64(b2, b6);
    m.r[6] = _mm_unpacklo_epi64(b3, b7);
    m.r[7] = _mm_unpackhi_epi64(b3, b7);
}
#endif
} // namespace

void JpegIdctFastScalar(const int16_t* coefficients, const int16_t* quant, uint8_t* out, int32_t stride)
{
    int16_t work[64];
    int32_t acTerms = 0;
    for (int32_t i = 0; i < 64; ++i)
    {
        work[i] = W(coefficients[i] * quant[i]);
        // The test is on the wrapped products, not the coefficients, and leaves out the DC term at
        // index 0.
        acTerms |= i == 0 ? 0 : work[i];
    }
    if (acTerms == 0)
    {
        // Both passes carry a lone DC term to every sample unchanged.
        const uint8_t sample = SaturateShifted(work[0]);
        for (int32_t row = 0; row < 8; ++row)
            for (int32_t x = 0; x < 8; ++x)
                out[row * stride + x] = sample;
        return;
    }
    // Columns come first in the SIMD form too. The steps round and wrap, so the other order could
    // change samples.
    for (int32_t column = 0; column < 8; ++column)
        AanScalar1D(work + column, 8);
    for (int32_t row = 0; row < 8; ++row)
    {
        AanScalar1D(work + row * 8, 1);
        for (int32_t x = 0; x < 8; ++x)
            out[row * stride + x] = SaturateShifted(work[row * 8 + x]);
    }
}

void JpegIdctFast(const int16_t* coefficients, const int16_t* quant, uint8_t* out, int32_t stride)
{
#if defined(__SSE2__)
    Rows m;
    for (int32_t i = 0; i < 8; ++i)
    {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + i * 8));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(quant + i * 8));
        m.r[i] = _mm_mullo_epi16(c, q);
    }
    // Packing saturates to -128..127, and adding 0x80 with wrap-around then maps that to 0..255.
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
    // Shifting out two bytes drops the DC lane, so that only the 63 AC products are tested.
    __m128i acTerms = _mm_srli_si128(m.r[0], 2);
    for (int32_t i = 1; i < 8; ++i)
        acTerms = _mm_or_si128(acTerms, m.r[i]);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(acTerms, _mm_setzero_si128())) == 0xFFFF)
    {
        // Both passes carry a lone DC term to every sample unchanged.
        const __m128i first = _mm_shufflelo_epi16(m.r[0], 0);
        const __m128i dc = _mm_srai_epi16(_mm_unpacklo_epi64(first, first), FastPass1Bits + 3);
        const __m128i samples = _mm_add_epi8(_mm_packs_epi16(dc, dc), bias);
        for (int32_t i = 0; i < 8; ++i)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i * stride), samples);
        return;
    }
    AanSimd1D(m); // columns: each register is one row of the block
    Transpose(m);
    AanSimd1D(m); // rows
    // Turns the block back, so that each register is again one output row.
    Transpose(m);
    for (int32_t i = 0; i < 8; i += 2)
    {
        const __m128i a = _mm_srai_epi16(m.r[i], FastPass1Bits + 3);
        const __m128i b = _mm_srai_epi16(m.r[i + 1], FastPass1Bits + 3);
        const __m128i bytes = _mm_add_epi8(_mm_packs_epi16(a, b), bias);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i * stride), bytes);
        // The low 8 bytes are row i and the high 8 are row i + 1. Each store writes exactly 8
        // bytes, so samples beside the block stay untouched.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + (i + 1) * stride), _mm_srli_si128(bytes, 8));
    }
#else
    JpegIdctFastScalar(coefficients, quant, out, stride);
#endif
}

namespace
{
// The constants below are their named values times 2^13: 0.541196100 * 8192 = 4433.48 is held as
// 4433.
constexpr int32_t ConstBits = 13;
constexpr int32_t Pass1Bits = 2;
constexpr int64_t Fix0_298631336 = 2446;
constexpr int64_t Fix0_390180644 = 3196;
constexpr int64_t Fix0_541196100 = 4433;
constexpr int64_t Fix0_765366865 = 6270;
constexpr int64_t Fix0_899976223 = 7373;
constexpr int64_t Fix1_175875602 = 9633;
constexpr int64_t Fix1_501321110 = 12299;
constexpr int64_t Fix1_847759065 = 15137;
constexpr int64_t Fix1_961570560 = 16069;
constexpr int64_t Fix2_053119869 = 16819;
constexpr int64_t Fix2_562915447 = 20995;
constexpr int64_t Fix3_072711026 = 25172;

inline int64_t Descale(int64_t x, int32_t n)
{
    // Adding half the divisor rounds to nearest, with halves going up: Descale(5, 1) is 3 and
    // Descale(-5, 1) is -2. n must be at least 1.
    return (x + (int64_t(1) << (n - 1))) >> n;
}

// One 1-D pass: in[i * step] to the 8 results (before descaling).
void LlmPass(const int64_t* in, int32_t step, int64_t* out)
{
    int64_t z2 = in[2 * step];
    int64_t z3 = in[6 * step];
    // One shared product saves a multiplication: tmp2 comes to in2 * 0.541 - in6 * 1.307, and tmp3
    // to in2 * 1.307 + in6 * 0.541.
    int64_t z1 = (z2 + z3) * Fix0_541196100;
    const int64_t tmp2 = z1 + z3 * -Fix1_847759065;
    const int64_t tmp3 = z1 + z2 * Fix0_765366865;
    z2 = in[0];
    z3 = in[4 * step];
    // Inputs 0 and 4 have no constant of their own, but must be on the 2^13 scale of tmp2 and tmp3
    // before they are combined.
    const int64_t tmp0 = (z2 + z3) * (int64_t(1) << ConstBits);
    const int64_t tmp1 = (z2 - z3) * (int64_t(1) << ConstBits);
    const int64_t tmp10 = tmp0 + tmp3;
    const int64_t tmp13 = tmp0 - tmp3;
    const int64_t tmp11 = tmp1 + tmp2;
    const int64_t tmp12 = tmp1 - tmp2;

    // The odd inputs are taken in reverse, o0 being input 7 and o3 input 1. Hence o3 goes to
    // outputs 0 and 7, and o0 to 3 and 4.
    int64_t o0 = in[7 * step];
    int64_t o1 = in[5 * step];
    int64_t o2 = in[3 * step];
    int64_t o3 = in[step];
    z1 = o0 + o3;
    z2 = o1 + o2;
    z3 = o0 + o2;
    int64_t z4 = o1 + o3;
    // The sums and z5 need the unscaled values, so they must be formed before the lines below
    // scale o0 to o3 and z1 to z4 in place.
    const int64_t z5 = (z3 + z4) * Fix1_175875602;
    o0 *= Fix0_298631336;
    o1 *= Fix2_053119869;
    o2 *= Fix3_072711026;
    o3 *= Fix1_501321110;
    z1 *= -Fix0_899976223;
    z2 *= -Fix2_562915447;
    z3 *= -Fix1_961570560;
    z4 *= -Fix0_390180644;
    z3 += z5;
    z4 += z5;
    o0 += z1 + z3;
    o1 += z2 + z4;
    o2 += z2 + z3;
    o3 += z1 + z4;

    out[0] = tmp10 + o3;
    out[7] = tmp10 - o3;
    out[1] = tmp11 + o2;
    out[6] = tmp11 - o2;
    out[2] = tmp12 + o1;
    out[5] = tmp12 - o1;
    out[3] = tmp13 + o0;
    out[4] = tmp13 - o0;
}
} // namespace

void JpegIdctInteger(const int16_t* coefficients, const int32_t* quant, uint8_t* out, int32_t stride)
{
    int64_t work[64];
    for (int32_t column = 0; column < 8; ++column)
    {
        int64_t in[8];
        for (int32_t i = 0; i < 8; ++i)
            in[i] = int64_t(coefficients[i * 8 + column]) * quant[i * 8 + column];
        int64_t result[8];
        LlmPass(in, 1, result);
        // Takes off 11 of the 13 constant bits, leaving values times 4. A lone DC of 10 with a
        // table entry of 16 gives 640 all down column 0.
        for (int32_t i = 0; i < 8; ++i)
            work[i * 8 + column] = Descale(result[i], ConstBits - Pass1Bits);
    }
    for (int32_t row = 0; row < 8; ++row)
    {
        int64_t result[8];
        LlmPass(work + row * 8, 1, result);
        for (int32_t x = 0; x < 8; ++x)
        {
            // Takes off 18 bits: 13 of the constants, 2 left by the first pass and 3 for the
            // division by 8. The 640 becomes 20, and the sample 148.
            int64_t value = Descale(result[x], ConstBits + Pass1Bits + 3) + 128;
            value = value < 0 ? 0 : (value > 255 ? 255 : value);
            out[row * stride + x] = static_cast<uint8_t>(value);
        }
    }
}
