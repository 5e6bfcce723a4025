#pragma once
// One trial's counts judged against exact cell probabilities: the chi-square statistic and a
// probability that is uniform on (0, 1) when the source follows the probabilities, so that
// the second level can judge the run's probabilities whatever the cells and samples.
//
// Probabilities. The cells fall into classes whose cells share one probability, given exactly
// as a product of shares part / whole of integers, each to a power: a bin holding w of a
// source's R values is {w, R}; a pair of such bins {w1, R}, {w2, R}; a gap of k values
// outside an interval of a values {a, R}, {R - a, R, k}. The products are evaluated once in
// binary128 arithmetic (113-bit significand, relative error below 1e-32), and must sum to 1.
//
// Statistic. X^2 = sum over the cells of (O - E)^2 / E with E = N p, computed from the
// integer counts as the sum over the classes j of (m_j S_j - n_j^2 + (n_j - N P_j)^2) / (N P_j)
// (m_j cells, n_j the sum and S_j the sum of squares of their counts, P_j = m_j p_j): exact
// integer sums, then a few binary128 operations on positive terms, so X^2 is exact to about
// 1e-30 relative at any number of cells.
//
// Probability of a trial, chosen once per model and N (Method()):
//   Exact     the law of X^2 over every outcome of the multinomial, enumerated as partitions
//             of the counts within each class, while there are at most kExactOutcomes of them
//   Binomial  two cells, any N: the binomial law of the first cell's count
//   both with p = P(X^2 > x) + U P(X^2 = x), exactly uniform for a uniform U. Cells whose
//   probabilities are so nearly equal that N times their total variation distance from equal
//   cells is at most 1e-6 (B bins of a 32-bit range) take the exact law of equal cells, with x
//   the statistic of equal expectations: the probabilities are then uniform to within 1e-6
//   at any point, which no feasible number of trials can tell;
//   ChiSquare otherwise: the chi-square law's tail at x with one degree of freedom less than
//             the cells. Cells expecting fewer than kMinExpected samples are first merged: the
//             cells in index order are joined into consecutive groups, each closed as soon as
//             it expects kMinExpected samples (a short last group joins the one before), and
//             X^2 and the degrees of freedom are those of the groups.
// U for trial t (counted from 0 over the whole run) of a source is ((SplitMix64(K + t) >> 11)
// + 1/2) / 2^53, K = SplitMix64 of the FNV-1a hash of the source's name (NAME@SEED, or the
// path): a sequence independent of the counts and new for every source and seed, so a run
// gives the same probabilities however its trials are spread over workers and slices, runs of
// different seeds are randomised independently, and p is never 0 or 1 in the first two ways.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lab/value_source.h"
#include "platform/extended.h"

// part / whole, to a power.
struct TShare {
  TUInt128 part = 1, whole = 1;
  uint32_t power = 1;
};

// Cells of one probability: how many, and the probability of each, the product of shares; or,
// without shares, `probability` as a test's law computes it (to Extended's precision: a model
// with such classes must sum to 1 within 1e-15 and is scaled to sum to 1 exactly).
struct TCellClass {
  uint64_t cells = 0;
  std::vector<TShare> shares;
  Extended probability = 0;
};

// The cells of a trial: the classes, and the class of each cell (empty when there is one class).
struct TCellModel {
  std::vector<TCellClass> classes;
  std::vector<uint32_t> classOf;

  uint64_t Cells() const;
  bool Equal() const { return classes.size() == 1; }
};

// Outcomes of a trial beyond which the exact law is not enumerated.
constexpr uint64_t kExactOutcomes = uint64_t{1} << 21;
// The fewest samples a cell (or group of cells) expects under the chi-square law.
constexpr uint64_t kMinExpected = 5;

struct TTrialOutcome {
  Extended chiSquare;
  Extended pValue;
};

enum class TTrialMethod { Exact, Binomial, ChiSquare };

// A trial's cells as judged: the observed and expected counts of each cell, or of each group
// of merged cells.
struct TJudgedCounts {
  std::vector<uint64_t> observed;
  std::vector<Extended> expected;
};

class TTrialJudge {
 public:
  // Prepares the judgement of trials of N samples. Throws std::invalid_argument when the
  // probabilities do not sum to 1, a class has no cells or a probability is 0, or when fewer
  // than two groups of cells would remain for the chi-square law.
  TTrialJudge(const TCellModel& model, uint64_t N);
  ~TTrialJudge();
  TTrialJudge(TTrialJudge&&) noexcept;
  TTrialJudge& operator=(TTrialJudge&&) noexcept;

  // X^2 of the counts (Cells() entries summing to N) and the trial's probability, its ties
  // split by TrialUniform(key) (key = RandomisationKey(name) + t for trial t).
  TTrialOutcome operator()(const uint32_t* counts, uint64_t key) const;

  // The judged cells of the counts: what X^2 is the sum over.
  TJudgedCounts JudgedCounts(const uint32_t* counts) const;

  TTrialMethod Method() const;
  // The cells after merging, and the degrees of freedom of the chi-square law (cells - 1).
  uint64_t JudgedCells() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

// The K of a source's name, and the U of a key K + t, as above.
uint64_t RandomisationKey(const std::string& sourceName);
Extended TrialUniform(uint64_t key);
