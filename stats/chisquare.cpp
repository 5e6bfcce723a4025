/*
 * Both routines store df, clear chsq, let AddTerm add to it bin by bin, and finish with GAMMQ on
 * the halved values. They write straight to the caller's variables, so an error during the sum
 * leaves prob untouched.
 */
#include "stats/chisquare.h"

#include <string>

#include "platform/fp_errors.h"
#include "platform/messages.h"
#include "stats/gamma.h"

namespace {

// nbins - 1 - knstrn in wrapping 32-bit arithmetic.
Extended DegreesOfFreedom(int32_t nbins, int32_t knstrn) {
  // Unsigned arithmetic wraps where signed overflow would be undefined; the cast back restores the
  // sign, so 0 bins and no constraints give -1.
  const uint32_t wrapped = static_cast<uint32_t>(nbins) - 1u - static_cast<uint32_t>(knstrn);
  return static_cast<Extended>(static_cast<int32_t>(wrapped));
}

// Adds one bin's term to chsq, warning first when the expected count is not above 0.
void AddTerm(Extended observed, Extended expected, const std::string& warning, Extended& chsq) {
  // Written as a negation so that a NaN warns too.
  if (!(expected > 0)) ShowMessage(warning);
  const Extended difference = CheckedSubtract(observed, expected);
  // With an expected count of 0, an observed 3 gives 9 / 0 and an observed 0 gives 0 / 0, which
  // raise different errors.
  chsq = CheckedAdd(chsq, CheckedDivide(CheckedMultiply(difference, difference), expected));
}

}  // namespace

void CHSONE(TExt10Array bins, TExt10Array ebins, int32_t nbins, int32_t knstrn, Extended& df,
            Extended& chsq, Extended& prob) {
  static const std::string kWarning = "pause in CHSONE - bad expected number";
  df = DegreesOfFreedom(nbins, knstrn);
  chsq = 0;
  for (int32_t j = 1; j <= nbins; ++j) {
    // Tested inside the loop, so ten terms are already in chsq when bin 11 throws.
    if (j > 10) throw ERangeError();
    AddTerm(bins[j], ebins[j], kWarning, chsq);
  }
  prob = GAMMQ(0.5L * df, 0.5L * chsq);
}

void ChsOneArr(const bExtArray& bins, const bExtArray& ebins, int32_t nbins, int32_t knstrn,
               Extended& df, Extended& chsq, Extended& prob) {
  static const std::string kWarning = "Pause in CHSONE - bad expected number";
  df = DegreesOfFreedom(nbins, knstrn);
  chsq = 0;
  for (size_t j = 0; j < bins.size(); ++j) {
    if (j >= ebins.size()) throw ERangeError();
    AddTerm(bins[j], ebins[j], kWarning, chsq);
  }
  prob = GAMMQ(0.5L * df, 0.5L * chsq);
}
