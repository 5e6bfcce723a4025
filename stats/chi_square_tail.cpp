#include "stats/chi_square_tail.h"

#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/gamma.hpp>

namespace {

// Results beyond the range of Extended are returned as 0 or infinity instead of thrown: a
// tail below the smallest Extended is 0, and the intermediate overflows some regimes meet
// (tgamma of a large half-df) do not end a run.
using TNoThrow = boost::math::policies::policy<
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

}  // namespace

Extended ChiSquareTail(uint64_t df, Extended chiSquare) {
  if (!(chiSquare > 0)) return 1;
  const Extended q = boost::math::gamma_q(static_cast<Extended>(df) / 2, chiSquare / 2, TNoThrow());
  return q > 0 ? (q < 1 ? q : Extended{1}) : Extended{0};
}
