// The program-wide prime table, built before main() after the big-integer unit and destroyed
// in the reverse order.

#include "platform/unit_order.h"
#include "primes/primes.h"

TPrimes Primes __attribute__((init_priority(RNGCHISQ_INIT_PRIMES)));
