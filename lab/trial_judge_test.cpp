// The judgement of one trial against independent computations: every outcome of small
// multinomials enumerated as count vectors with exact integer statistics, the statistic of
// large trials as an exact integer sum, the merging rule, and the uniformity of the
// probabilities of simulated trials.

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <map>
#include <numeric>

#include "lab/lab_testing.h"
#include "lab/trial_judge.h"
#include "lab/view_cells.h"
#include "stats/second_level.h"

namespace {

using TPrecise = boost::multiprecision::cpp_bin_float_50;

// A model of cells with integer weights w_c out of W = sum w_c, each cell its own class.
TCellModel WeightModel(const std::vector<uint64_t>& weights) {
  const uint64_t W = std::accumulate(weights.begin(), weights.end(), uint64_t{0});
  TCellModel model;
  for (uint32_t c = 0; c < weights.size(); ++c) {
    model.classes.push_back({1, {{weights[c], W}}});
    model.classOf.push_back(c);
  }
  return model;
}

// Every count vector of N samples over the cells, with its multinomial probability and its
// X^2 as an exact rational key: sum o_c^2 * (L / w_c) for L the product of the weights
// (X^2 = W / (N L) * key - N, increasing in the key).
struct TOutcome {
  std::vector<uint32_t> counts;
  long double probability;
  TUInt128 key;
};

std::vector<TOutcome> AllOutcomes(const std::vector<uint64_t>& w, uint32_t N) {
  const uint64_t W = std::accumulate(w.begin(), w.end(), uint64_t{0});
  TUInt128 L = 1;
  for (uint64_t x : w) L *= x;
  std::vector<TOutcome> all;
  std::vector<uint32_t> counts(w.size(), 0);
  const auto walk = [&](auto& self, size_t c, uint32_t left) -> void {
    if (c + 1 == w.size()) {
      counts[c] = left;
      long double logP = std::lgamma(N + 1.0L);
      TUInt128 key = 0;
      for (size_t i = 0; i < w.size(); ++i) {
        logP += counts[i] * std::log(static_cast<long double>(w[i]) / W) - std::lgamma(counts[i] + 1.0L);
        key += TUInt128{counts[i]} * counts[i] * (L / w[i]);
      }
      all.push_back({counts, std::exp(logP), key});
      return;
    }
    for (uint32_t o = 0; o <= left; ++o) {
      counts[c] = o;
      self(self, c + 1, left - o);
    }
  };
  walk(walk, 0, N);
  return all;
}

// The judged p of every outcome equals P(X^2 > x) + U P(X^2 = x) of the enumeration.
void ExpectExactLaw(const TCellModel& model, const std::vector<uint64_t>& w, uint32_t N,
                    TTrialMethod method) {
  const TTrialJudge judge(model, N);
  ASSERT_EQ(judge.Method(), method);
  const std::vector<TOutcome> all = AllOutcomes(w, N);
  std::map<TUInt128, long double> atom;
  for (const TOutcome& o : all) atom[o.key] += o.probability;
  long double total = 0;
  for (const auto& [key, p] : atom) total += p;
  ASSERT_NEAR(static_cast<double>(total), 1.0, 1e-15);
  uint64_t trial = 0;
  for (const TOutcome& o : all) {
    long double above = 0;
    for (auto it = atom.upper_bound(o.key); it != atom.end(); ++it) above += it->second;
    const long double want = above + TrialUniform(trial) * atom[o.key];
    const TTrialOutcome got = judge(o.counts.data(), trial);
    ASSERT_NEAR(static_cast<double>(got.pValue), static_cast<double>(want), 1e-15)
        << "cells " << w.size() << " N " << N << " trial " << trial;
    ++trial;
  }
}

TEST(TrialJudge, ExactLawMatchesEveryOutcomeOfSmallMultinomials) {
  struct TCase {
    std::vector<uint64_t> weights;
    uint32_t N;
  };
  const TCase equal[] = {{{1, 1, 1}, 7}, {{1, 1, 1, 1}, 9}, {{1, 1, 1, 1, 1, 1}, 6}, {{1, 1, 1}, 1}};
  for (const TCase& c : equal) {
    TCellModel model;
    model.classes.push_back({c.weights.size(), {{1, c.weights.size()}}});
    ExpectExactLaw(model, c.weights, c.N, TTrialMethod::Exact);
  }
  // Unequal cells: a die's six faces in four bins (2, 1, 2, 1 faces), and cells each of its
  // own weight.
  const TCase unequal[] = {{{2, 1, 2, 1}, 8}, {{3, 1, 2}, 10}, {{5, 4, 4, 2, 1}, 6}};
  for (const TCase& c : unequal) ExpectExactLaw(WeightModel(c.weights), c.weights, c.N, TTrialMethod::Exact);
  TCellModel die = ViewCellModel(TLabView::Bins, 4, {1, 5});
  ExpectExactLaw(die, {2, 1, 2, 1}, 8, TTrialMethod::Exact);
}

TEST(TrialJudge, NearlyEqualCellsTakeTheLawOfEqualCells) {
  // 10 bins of 2^32 values hold 429496729 or 429496730 of them: the law of 10 equal cells,
  // judged on the statistic of equal expectations; the reported statistic keeps the exact ones.
  const TCellModel bins = ViewCellModel(TLabView::Bins, 10, {0, 0xFFFFFFFFu});
  ASSERT_FALSE(bins.Equal());
  TCellModel equal;
  equal.classes.push_back({10, {{1, 10}}});
  const TTrialJudge nearly(bins, 50), exact(equal, 50);
  EXPECT_EQ(nearly.Method(), TTrialMethod::Exact);
  const uint32_t counts[] = {9, 3, 5, 5, 4, 6, 2, 7, 5, 4};
  EXPECT_EQ(nearly(counts, 5).pValue, exact(counts, 5).pValue);
  EXPECT_NE(nearly(counts, 5).chiSquare, exact(counts, 5).chiSquare);
  EXPECT_NEAR(static_cast<double>(nearly(counts, 5).chiSquare), 7.2, 1e-8);
  // 8-bit words in 10 bins are far from equal: their own law.
  const TTrialJudge bytes(ViewCellModel(TLabView::Bins, 10, {0, 255}), 50);
  EXPECT_NE(bytes(counts, 5).pValue, exact(counts, 5).pValue);
}

TEST(TrialJudge, TwoCellsFollowTheBinomialLawAtAnySize) {
  for (uint32_t N : {1u, 2u, 11u, 40u}) {
    ExpectExactLaw(WeightModel({1, 1}), {1, 1}, N, TTrialMethod::Binomial);
    ExpectExactLaw(WeightModel({3, 2}), {3, 2}, N, TTrialMethod::Binomial);
  }
  // A tie of two bins (chi-square 0) is the most likely outcome at N = 10^6 and gets a p
  // below 1; the p of an outcome is the probability of the outcomes farther from the mean.
  const TTrialJudge judge(ViewCellModel(TLabView::Bins, 2, {0, 0xFFFFFFFFu}), 1000000);
  const uint32_t tie[] = {500000, 500000};
  const TTrialOutcome at = judge(tie, 7);
  EXPECT_EQ(at.chiSquare, 0);
  const long double atom = std::exp(std::lgamma(1e6L + 1) - 2 * std::lgamma(5e5L + 1) - 1e6L * std::log(2.0L));
  EXPECT_NEAR(static_cast<double>(at.pValue), static_cast<double>(1 - atom + TrialUniform(7) * atom), 1e-15);
  const uint32_t off[] = {501000, 499000};  // 2 sigma: P(|Z| > 2) = 0.0455, and the atoms
  const long double p = judge(off, 3).pValue;
  EXPECT_GT(p, 0.044L);
  EXPECT_LT(p, 0.047L);
}

TEST(TrialJudge, TiesAreSplitByEachSourcesOwnSequence) {
  // One sequence for every run would jitter the ties of every run alike, so the runs' second
  // levels would share its chance deviations: each source and seed gets its own.
  const TTrialJudge judge(WeightModel({1, 1}), 20);
  const uint32_t tie[] = {10, 10};
  const uint64_t a = RandomisationKey("mt19937@1"), b = RandomisationKey("mt19937@2");
  EXPECT_NE(a, b);
  EXPECT_EQ(RandomisationKey("mt19937@1"), a);
  EXPECT_NE(judge(tie, a + 5).pValue, judge(tie, b + 5).pValue);
  EXPECT_NE(judge(tie, a + 5).pValue, judge(tie, a + 6).pValue);
  EXPECT_EQ(judge(tie, a + 5).pValue, judge(tie, a + 5).pValue);
}

TEST(TrialJudge, StatisticIsExactAtAnyNumberOfCells) {
  // Counts of 2^22 + 3 equal cells, and of 1000 cells of three weights, against the sum of
  // (k o - N)^2 / (k N) as an exact integer, and sum (o - E)^2 / E with 50 digits.
  uint64_t state = 11;
  const uint64_t k = (uint64_t{1} << 22) + 3;
  std::vector<uint32_t> counts(k);
  uint64_t N = 0;
  for (uint32_t& o : counts) N += (o = static_cast<uint32_t>(100 + SplitMix64(state) % 40));
  TCellModel equal;
  equal.classes.push_back({k, {{1, k}}});
  TUInt128 squares = 0;
  for (uint32_t o : counts) {
    const TInt128 d = static_cast<TInt128>(k) * o - static_cast<TInt128>(N);
    squares += static_cast<TUInt128>(d * d);
  }
  const long double want = static_cast<long double>(squares) / (static_cast<long double>(k) * N);
  const TTrialJudge big(equal, N);
  EXPECT_LT(std::fabs(big(counts.data(), 0).chiSquare / want - 1), 1e-18L);

  std::vector<uint64_t> weights(1000);
  for (size_t c = 0; c < weights.size(); ++c) weights[c] = 1 + c % 3;
  std::vector<uint32_t> few(weights.size());
  uint64_t n = 0;
  for (uint32_t& o : few) n += (o = static_cast<uint32_t>(SplitMix64(state) % 1000));
  TPrecise sum = 0;
  const uint64_t W = std::accumulate(weights.begin(), weights.end(), uint64_t{0});
  for (size_t c = 0; c < weights.size(); ++c) {
    const TPrecise E = TPrecise(n) * weights[c] / W;
    sum += (few[c] - E) * (few[c] - E) / E;
  }
  const TTrialJudge mixed(WeightModel(weights), n);
  EXPECT_EQ(mixed.Method(), TTrialMethod::ChiSquare);
  EXPECT_LT(std::fabs(mixed(few.data(), 0).chiSquare / sum.convert_to<long double>() - 1), 1e-18L);
}

TEST(TrialJudge, CellsExpectingFewSamplesAreMergedInOrder) {
  // 1000 equal cells and 3000 samples: 3 expected per cell, too many outcomes to enumerate.
  // Pairs of cells expect 6: 500 groups, 499 degrees of freedom.
  TCellModel model;
  model.classes.push_back({1000, {{1, 1000}}});
  const TTrialJudge judge(model, 3000);
  EXPECT_EQ(judge.Method(), TTrialMethod::ChiSquare);
  EXPECT_EQ(judge.JudgedCells(), 500u);
  std::vector<uint32_t> counts(1000, 3);
  counts[0] = 5, counts[1] = 4, counts[2] = 1, counts[3] = 2;  // groups 9, 3 and 498 of 6
  const TTrialOutcome got = judge(counts.data(), 0);
  EXPECT_NEAR(static_cast<double>(got.chiSquare), (9.0 + 9.0) / 6, 1e-15);
  // A last group short of 5 joins the one before: 1001 cells give 499 pairs and a triple.
  TCellModel odd;
  odd.classes.push_back({1001, {{1, 1001}}});
  EXPECT_EQ(TTrialJudge(odd, 3000).JudgedCells(), 500u);
  // 20 cells of weights 1 ... 20 and 8 samples: 2.2 million outcomes, and no two groups
  // expecting 5 each.
  std::vector<uint64_t> weights(20);
  std::iota(weights.begin(), weights.end(), 1);
  TCellModel few = WeightModel(weights);
  EXPECT_THROW(TTrialJudge(few, 8), std::invalid_argument);
}

TEST(TrialJudge, RefusesModelsThatAreNotProbabilities) {
  TCellModel model;
  model.classes.push_back({3, {{1, 4}}});  // 3/4 in all
  EXPECT_THROW(TTrialJudge(model, 10), std::invalid_argument);
  model.classes[0].shares[0].part = 0;
  EXPECT_THROW(TTrialJudge(model, 10), std::invalid_argument);
  TCellModel wrong = WeightModel({1, 2, 3});
  wrong.classOf[2] = 1;  // class 2 lost its cell
  EXPECT_THROW(TTrialJudge(wrong, 10), std::invalid_argument);
}

TEST(TrialJudge, ProbabilitiesOfSimulatedTrialsAreUniform) {
  // Trials that once failed a good source: 10 bins of 50 samples (KS p 1.7e-11 over 10^4
  // trials), 3 bins of 170 (2.6e-22), 2 bins (ties, 1.8 % of trials at 2,000, gave p = 1 and A^2 infinite), and
  // a die in 4 unequal bins.
  struct TCase {
    TCellModel model;
    std::vector<uint64_t> weights;
    uint32_t N;
  };
  const auto equal = [](uint64_t k) {
    TCellModel m;
    m.classes.push_back({k, {{1, k}}});
    return m;
  };
  const TCase cases[] = {{equal(10), std::vector<uint64_t>(10, 1), 50},
                         {equal(3), {1, 1, 1}, 170},
                         {equal(2), {1, 1}, 2000},
                         {WeightModel({2, 1, 2, 1}), {2, 1, 2, 1}, 12}};
  for (const TCase& c : cases) {
    const TTrialJudge judge(c.model, c.N);
    const uint64_t W = std::accumulate(c.weights.begin(), c.weights.end(), uint64_t{0});
    uint64_t state = 2026;
    std::vector<Extended> p;
    std::vector<uint32_t> counts(c.weights.size());
    for (uint64_t t = 0; t < 20000; ++t) {
      std::fill(counts.begin(), counts.end(), 0u);
      for (uint32_t i = 0; i < c.N; ++i) {
        uint64_t u = SplitMix64(state) % W, cell = 0;
        while (u >= c.weights[cell]) u -= c.weights[cell++];
        ++counts[cell];
      }
      p.push_back(judge(counts.data(), t).pValue);
      ASSERT_GT(p.back(), 0);
      ASSERT_LT(p.back(), 1);
    }
    EXPECT_GT(KolmogorovSmirnov(p).pValue, 0.001L) << "cells " << c.weights.size() << " N " << c.N;
    EXPECT_GT(AndersonDarling(p).pValue, 0.001L) << "cells " << c.weights.size() << " N " << c.N;
  }
}

}  // namespace
