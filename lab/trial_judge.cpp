#include "lab/trial_judge.h"

#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "stats/chi_square_tail.h"

namespace {

using TQuad = __float128;

// Models with several classes are enumerated up to this many samples (the law is a
// convolution over the classes, of cost classes * N^2 to plan); three cells or more have
// over N^2 / 12 outcomes, beyond kExactOutcomes from this many samples.
constexpr uint64_t kExactMaxSamplesOfClasses = 4096;
constexpr uint64_t kExactMaxSamples = 5100;
// Atoms of the exact law closer than this (relative) are one value of X^2: binary128 cannot
// tell them apart.
constexpr long double kAtomTolerance = 1e-25L;
// Cells this close to equal (N times their total variation distance from equal cells) are
// judged by the law of equal cells.
constexpr long double kNearlyEqual = 1e-6L;

// The probability of each cell of a class: its product of shares, or its given probability.
TQuad CellProbability(const TCellClass& c) {
  if (c.shares.empty()) {
    if (!(c.probability > 0)) throw std::invalid_argument("a cell's probability is 0");
    return static_cast<TQuad>(c.probability);
  }
  TQuad p = 1;
  for (const TShare& share : c.shares) {
    if (share.whole == 0 || share.part == 0)
      throw std::invalid_argument("a cell's probability has a share of 0 or over 0");
    TQuad q = static_cast<TQuad>(share.part) / static_cast<TQuad>(share.whole);
    for (uint32_t e = share.power; e != 0; e >>= 1) {
      if (e & 1u) p *= q;
      q *= q;
    }
  }
  return p;
}

struct TClassLaw {
  uint64_t cells;  // m
  TQuad p;         // of one cell
  TQuad P;         // m p, of the class
};

// One class's term of X^2: (m S - n^2 + (n - N P)^2) / (N P).
TQuad ClassTerm(const TClassLaw& c, uint64_t n, TUInt128 S, uint64_t N) {
  const TUInt128 spread = TUInt128{c.cells} * S - TUInt128{n} * n;
  const TQuad nP = static_cast<TQuad>(N) * c.P;
  const TQuad d = static_cast<TQuad>(n) - nP;
  return (static_cast<TQuad>(spread) + d * d) / nP;
}

// Partitions of n into at most m parts, for every n up to N, saturating at cap.
std::vector<uint64_t> PartitionCounts(uint64_t N, uint64_t m, uint64_t cap) {
  std::vector<uint64_t> count(N + 1, 0);
  count[0] = 1;
  for (uint64_t i = 1; i <= std::min(m, N); ++i) {  // parts of at most i (conjugates: i parts)
    for (uint64_t n = i; n <= N; ++n) count[n] = std::min(cap, count[n] + count[n - i]);
    if (count[N] >= cap) break;
  }
  return count;
}

// Outcomes of the multinomial as partitions within each class, or cap when there are more.
uint64_t OutcomeCount(const std::vector<TClassLaw>& classes, uint64_t N, uint64_t cap) {
  std::vector<uint64_t> total = PartitionCounts(N, classes[0].cells, cap);
  for (size_t j = 1; j < classes.size(); ++j) {
    const std::vector<uint64_t> c = PartitionCounts(N, classes[j].cells, cap);
    std::vector<uint64_t> next(N + 1, 0);
    for (uint64_t n = 0; n <= N; ++n)
      for (uint64_t a = 0; a <= n; ++a) {
        const TUInt128 product = TUInt128{total[n - a]} * c[a];
        next[n] = static_cast<uint64_t>(std::min<TUInt128>(cap, next[n] + product));
      }
    total.swap(next);
  }
  return total[N];
}

// (S, log weight) of the partitions of n into at most m parts, one entry per S: the weight of
// a partition is the number of ways to place its parts on the m cells over the product of
// the parts' factorials.
struct TPartitionWalk {
  uint64_t m;
  const std::vector<long double>& logFact;   // log k!, k <= N
  const std::vector<long double>& logFall;   // log m! / (m - u)!, u <= min(m, N)
  std::vector<std::pair<uint64_t, long double>> found;

  void Walk(uint64_t remaining, uint64_t maxPart, uint64_t used, uint64_t S, long double L,
            uint64_t run, uint64_t last) {
    if (remaining == 0) {
      found.emplace_back(S, L + logFall[used]);
      return;
    }
    // The parts left, each at most v, must hold what remains: v >= remaining / (m - used).
    const uint64_t partsLeft = m - used;
    const uint64_t least = (remaining + partsLeft - 1) / partsLeft;
    for (uint64_t v = std::min(maxPart, remaining); v >= least && v >= 1; --v) {
      const uint64_t nextRun = v == last ? run + 1 : 1;
      Walk(remaining - v, v, used + 1, S + v * v,
           L - logFact[v] - std::log(static_cast<long double>(nextRun)), nextRun, v);
    }
  }
};

struct TClassOutcomes {  // of one class and one n: (S, log weight), S ascending
  std::vector<std::pair<uint64_t, long double>> entries;
};

TClassOutcomes ClassOutcomes(uint64_t m, uint64_t n, const std::vector<long double>& logFact) {
  std::vector<long double> logFall(std::min(m, n) + 1, 0);
  for (uint64_t u = 1; u < logFall.size(); ++u)
    logFall[u] = logFall[u - 1] + std::log(static_cast<long double>(m - u + 1));
  TPartitionWalk walk{m, logFact, logFall, {}};
  walk.Walk(n, n, 0, 0, 0, 0, 0);
  std::sort(walk.found.begin(), walk.found.end());
  TClassOutcomes out;
  for (size_t i = 0; i < walk.found.size();) {  // one entry per S, its weights summed
    size_t e = i;
    long double top = walk.found[i].second;
    while (e < walk.found.size() && walk.found[e].first == walk.found[i].first)
      top = std::max(top, walk.found[e++].second);
    long double sum = 0;
    for (size_t k = i; k < e; ++k) sum += std::exp(walk.found[k].second - top);
    out.entries.emplace_back(walk.found[i].first, top + std::log(sum));
    i = e;
  }
  return out;
}

// The exact law of X^2: its values ascending, each with its probability and the probability
// of the values above it.
struct TExactLaw {
  std::vector<TQuad> x;
  std::vector<long double> at, above;
};

TExactLaw EnumerateLaw(const std::vector<TClassLaw>& classes, uint64_t N) {
  std::vector<long double> logFact(N + 1, 0);
  for (uint64_t k = 1; k <= N; ++k)
    logFact[k] = logFact[k - 1] + std::log(static_cast<long double>(k));
  // outcomes[j][n]: class j holding n samples; only n = N is needed with one class.
  std::vector<std::vector<TClassOutcomes>> outcomes(classes.size());
  for (size_t j = 0; j < classes.size(); ++j) {
    outcomes[j].resize(N + 1);
    for (uint64_t n = (classes.size() == 1 ? N : 0); n <= N; ++n)
      outcomes[j][n] = ClassOutcomes(classes[j].cells, n, logFact);
  }
  std::vector<long double> logP(classes.size());
  for (size_t j = 0; j < classes.size(); ++j) logP[j] = std::log(static_cast<long double>(classes[j].p));

  std::vector<std::pair<TQuad, long double>> atoms;
  // Class j onwards share `remaining` samples; x and L hold the classes before j.
  const auto combine = [&](auto& self, size_t j, uint64_t remaining, TQuad x, long double L) -> void {
    const bool last = j + 1 == classes.size();
    for (uint64_t n = last ? remaining : 0; n <= remaining; ++n)
      for (const auto& [S, w] : outcomes[j][n].entries) {
        const TQuad xj = x + ClassTerm(classes[j], n, S, N);
        const long double Lj = L + static_cast<long double>(n) * logP[j] + w;
        if (last) {
          atoms.emplace_back(xj, std::exp(Lj + logFact[N]));
        } else {
          self(self, j + 1, remaining - n, xj, Lj);
        }
      }
  };
  combine(combine, 0, N, 0, 0);
  std::sort(atoms.begin(), atoms.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });

  TExactLaw law;
  for (const auto& [x, P] : atoms) {
    if (!law.x.empty() && static_cast<long double>(x - law.x.back()) <=
                              kAtomTolerance * std::max(1.0L, static_cast<long double>(x))) {
      law.at.back() += P;
    } else {
      law.x.push_back(x);
      law.at.push_back(P);
    }
  }
  law.above.assign(law.x.size(), 0);
  long double sum = 0;
  for (size_t i = law.x.size(); i-- > 0;) {
    law.above[i] = sum;
    sum += law.at[i];
  }
  if (std::fabs(sum - 1) > 1e-9L) throw std::logic_error("the exact law of X^2 does not sum to 1");
  return law;
}

// The exact laws already enumerated, by N and the classes' sizes and probabilities: runs and
// the two sources of a run share them.
std::shared_ptr<const TExactLaw> CachedLaw(const std::vector<TClassLaw>& classes, uint64_t N) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const TExactLaw>> cache;
  std::string key(reinterpret_cast<const char*>(&N), sizeof N);
  for (const TClassLaw& c : classes) {
    key.append(reinterpret_cast<const char*>(&c.cells), sizeof c.cells);
    key.append(reinterpret_cast<const char*>(&c.p), sizeof c.p);
  }
  {
    const std::lock_guard lock(mutex);
    const auto found = cache.find(key);
    if (found != cache.end()) return found->second;
  }
  auto law = std::make_shared<const TExactLaw>(EnumerateLaw(classes, N));
  const std::lock_guard lock(mutex);
  if (cache.size() >= 64) cache.clear();
  return cache.emplace(key, law).first->second;
}

uint64_t SplitMix64(uint64_t x) {
  uint64_t z = x + 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

}  // namespace

uint64_t RandomisationKey(const std::string& sourceName) {
  uint64_t hash = 0xCBF29CE484222325u;  // FNV-1a
  for (unsigned char c : sourceName) hash = (hash ^ c) * 0x100000001B3u;
  return SplitMix64(hash);
}

Extended TrialUniform(uint64_t key) {
  return (static_cast<Extended>(SplitMix64(key) >> 11) + 0.5L) * 0x1p-53L;
}

uint64_t TCellModel::Cells() const {
  return classOf.empty() ? (classes.empty() ? 0 : classes[0].cells) : classOf.size();
}

struct TTrialJudge::TImpl {
  uint64_t N = 0;
  TTrialMethod method = TTrialMethod::ChiSquare;
  std::vector<TClassLaw> classes;   // of the judged cells (the groups, when merged)
  std::vector<uint32_t> classOf;    // of the judged cells; empty: one class
  std::vector<uint64_t> groupStart; // merged: each group's first cell, then the cells; else empty
  uint64_t judgedCells = 0;
  std::shared_ptr<const TExactLaw> law;
  // Nearly equal cells: the one class of equal cells whose law stands for theirs.
  std::vector<TClassLaw> lawClasses;

  TQuad ChiSquare(const std::vector<TClassLaw>& of, const std::vector<uint32_t>& classOfCell,
                  const uint32_t* counts, uint64_t cells) const;
  void Merge(const std::vector<TClassLaw>& cellClasses, const std::vector<uint32_t>& cellClassOf,
             uint64_t cells);
  Extended BinomialP(uint64_t first, Extended u) const;
};

TQuad TTrialJudge::TImpl::ChiSquare(const std::vector<TClassLaw>& of,
                                    const std::vector<uint32_t>& classOfCell,
                                    const uint32_t* counts, uint64_t cells) const {
  const size_t J = of.size();
  std::vector<uint64_t> n(J, 0);
  std::vector<TUInt128> S(J, 0);
  const auto add = [&](uint64_t c, uint64_t O) {
    const uint32_t j = classOfCell.empty() ? 0 : classOfCell[c];
    n[j] += O;
    S[j] += TUInt128{O} * O;
  };
  if (!groupStart.empty()) {
    for (uint64_t g = 0; g + 1 < groupStart.size(); ++g) {
      uint64_t O = 0;
      for (uint64_t c = groupStart[g]; c < groupStart[g + 1]; ++c) O += counts[c];
      add(g, O);
    }
  } else if (classOfCell.empty()) {
    TUInt128 sum = 0;
    for (uint64_t c = 0; c < cells; ++c) sum += uint64_t{counts[c]} * counts[c];
    n[0] = N;
    S[0] = sum;
  } else {
    for (uint64_t c = 0; c < cells; ++c) add(c, counts[c]);
  }
  TQuad x = 0;
  for (size_t j = 0; j < J; ++j) x += ClassTerm(of[j], n[j], S[j], N);
  return x;
}

void TTrialJudge::TImpl::Merge(const std::vector<TClassLaw>& cellClasses,
                               const std::vector<uint32_t>& cellClassOf, uint64_t cells) {
  const TQuad least = static_cast<TQuad>(kMinExpected) / static_cast<TQuad>(N);
  std::vector<TQuad> groupP;
  TQuad acc = 0;
  groupStart.push_back(0);
  for (uint64_t c = 0; c < cells; ++c) {
    acc += cellClasses[cellClassOf.empty() ? 0 : cellClassOf[c]].p;
    if (acc >= least) {
      groupP.push_back(acc);
      groupStart.push_back(c + 1);
      acc = 0;
    }
  }
  if (acc > 0) {  // a short last group joins the one before
    if (groupP.empty()) throw std::invalid_argument("too few samples to judge a trial");
    groupP.back() += acc;
    groupStart.back() = cells;
  }
  if (groupP.size() < 2) throw std::invalid_argument("too few samples to judge a trial");
  std::map<TQuad, uint32_t> classOfP;
  for (TQuad p : groupP) classOfP.emplace(p, 0);
  for (auto& [p, j] : classOfP) {
    j = static_cast<uint32_t>(classes.size());
    classes.push_back({0, p, 0});
  }
  for (TQuad p : groupP) {
    const uint32_t j = classOfP[p];
    classOf.push_back(j);
    ++classes[j].cells;
  }
  for (TClassLaw& c : classes) c.P = static_cast<TQuad>(c.cells) * c.p;
  judgedCells = groupP.size();
}

Extended TTrialJudge::TImpl::BinomialP(uint64_t first, Extended u) const {
  const TClassLaw& c0 = classes[classOf.empty() ? 0 : classOf[0]];
  const TQuad mean = static_cast<TQuad>(N) * c0.p;
  const TQuad spread = static_cast<TQuad>(first) > mean ? static_cast<TQuad>(first) - mean
                                                         : mean - static_cast<TQuad>(first);
  const TQuad lo = mean - spread, hi = mean + spread;
  constexpr long double kTolerance = 1e-9L;
  // The counts whose X^2 is the observed one: the observed count and its mirror about the mean.
  const long double loInt = std::ceil(static_cast<long double>(lo) - kTolerance);
  const long double hiInt = std::floor(static_cast<long double>(hi) + kTolerance);
  const bool loAt = std::fabs(static_cast<long double>(lo - static_cast<TQuad>(loInt))) <= kTolerance;
  const bool hiAt = std::fabs(static_cast<long double>(hi - static_cast<TQuad>(hiInt))) <= kTolerance;
  const boost::math::binomial_distribution<long double> binomial(static_cast<long double>(N),
                                                             static_cast<long double>(c0.p));
  long double above = 0, at = 0;
  if (loInt >= 1) above += boost::math::cdf(binomial, loInt - 1);
  if (hiInt < static_cast<long double>(N)) above += boost::math::cdf(boost::math::complement(binomial, hiInt));
  if (loAt && loInt >= 0) at += boost::math::pdf(binomial, loInt);
  if (hiAt && !(loAt && hiInt == loInt) && hiInt <= static_cast<long double>(N)) at += boost::math::pdf(binomial, hiInt);
  return above + u * at;
}

TTrialJudge::TTrialJudge(const TCellModel& model, uint64_t N) : impl_(std::make_unique<TImpl>()) {
  TImpl& m = *impl_;
  m.N = N;
  if (N == 0) throw std::invalid_argument("a trial needs one sample at least");
  if (model.classes.empty()) throw std::invalid_argument("a cell model needs one class at least");
  std::vector<TClassLaw> cellClasses;
  TQuad total = 0;
  bool given = false;  // a class's probability given rather than exact
  for (const TCellClass& c : model.classes) {
    if (c.cells == 0) throw std::invalid_argument("a class of cells has no cells");
    const TQuad p = CellProbability(c);
    given = given || c.shares.empty();
    cellClasses.push_back({c.cells, p, static_cast<TQuad>(c.cells) * p});
    total += cellClasses.back().P;
  }
  if (!model.classOf.empty() || model.classes.size() > 1) {
    std::vector<uint64_t> members(model.classes.size(), 0);
    for (uint32_t j : model.classOf) {
      if (j >= members.size()) throw std::invalid_argument("a cell's class is not in the model");
      ++members[j];
    }
    for (size_t j = 0; j < members.size(); ++j)
      if (members[j] != model.classes[j].cells)
        throw std::invalid_argument("a class's cells do not match the cells of that class");
  }
  const TQuad gap = total > 1 ? total - 1 : 1 - total;
  if (gap > static_cast<TQuad>(given ? 1e-15L : 1e-24L))
    throw std::invalid_argument("the cells' probabilities do not sum to 1");
  if (given)
    for (TClassLaw& c : cellClasses) {
      c.p /= total;
      c.P = static_cast<TQuad>(c.cells) * c.p;
    }
  const uint64_t cells = model.Cells();
  if (cells < 2) throw std::invalid_argument("a trial needs two cells at least");

  // Cells whose probabilities differ so little that N * TV(p, equal) <= kNearlyEqual (TV the
  // total variation distance) take the law of equal cells: the multinomials' distance is at
  // most N times that of their cells, so the probabilities stay uniform to within it.
  const TQuad equalP = 1 / static_cast<TQuad>(cells);
  TQuad distance = 0;
  for (const TClassLaw& c : cellClasses)
    distance += static_cast<TQuad>(c.cells) * (c.p > equalP ? c.p - equalP : equalP - c.p) / 2;
  const bool nearlyEqual =
      cellClasses.size() > 1 && static_cast<TQuad>(N) * distance <= static_cast<TQuad>(kNearlyEqual);
  const std::vector<TClassLaw> lawClasses =
      nearlyEqual ? std::vector<TClassLaw>{{cells, equalP, 1}} : cellClasses;

  if (cells == 2) {
    m.method = TTrialMethod::Binomial;
  } else if (N <= (lawClasses.size() == 1 ? kExactMaxSamples : kExactMaxSamplesOfClasses) &&
             OutcomeCount(lawClasses, N, kExactOutcomes + 1) <= kExactOutcomes) {
    m.method = TTrialMethod::Exact;
  }
  bool fewExpected = false;
  for (const TClassLaw& c : cellClasses)
    fewExpected = fewExpected || static_cast<TQuad>(N) * c.p < static_cast<TQuad>(kMinExpected);
  if (m.method == TTrialMethod::ChiSquare && fewExpected) {
    m.Merge(cellClasses, model.classOf, cells);
    return;
  }
  m.classes = cellClasses;
  m.classOf = model.classOf;
  m.judgedCells = cells;
  if (m.method != TTrialMethod::Exact) return;
  if (nearlyEqual) m.lawClasses = lawClasses;
  m.law = CachedLaw(lawClasses, N);
}

TTrialJudge::~TTrialJudge() = default;
TTrialJudge::TTrialJudge(TTrialJudge&&) noexcept = default;
TTrialJudge& TTrialJudge::operator=(TTrialJudge&&) noexcept = default;

TTrialMethod TTrialJudge::Method() const { return impl_->method; }
uint64_t TTrialJudge::JudgedCells() const { return impl_->judgedCells; }

TJudgedCounts TTrialJudge::JudgedCounts(const uint32_t* counts) const {
  const TImpl& m = *impl_;
  TJudgedCounts judged;
  for (uint64_t j = 0; j < m.judgedCells; ++j) {
    uint64_t observed = counts[j];
    if (!m.groupStart.empty()) {
      observed = 0;
      for (uint64_t c = m.groupStart[j]; c < m.groupStart[j + 1]; ++c) observed += counts[c];
    }
    const TClassLaw& law = m.classes[m.classOf.empty() ? 0 : m.classOf[j]];
    judged.observed.push_back(observed);
    judged.expected.push_back(static_cast<Extended>(static_cast<TQuad>(m.N) * law.p));
  }
  return judged;
}

TTrialOutcome TTrialJudge::operator()(const uint32_t* counts, uint64_t key) const {
  const TImpl& m = *impl_;
  const uint64_t cells = m.groupStart.empty() ? m.judgedCells : m.groupStart.back();
  const TQuad x = m.ChiSquare(m.classes, m.classOf, counts, cells);
  const Extended chiSquare = static_cast<Extended>(x);
  switch (m.method) {
    case TTrialMethod::Binomial:
      return {chiSquare, m.BinomialP(counts[0], TrialUniform(key))};
    case TTrialMethod::Exact: {
      const TExactLaw& law = *m.law;
      const TQuad xLaw = m.lawClasses.empty() ? x : m.ChiSquare(m.lawClasses, {}, counts, cells);
      const TQuad tolerance = static_cast<TQuad>(kAtomTolerance) * (xLaw > 1 ? xLaw : TQuad{1});
      const size_t i = static_cast<size_t>(
          std::lower_bound(law.x.begin(), law.x.end(), xLaw - tolerance) - law.x.begin());
      if (i == law.x.size()) return {chiSquare, 0};
      const bool atom = law.x[i] <= xLaw + tolerance;
      const long double above = law.above[i] + (atom ? 0 : law.at[i]);
      return {chiSquare, above + (atom ? TrialUniform(key) * law.at[i] : 0)};
    }
    case TTrialMethod::ChiSquare:
      break;
  }
  return {chiSquare, ChiSquareTail(m.judgedCells - 1, chiSquare)};
}
