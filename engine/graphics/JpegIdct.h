#pragma once

#include <cstdint>

// The decoder's inverse transforms and the tables they share.

// Natural (row-major) index of the k-th coefficient in zig-zag order.
extern const uint8_t JpegZigZagToNatural[64];

// Scale factors of the Arai-Agui-Nakajima transform, times 2^14, natural order.
extern const int32_t JpegAanScales[64];

// Each transform takes 64 quantised coefficients in natural order and the
// component's quantisation table, and writes 8 rows of 8 samples (level
// shifted by 128 and clamped to 0..255) at out, stride bytes apart.

// Arai-Agui-Nakajima on 16-bit lanes with a table pre-scaled by
// JpegAanScales (entry * scale + 2048) >> 12; SIMD where the machine has it.
void JpegIdctFast(const int16_t* coefficients, const int16_t* quant, uint8_t* out, int32_t stride);

// The same numbers without SIMD (16-bit wrapping steps, as the SIMD form).
void JpegIdctFastScalar(const int16_t* coefficients, const int16_t* quant, uint8_t* out, int32_t stride);

// Loeffler-Ligtenberg-Moschytz with 13-bit constants, two extra bits after
// the first pass and rounding at each pass, on the plain table.
void JpegIdctInteger(const int16_t* coefficients, const int32_t* quant, uint8_t* out, int32_t stride);
