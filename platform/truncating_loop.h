#pragma once
// Marks a hot loop that truncates extended values to integers. It is compiled twice and the
// loader picks the version the CPU can run: with SSE3 the x87 truncating store (fisttp)
// converts toward zero directly; on the plain amd64 baseline each conversion switches the x87
// rounding mode and back, which costs about a quarter of the digit test's time. Both versions
// give the same integers.
#define RNGCHISQ_TRUNCATING_LOOP __attribute__((target_clones("sse3", "default")))
