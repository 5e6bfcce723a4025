/*
 * Defines the global chi-square results, zero until a run writes them.
 */
#include "procedures/shared_results.h"

Extended ResultDF = 0;
Extended ResultChiSq = 0;
Extended ResultProb = 0;
Extended ResultChiSq64 = 0;
Extended ResultProb64 = 0;
