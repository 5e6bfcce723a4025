// Every test's cell probabilities against independent computations: the test's own counting
// run over every sequence of a small range (exact enumeration), published tables, and closed
// forms computed another way.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "lab/tests/complexity_law.h"
#include "lab/tests/rank_law.h"
#include "lab/tests/test_support.h"
#include "lab/tests/tests_testing.h"

namespace {

// |a - b| <= tolerance, in Extended precision.
::testing::AssertionResult Near(long double a, long double b, long double tolerance) {
  if (std::fabs(a - b) <= tolerance) return ::testing::AssertionSuccess();
  char text[160];
  std::snprintf(text, sizeof text, "%.20Lg and %.20Lg differ by %.3Lg > %.3Lg", a, b,
                std::fabs(a - b), tolerance);
  return ::testing::AssertionFailure() << text;
}

// P(cell) over every sequence of m values of 0 ... R - 1, each counted by the test as one
// sample; a sequence too short to end its sample is counted in tailCell (gap, coupons: m is
// long enough that such a sample belongs there).
std::vector<long double> Enumerated(const TLabTest& test, uint64_t R, int m, size_t tailCell) {
  const size_t cells = test.Probabilities().size();
  std::vector<long double> p(cells, 0);
  std::vector<uint64_t> values(static_cast<size_t>(m), 0);
  const long double weight = std::pow(static_cast<long double>(R), -m);
  std::vector<uint32_t> counts(cells);
  while (true) {
    std::fill(counts.begin(), counts.end(), 0u);
    TListSource source({0, R - 1}, values);
    const TTrialRead read = test.CountTrial(source, 1, counts.data(), {});
    if (!read.complete) {
      p[tailCell] += weight;
    } else {
      for (size_t c = 0; c < cells; ++c) p[c] += counts[c] * weight;
    }
    int i = 0;
    while (i < m && ++values[static_cast<size_t>(i)] == R) values[static_cast<size_t>(i++)] = 0;
    if (i == m) break;
  }
  return p;
}

struct TEnumerationCase {
  std::string test;
  std::map<std::string, Extended> options;
  uint64_t R;
  int m;  // values enumerated
};

class EnumerationTest : public ::testing::TestWithParam<TEnumerationCase> {};

TEST_P(EnumerationTest, ProbabilitiesAreThoseOfEverySequence) {
  const TEnumerationCase& c = GetParam();
  const auto test = MakeTest(c.test, c.options, {0, c.R - 1});
  const std::vector<Extended>& p = test->Probabilities();
  const std::vector<long double> exact = Enumerated(*test, c.R, c.m, p.size() - 1);
  Extended sum = 0;
  for (size_t cell = 0; cell < p.size(); ++cell) {
    EXPECT_TRUE(Near(p[cell], exact[cell], 1e-15L)) << c.test << " cell " << cell;
    sum += p[cell];
  }
  EXPECT_TRUE(Near(sum, 1, 1e-15L));
}

std::string CaseName(const ::testing::TestParamInfo<TEnumerationCase>& info) {
  std::string name = info.param.test + "_" + std::to_string(info.param.R);
  for (char& c : name) c = c == '-' ? '_' : c;
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(
    SmallRanges, EnumerationTest,
    ::testing::Values(
        TEnumerationCase{"poker", {{"hand", 3}, {"bins", 2}}, 4, 3},
        TEnumerationCase{"poker", {{"hand", 4}, {"bins", 4}}, 8, 4},
        TEnumerationCase{"max", {{"group", 3}, {"bins", 4}}, 6, 3},  // unequal bins
        TEnumerationCase{"permutations", {{"length", 3}}, 5, 3},     // ties
        TEnumerationCase{"collisions", {{"values", 4}, {"cells", 4}}, 8, 4},
        TEnumerationCase{"rank", {{"size", 4}}, 16, 4},
        TEnumerationCase{"rank", {{"size", 4}}, 2, 16},  // a row from several values
        TEnumerationCase{"weight", {}, 16, 1},
        TEnumerationCase{"weight", {}, 15, 1},  // 2^k - 1 values
        TEnumerationCase{"weight", {}, 4093, 1},
        TEnumerationCase{"weight", {}, 5, 1},  // weight 3 unreached: its class joins weight 2
        TEnumerationCase{"weight-pairs", {}, 6, 2},
        TEnumerationCase{"weight-pairs", {}, 8, 2},
        TEnumerationCase{"complexity", {{"length", 16}}, 2, 16},
        TEnumerationCase{"complexity", {{"length", 17}}, 8, 6},  // bits of 3-bit values
        TEnumerationCase{"gap", {{"from", 0}, {"to", 0.25L}, {"classes", 5}}, 4, 6},
        TEnumerationCase{"gap", {{"from", 0.3L}, {"to", 0.7L}, {"classes", 4}}, 5, 5},
        TEnumerationCase{"coupons", {{"bins", 3}, {"classes", 7}}, 3, 8},
        TEnumerationCase{"coupons", {{"bins", 2}, {"classes", 5}}, 4, 6}),
    CaseName);

// Stirling numbers of the second kind by their recurrence.
long double Stirling2(int n, int k) {
  std::vector<std::vector<long double>> S(static_cast<size_t>(n) + 1,
                                          std::vector<long double>(static_cast<size_t>(k) + 1, 0));
  S[0][0] = 1;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= k; ++j)
      S[static_cast<size_t>(i)][static_cast<size_t>(j)] =
          j * S[static_cast<size_t>(i - 1)][static_cast<size_t>(j)] +
          S[static_cast<size_t>(i - 1)][static_cast<size_t>(j - 1)];
  return S[static_cast<size_t>(n)][static_cast<size_t>(k)];
}

TEST(TestLaws, PokerIsKnuthsStirlingFormula) {
  const int k = 5, d = 16;
  const auto test = MakeTest("poker", {{"hand", k}, {"bins", d}}, {0, 0xFFFFFFFFu});
  for (int r = 1; r <= k; ++r) {
    long double falling = 1;
    for (int i = 0; i < r; ++i) falling *= d - i;
    EXPECT_TRUE(Near(test->Probabilities()[static_cast<size_t>(r - 1)],
                     falling * Stirling2(k, r) / std::pow(16.0L, k), 1e-17L));
  }
}

TEST(TestLaws, CouponsIsKnuthsStirlingFormula) {
  const int d = 8, t = 40;
  const auto test = MakeTest("coupons", {{"bins", d}, {"classes", t}}, {0, 0xFFFFFFFFu});
  long double factorial = 1, sum = 0;
  for (int i = 2; i <= d; ++i) factorial *= i;
  for (int r = d; r < t; ++r) {
    const long double p = factorial / std::pow(8.0L, r) * Stirling2(r - 1, d - 1);
    EXPECT_TRUE(Near(test->Probabilities()[static_cast<size_t>(r - d)], p, 1e-17L)) << r;
    sum += p;
  }
  EXPECT_TRUE(Near(test->Probabilities().back(), 1 - sum, 1e-16L));
}

TEST(TestLaws, CollisionsHaveKnuthsMean) {
  // Knuth's example, 2^14 values in 2^20 cells: the mean is n - d + d (1 - 1/d)^n = 127.33.
  const long double n = 16384, d = 1 << 20;
  const std::vector<Extended> law = CollisionLaw(16384, 1 << 20, 16384);
  long double mean = 0, sum = 0;
  for (size_t c = 0; c < law.size(); ++c) {
    mean += c * law[c];
    sum += law[c];
  }
  EXPECT_TRUE(Near(sum, 1, 1e-14L));
  EXPECT_TRUE(Near(mean, n - d + d * std::pow(1 - 1 / d, n), 1e-9L));
  // And his table of P(collisions <= c), to three decimals.
  const std::pair<size_t, long double> table[] = {{101, 0.009L}, {108, 0.043L}, {119, 0.244L},
                                                  {126, 0.476L}, {134, 0.742L}, {145, 0.946L},
                                                  {153, 0.989L}};
  for (const auto& [c, p] : table) {
    long double upTo = 0;
    for (size_t i = 0; i <= c; ++i) upTo += law[i];
    EXPECT_TRUE(Near(upTo, p, 0.0005L)) << c;
  }
}

TEST(TestLaws, RankMatchesPublishedTables) {
  // Large matrices: the limit law (Marsaglia and Tsay), ranks L, L - 1, L - 2, L - 3 and below;
  // 32 x 32 within 1e-10 of it and, to four decimals, NIST SP 800-22's 0.2888, 0.5776, 0.1336
  // (its last class L - 2 and below).
  const long double limit[] = {0.2887880950866, 0.5775761901732, 0.1283502644829,
                               0.0052854502573};
  const std::vector<Extended> large = RankClasses(4096), square = RankClasses(32);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(Near(large[i], limit[i], 1e-12L)) << i;
    EXPECT_TRUE(Near(square[i], limit[i], 1e-10L)) << i;
  }
  EXPECT_TRUE(Near(square[0], 0.2888L, 0.00005L));
  EXPECT_TRUE(Near(square[1], 0.5776L, 0.00005L));
  EXPECT_TRUE(Near(square[2] + square[3], 0.1336L, 0.00005L));
  // 6 x 8 (DIEHARD's bytes test): ranks 6, 5 and 4 or less.
  EXPECT_TRUE(Near(RankProbability(6, 8, 6), 0.773118L, 1e-6L));
  EXPECT_TRUE(Near(RankProbability(6, 8, 5), 0.217439L, 1e-6L));
  EXPECT_TRUE(
      Near(1 - RankProbability(6, 8, 6) - RankProbability(6, 8, 5), 0.009443L, 1e-6L));
  EXPECT_TRUE(Near(large[0] + large[1] + large[2] + large[3], 1, 1e-15L));
}

TEST(TestLaws, ComplexityClassesAreNists) {
  // NIST SP 800-22, 2.10: the classes' probabilities for M = 500.
  const std::vector<Extended> classes = ComplexityClasses(500);
  const long double nist[] = {0.010417, 0.03125, 0.125, 0.5, 0.25, 0.0625, 0.020833};
  for (size_t i = 0; i < 7; ++i) EXPECT_TRUE(Near(classes[i], nist[i], 1e-6L)) << i;
}

// The linear complexity by search: the shortest L with feedback c_1..c_L that makes the bits.
uint32_t ComplexityBySearch(const std::vector<uint8_t>& s) {
  const auto M = static_cast<uint32_t>(s.size());
  for (uint32_t L = 0; L < M; ++L)
    for (uint32_t c = 0; c < (1u << L); ++c) {
      bool makes = true;
      for (uint32_t n = L; n < M && makes; ++n) {
        uint32_t bit = 0;
        for (uint32_t i = 1; i <= L; ++i) bit ^= ((c >> (i - 1)) & 1) & s[n - i];
        makes = bit == s[n];
      }
      if (makes) return L;
    }
  return M;
}

TEST(TestLaws, BerlekampMasseyFindsTheShortestRegisterAndTheLawCountsThem) {
  const uint32_t M = 10;
  std::vector<uint32_t> sequences(M + 1, 0);
  for (uint32_t x = 0; x < (1u << M); ++x) {
    std::vector<uint8_t> s(M);
    for (uint32_t j = 0; j < M; ++j) s[j] = (x >> j) & 1;
    const uint32_t L = LinearComplexity(s);
    ASSERT_EQ(L, ComplexityBySearch(s)) << x;
    ++sequences[L];
  }
  for (uint32_t l = 0; l <= M; ++l)
    EXPECT_EQ(ComplexityProbability(M, l), sequences[l] / 1024.0L) << l;
  // Long sequences: a register of degree 31 is found as such.
  std::vector<uint8_t> s(2000);
  uint32_t state = 1;
  for (uint8_t& bit : s) {  // x^31 + x^3 + 1
    bit = state & 1;
    state = (state >> 1) | ((((state >> 0) ^ (state >> 3)) & 1) << 30);
  }
  EXPECT_EQ(LinearComplexity(s), 31u);
}

TEST(TestLaws, RankOfLargeMatrices) {
  // The identity and a matrix with a repeated row, 4096 x 4096; and a 130 x 130 by hand.
  const uint32_t L = 4096;
  std::vector<uint64_t> m(size_t{L} * L / 64, 0);
  for (uint32_t r = 0; r < L; ++r) m[r * (L / 64) + r / 64] = uint64_t{1} << (63 - r % 64);
  std::vector<uint64_t> identity = m;
  EXPECT_EQ(RankGF2(identity.data(), L, L), L);
  for (uint32_t w = 0; w < L / 64; ++w) m[(L - 1) * (L / 64) + w] = m[5 * (L / 64) + w] ^ m[9 * (L / 64) + w];
  EXPECT_EQ(RankGF2(m.data(), L, L), L - 1);
  // Rows of 130 bits in three words: row r = r + 1 in its low bits, ranks as the numbers do.
  std::vector<uint64_t> small(130 * 3, 0);
  for (uint32_t r = 0; r < 130; ++r) small[r * 3 + 2] = static_cast<uint64_t>(r % 4 + 1) << 62;
  EXPECT_EQ(RankGF2(small.data(), 130, 130), 2u);
}

}  // namespace
