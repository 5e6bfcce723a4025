#pragma once
// Start-up order of the units that build global state before main(): the big-integer unit
// first, then the prime table; C++ destroys them in the reverse order. Use as
// `static TUnit unit __attribute__((init_priority(RNGCHISQ_INIT_BIGINT)));`.

#define RNGCHISQ_INIT_BIGINT 1000
#define RNGCHISQ_INIT_PRIMES 1100
