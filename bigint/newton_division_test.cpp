// Tests of the division by Newton's reciprocal: DivideRem against GMP on both sides of the
// lengths from which it is used, for dividends at the edges of the final correction.

#include <random>
#include <string>

#include "bigint/internal.h"
#include "bigint/test_fixture.h"

namespace {

class TNewtonDivision : public TBigIntBaseTest {};

// The smallest quotient and divisor length (equal) that takes the reciprocal at the base.
int32_t ThresholdGroups(int64_t B) {
  int32_t g = 2;
  const auto applies = [B](int32_t n) {
    return bigint::NewtonDivisionApplies(static_cast<size_t>(2 * n - 1), static_cast<size_t>(n), B);
  };
  while (!applies(g)) ++g;
  return g;
}

// Quotients of q y + d for d = 0, y - 1 and a random remainder: the estimate from the
// reciprocal is corrected both ways, and the quotient's last unit decides.
TEST_P(TNewtonDivision, QuotientsAcrossTheThresholdAgreeWithGmp) {
  SCOPED_TRACE(SeedText());
  TOperands operands(static_cast<uint64_t>(GetParam()) + 77);
  const int32_t g = ThresholdGroups(GetParam());
  EXPECT_FALSE(bigint::NewtonDivisionApplies(static_cast<size_t>(2 * g - 3),
                                             static_cast<size_t>(g - 1), GetParam()));
  int round = 0;
  for (const auto& [ySize, qSize] : {std::pair{g - 1, g - 1}, std::pair{g, g},
                                     std::pair{g, 3 * g}, std::pair{3 * g, g},
                                     std::pair{g + 7, g + 1}}) {
    for (int edge = 0; edge < 3; ++edge, ++round) {
      SCOPED_TRACE(testing::Message() << ySize << " by " << qSize << " groups, edge " << edge);
      const TInteger y = operands.Next(ySize, false);
      TInteger x = operands.Next(qSize, false) * y;
      if (edge == 1) {
        TInteger yMinus1 = y;
        yMinus1.Subtract(1);
        x.Add(yMinus1);
      } else if (edge == 2) {
        x.Add(operands.Next(ySize, false) % y);
      }
      const bool negative = round % 4 == 3;
      if (negative) x.ChangeSign();
      const TMpz mx = ToMpz(x), my = ToMpz(y);
      TMpz q, r;
      mpz_tdiv_qr(q.get(), r.get(), mx.get(), my.get());
      TInteger quotient = x;
      TInteger remainder;
      quotient.DivideRem(y, remainder);
      ExpectValue(quotient, q);
      ExpectValue(remainder, r);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bases, TNewtonDivision, ::testing::ValuesIn(kTestBases));

}  // namespace
