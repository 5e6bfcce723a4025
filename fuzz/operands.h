#pragma once
// Operands of the fuzz targets, drawn from the fuzzer's bytes: the digit base, signed 64-bit
// values biased toward the edges that matter, and big integers of a few shapes that reach
// hundreds of groups from a few bytes.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

#include "bigint/test_support.h"

// Sets the digit base from one byte: 10, 100, ... 1000000 for six of its values, the default
// 100000 for the others.
void UseDrawnBase(FuzzedDataProvider& in);

// A signed 64-bit value: small, near a power of DigitBase or of two, or any 64-bit value.
int64_t DrawInt64(FuzzedDataProvider& in);

// A big integer from up to maxBytes bytes, in one of four shapes over k groups at DigitBase
// (k drawn up to maxGroups): the bytes as they are; B^k - 1 minus them (top groups B-1);
// the bytes twice with k zero groups between them; B^k plus the bytes below B^k (top group
// 1). Negative when its sign bit says so and signed is true.
TMpz DrawOperand(FuzzedDataProvider& in, size_t maxBytes, uint32_t maxGroups, bool isSigned);
