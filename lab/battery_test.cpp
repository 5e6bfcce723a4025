// The battery: Holm's correction, one stream counted for several tests, lengths, retests.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <numeric>

#include "lab/battery_run.h"
#include "lab/generators.h"
#include "lab/holm.h"
#include "lab/lab_errors.h"
#include "lab/lab_testing.h"
#include "lab/stream_counts.h"
#include "lab/streams.h"
#include "lab/bit_window.h"

namespace {

// Values given in advance (then the stream ends), read in order.
class TListSource final : public TValueSource {
 public:
  TListSource(std::vector<uint64_t> values, TValueRange range)
      : values_(std::move(values)), range_(range) {}
  std::string Name() const override { return "list"; }
  std::optional<uint64_t> Seed() const override { return std::nullopt; }
  TValueRange Range() const override { return range_; }
  size_t Fill(uint64_t* out, size_t count) override {
    // Clamping to what is left keeps next_ within the list, so a request past the end gets a short
    // count and the following one gets 0. That short count is how a run learns that the input
    // ended.
    const size_t n = std::min(count, values_.size() - next_);
    std::copy(values_.begin() + static_cast<std::ptrdiff_t>(next_),
              values_.begin() + static_cast<std::ptrdiff_t>(next_ + n), out);
    next_ += n;
    return n;
  }

 private:
  std::vector<uint64_t> values_;
  TValueRange range_;
  size_t next_ = 0;
};

// n bits, 0 or 1, with exactly n / 2 + excess zeros, in a fixed shuffled order.
std::vector<uint64_t> Bits(size_t n, int64_t excess, uint64_t seed) {
  // Takes n of at least 1, since the shuffle starts at n - 1, and an excess within n / 2 either
  // way. A negative excess gives fewer zeros than ones.
  std::vector<uint64_t> bits(n, 1);
  std::fill(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(n / 2 + excess), 0);
  // A Fisher-Yates shuffle from the back. It only permutes, so the count of zeros stays exact over
  // all n values, while a shorter prefix is balanced only as well as chance allows.
  for (size_t i = n - 1; i > 0; --i) std::swap(bits[i], bits[SplitMix64(seed) % (i + 1)]);
  return bits;
}

// The second field is the span, R - 1, so this is a range of two values. Each counts for one byte
// of a length, which makes bytes and samples the same number in the tests on bits.
const TValueRange kBit{0, 1};

// A tier of one test: one bit into two bins, 64 KiB (65536 values of one byte each).
const TBatteryTier kBitTier{"bit", "one bit", 65536, {{"bins", {{"bins", 2}}, std::nullopt}}};

// The excess of zeros in n bits that gives chi-square x: 4 d^2 / n = x.
int64_t ExcessFor(size_t n, double chiSquare) {
  // Both bins are off by d from n / 2, so chi-square is 2 d^2 / (n / 2) = 4 d^2 / n. For n = 65536
  // and 14, d = 478.9 rounds to 479, which gives back 14.004; for 40, d = 810 gives 40.045.
  return static_cast<int64_t>(std::lround(std::sqrt(chiSquare * static_cast<double>(n) / 4)));
}

TEST(Holm, RejectsStepDownWhileBelowAlphaOverRemaining) {
  struct TCase {
    std::vector<Extended> p;
    Extended alpha;
    std::vector<bool> rejected;
  };
  // Results stand in the order of the input, not sorted. In the second case the sorted p-values
  // are 0.005, 0.01, 0.03, 0.04 against 0.0125, 0.0167, 0.025, 0.05: 0.03 stops the procedure, so
  // 0.04 is kept although it is below its own bound. The pair of 0.03 fails at 0.05 / 2 in the
  // same way, before 0.05 / 1 is tried.
  const TCase cases[] = {
      {{0.01L, 0.012L, 0.02L, 0.04L}, 0.05L, {true, true, true, true}},   // 0.05/4, /3, /2, /1
      {{0.01L, 0.04L, 0.03L, 0.005L}, 0.05L, {true, false, false, true}},  // 0.03 >= 0.05/2
      {{0.01L, 0.04L, 0.03L, 0.005L}, 0.03L, {false, false, false, true}},  // 0.01 >= 0.03/3
      {{0.2L, 0.001L, 0.017L, 0.5L}, 0.05L, {false, true, false, false}},  // 0.017 >= 0.05/3
      {{0.012L, 0.013L}, 0.05L, {true, true}},
      {{0.03L, 0.03L}, 0.05L, {false, false}},
      {{}, 0.05L, {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(HolmRejects(c.p, c.alpha), c.rejected);
}

// The totals of every test of the quick tier over the first `ends.back()` values, counted in
// stretches up to each of the ends.
std::vector<std::vector<uint64_t>> StreamTotals(const std::string& name, unsigned jobs,
                                                const std::vector<uint64_t>& ends, bool jumps) {
  const std::vector<TBatteryTest>& tests = FindBatteryTier("quick")->tests;
  const std::unique_ptr<TValueSource> source = OpenGenerator(name, 7);
  TStreamCounts counts(*source, tests, jobs);
  EXPECT_EQ(counts.Jumps(), jumps);
  std::vector<std::vector<uint64_t>> totals;
  // One zeroed vector per test, as long as that test has cells. CountTo adds to these, so the
  // totals grow over the stretches.
  for (size_t t = 0; t < tests.size(); ++t) totals.emplace_back(counts.Cells(t));
  // Each end is a position from the start of the stream, not a length to add, so the ends must
  // ascend.
  for (uint64_t end : ends)
    EXPECT_TRUE(counts.CountTo(end, std::vector<bool>(tests.size(), true), totals, {}));
  EXPECT_EQ(counts.Position(), ends.back());
  return totals;
}

TEST(StreamCounts, EveryTestSeesTheSameValuesAsItsOwnTrialInAnyStretchesOnAnyWorkers) {
  const std::vector<TBatteryTest>& tests = FindBatteryTier("quick")->tests;
  // Stretch ends that cut samples and blocks anywhere.
  const std::vector<uint64_t> ends = {1, 5, 262145, 262147, 800001, 1000003};
  for (const std::string name : {"pcg64", "mt19937"}) {  // jumps ahead; read in order
    // The reference is counted by one worker, which reads in order even when the generator could
    // jump; hence false for both names.
    const std::vector<std::vector<uint64_t>> one = StreamTotals(name, 1, ends, false);
    EXPECT_EQ(StreamTotals(name, 4, ends, name == "pcg64"), one) << name;
    for (size_t t = 0; t < tests.size(); ++t) {
      // A test of a fixed number of values a sample counts what its own trial counts.
      const std::unique_ptr<TValueSource> probe = OpenGenerator(name, 7);
      // Only a test with a bit window can yield no range, and the quick tier's one window, bits
      // 0..3, fits both generators, so the optional is read unchecked.
      const TValueRange range = *BatteryTestRange(tests[t], probe->Range());
      const std::unique_ptr<TLabTest> test = MakeBatteryTest(tests[t], range);
      // Zero units a sample means there is no fixed number to divide by below. A share above 1
      // counts only part of each block, which a trial reading straight through would not
      // reproduce.
      if (test->UnitsPerSample() == 0 || tests[t].share > 1) continue;
      // A second generator with the same seed starts again at the first value; the probe served
      // only to tell the range.
      std::unique_ptr<TValueSource> fresh = OpenGenerator(name, 7);
      if (tests[t].bits) fresh = OpenBitWindow(std::move(fresh), *tests[t].bits);
      // A test that reads bytes measures its units in bytes: with 32-bit values, 1000003 values
      // are 4000012 units. The division below drops an incomplete last sample, so triples count
      // 333334 samples and leave one value over.
      const uint64_t units =
          ends.back() * (test->ReadsBytes() ? static_cast<uint64_t>(range.WholeBits() / 8) : 1);
      std::vector<uint32_t> expected(test->Probabilities().size());
      test->CountTrial(*fresh, units / test->UnitsPerSample(), expected.data(), {});
      // A trial counts in 32-bit cells and the stream in 64-bit totals, so the trial's are widened
      // before the two are compared.
      EXPECT_EQ(std::vector<uint64_t>(expected.begin(), expected.end()), one[t])
          << name << " " << BatteryTestName(tests[t]) << " " << BatteryTestOptions(tests[t]);
    }
  }
}

TEST(StreamCounts, AViewThatCannotTakeTheSourceDoesNotApplyAndAnEndedInputSaysWhere) {
  TListSource source(std::vector<uint64_t>(1000, 3), TValueRange{0, 5});  // six values: no bytes
  const std::vector<TBatteryTest> tests = {{"bins", {{"bins", 6}}, std::nullopt},
                                           {"bins", {{"bins", 7}}, std::nullopt},
                                           {"bytes", {}, std::nullopt},
                                           {"weight", {}, TBitWindow{0, 3}}};
  TStreamCounts counts(source, tests, 1);
  EXPECT_TRUE(counts.Applies(0));
  EXPECT_FALSE(counts.Applies(1));  // a bin would hold no value
  EXPECT_FALSE(counts.Applies(2));
  EXPECT_FALSE(counts.Applies(3));  // no bit window of six values
  // Only the first test is switched on in the call below, so the other three need no cells.
  std::vector<std::vector<uint64_t>> totals = {std::vector<uint64_t>(6), {}, {}, {}};
  // The input ends at 1000 of the 5000 values asked for. CountTo then returns false but keeps what
  // it counted, and the position tells where the input stopped.
  EXPECT_FALSE(counts.CountTo(5000, {true, false, false, false}, totals, {}));
  EXPECT_EQ(counts.Position(), 1000u);
  // All values are 3, and six values into six bins put 3 into bin 6 * 3 / 6 = 3.
  EXPECT_EQ(totals[0][3], 1000u);
}

TEST(BatteryLengths, DoubleFromTheStartUpToUntil) {
  const TBatteryTier& tier = *FindBatteryTier("standard");
  struct TCase {
    uint64_t start, until;
    std::vector<uint64_t> lengths;
  };
  // The third case has no start and so begins at 1 MiB rather than at the tier's length. In the
  // fourth, doubling 2 MiB would pass 3 MiB, so until itself is the last length. In the fifth
  // until lies below start and is ignored.
  const TCase cases[] = {
      {0, 0, {tier.length}},
      {4096, 0, {4096}},
      {0, 4 << 20, {1 << 20, 2 << 20, 4 << 20}},
      {1 << 20, 3 << 20, {1 << 20, 2 << 20, 3 << 20}},
      {1 << 20, 65536, {1 << 20}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(BatteryLengths({&tier, 0.0001L, c.start, c.until}), c.lengths);
}

TEST(Battery, FailsRanduAndPassesTheMersenneTwisterSideBySideOnAnyWorkers) {
  std::vector<TBatteryRun> runs;
  for (unsigned jobs : {1u, 6u}) {
    const std::unique_ptr<TValueSource> randu = OpenGenerator("randu", 1);
    const std::unique_ptr<TValueSource> mt = OpenGenerator("mt19937", 1);
    TBatteryControl control;
    control.jobs = jobs;
    TBatteryParams params{FindBatteryTier("quick")};
    params.start = 4 << 20;
    runs.push_back(RunBattery(params, {randu.get(), mt.get()}, control));
  }
  for (const TBatteryRun& run : runs) {
    ASSERT_EQ(run.done.size(), 1u);
    const TBatteryLength& line = run.done[0];
    EXPECT_EQ(line.bytes, uint64_t{4} << 20);
    ASSERT_TRUE(line.sources[0] && line.sources[1]);
    EXPECT_EQ(line.sources[0]->verdict, TVerdict::Fail);
    // The index follows the order of the quick tier's list. RANDU is known for consecutive triples
    // that fall on just 15 planes, so this is the test that has to catch it.
    EXPECT_EQ(line.sources[0]->tests[2].verdict, TVerdict::Fail);  // triples
    EXPECT_EQ(line.sources[1]->verdict, TVerdict::Pass);
    // An index into done, so 0 means it failed at the first length; a source that did not fail has
    // no value at all.
    EXPECT_EQ(run.sources[0].failedAt, 0u);
    EXPECT_FALSE(run.sources[1].failedAt);
    EXPECT_EQ(line.sources[1]->tests[0].samples, uint64_t{1} << 20);  // 4 MiB of 32-bit values
    EXPECT_EQ(line.sources[1]->tests[2].samples, (uint64_t{1} << 20) / 3);
  }
  // Exact equality is meant: the p-values come from whole counts, which must not depend on how the
  // work was split among 1 or 6 workers.
  for (size_t t = 0; t < 4; ++t)
    EXPECT_EQ(runs[0].done[0].sources[1]->tests[t].pValue,
              runs[1].done[0].sources[1]->tests[t].pValue);
  EXPECT_FALSE(runs[0].sources[1].jumps);
}

TEST(Battery, UntilStopsAtTheFirstFailingLengthEachLengthCountingTheWholeStream) {
  // Good bits, exactly balanced over the first 2^17 values, then nothing but zeros.
  std::vector<uint64_t> values = Bits(1 << 17, 0, 1);
  // The padding makes the input long enough for all six planned lengths, so the early stop below
  // comes from the verdict and not from the end of the data.
  values.resize(1 << 20, 0);
  std::vector<uint64_t> seen;
  TListSource source(values, kBit);
  TBatteryParams params{&kBitTier};
  params.start = 1 << 15;
  params.until = 1 << 20;
  TBatteryControl control;
  control.lengthDone = [&seen](const TBatteryRun& run) { seen.push_back(run.done.back().bytes); };
  const TBatteryRun run = RunBattery(params, {&source}, control);
  EXPECT_EQ(run.lengths.size(), 6u);
  // The level is split over the six planned lengths, 2^15 to 2^20, even though only four of them
  // get judged.
  EXPECT_EQ(run.lengthLevel, params.level / 6);
  EXPECT_EQ(seen, (std::vector<uint64_t>{1 << 15, 1 << 16, 1 << 17, 1 << 18}));
  ASSERT_EQ(run.done.size(), 4u);
  EXPECT_EQ(run.done[2].sources[0]->tests[0].samples, 1u << 17);
  // Zero shows that the count runs from the start of the stream: the bits are balanced over all
  // 2^17 values, not over the stretch added last. Such a tie has a probability of about sqrt(2 /
  // (pi n)) = 0.0022, far above the length's level, so it has to pass.
  EXPECT_EQ(run.done[2].sources[0]->tests[0].statistic, 0);
  EXPECT_EQ(run.done[2].sources[0]->verdict, TVerdict::Pass);
  EXPECT_EQ(run.done[3].sources[0]->tests[0].samples, 1u << 18);
  // 2^16 zeros from the balanced part and 2^17 from the padding make d = 65536 and chi-square 4
  // d^2 / 2^18 = 65536. The only source has failed, so 2^19 and 2^20 are not judged.
  EXPECT_EQ(run.done[3].sources[0]->verdict, TVerdict::Fail);
  EXPECT_EQ(run.sources[0].failedAt, 3u);
}

TEST(Battery, ASuspiciousPIsRetestedOnFreshDataWhichDecides) {
  constexpr size_t n = 65536;
  // A first chi-square of 14 (p 1.8e-4, on both tails 3.7e-4: suspicious, not below
  // 0.0001 / 2), then fresh data that is balanced (passes) or far off (chi-square 40: fails).
  for (const double fresh : {0.0, 40.0}) {
    std::vector<uint64_t> values = Bits(n, ExcessFor(n, 14), 3);
    const std::vector<uint64_t> more = Bits(n, ExcessFor(n, fresh), 4);
    // The second half starts exactly where the first length ends, so the retest reads these n
    // values and none of the first count.
    values.insert(values.end(), more.begin(), more.end());
    TListSource source(values, kBit);
    const TBatteryRun run = RunBattery({&kBitTier}, {&source});
    ASSERT_EQ(run.done.size(), 1u);
    const TBatteryTestResult& test = run.done[0].sources[0]->tests[0];
    EXPECT_GT(test.pValue, 0.0001L / 2);
    EXPECT_LT(test.pValue, kSuspicious);
    EXPECT_TRUE(test.retested);
    EXPECT_EQ(test.retestSamples, n);
    // The tolerance covers the rounding of the excess to a whole number, which moves 40 to 40.045.
    EXPECT_NEAR(static_cast<double>(test.retestStatistic), fresh, 0.1);
    // With a single suspicious test, Holm compares its retest with the whole other half of the
    // level, 0.00005. Chi-square 40 on one degree of freedom has p of about 2.5e-10 and is
    // rejected.
    EXPECT_EQ(test.verdict, fresh == 0 ? TVerdict::Pass : TVerdict::Fail);
  }
}

TEST(Battery, ASuspiciousPWithoutFreshDataIsJudgedOnItsFirstCount) {
  constexpr size_t n = 65536;
  // The same first count as in the test above, but the input ends right after it, so the retest
  // has nothing to read.
  TListSource source(Bits(n, ExcessFor(n, 14), 3), kBit);
  const TBatteryRun run = RunBattery({&kBitTier}, {&source});
  ASSERT_EQ(run.done.size(), 1u);
  // Missing fresh data is no error once a whole length has been counted. The flag records it, and
  // the verdict rests on the first p, which was not low enough to be rejected.
  EXPECT_TRUE(run.done[0].sources[0]->retestMissing);
  EXPECT_EQ(run.done[0].sources[0]->verdict, TVerdict::Pass);
}

TEST(Battery, AFitTooGoodFailsAsOneTooBad) {
  // 0 ... 255 over and over: every bin holds exactly its share.
  const TBatteryTier tier{"even", "bytes into 256 bins", 65536, {{"bins", {{"bins", 256}}, std::nullopt}}};
  std::vector<uint64_t> values(65536);
  for (size_t i = 0; i < values.size(); ++i) values[i] = i % 256;
  TListSource source(values, TValueRange{0, 255});
  const TBatteryRun run = RunBattery({&tier}, {&source});
  const TBatteryTestResult& test = run.done[0].sources[0]->tests[0];
  EXPECT_EQ(test.statistic, 0);
  // The upper tail is near 1, so on both tails p is below 2e-9, far under the 0.00005 of the first
  // step.
  EXPECT_GT(test.pValue, 1 - 1e-9L);
  EXPECT_EQ(test.verdict, TVerdict::Fail);
}

TEST(Battery, FewSamplesACellAreJudgedByTheExactLawOrOnMergedCells) {
  const TBatteryTier tier{"fine", "16-bit values", 16, {{"bins", {{"bins", 65536}}, std::nullopt}}};
  uint64_t seed = 9;
  std::vector<uint64_t> values(1 << 16);
  for (uint64_t& v : values) v = SplitMix64(seed) >> 48;
  TBatteryParams params{&tier};
  params.start = 16;  // 8 values of 2 bytes, doubling to 65536 values, one a cell
  params.until = 1 << 17;
  TListSource source(values, TValueRange{0, 65535});
  const TBatteryRun run = RunBattery(params, {&source});
  // The lengths run from 2^4 to 2^17 bytes, 14 in all; fewer would mean that a length had failed
  // and ended the run.
  ASSERT_EQ(run.done.size(), 14u);
  for (const TBatteryLength& length : run.done) {
    const TBatteryTestResult& test = length.sources[0]->tests[0];
    // Even 8 samples over 65536 cells have to give a judgement rather than be put off as too few.
    EXPECT_TRUE(test.judged);
    EXPECT_EQ(test.samples, length.bytes / 2);
    EXPECT_EQ(length.sources[0]->verdict, TVerdict::Pass);
  }
}

TEST(Battery, RefusesASourceNoTestTakesAndAnInputShorterThanTheFirstLength) {
  const TBatteryTier bytesTier{"b", "bytes", 4096, {{"bytes", {}, std::nullopt}}};
  // Six values are not a whole number of bits, so the tier's only test has no bytes to read and
  // nothing is left to run.
  TListSource six(std::vector<uint64_t>(10000, 1), TValueRange{0, 5});
  EXPECT_THROW(RunBattery({&bytesTier}, {&six}), TLabArgumentError);
  // 1000 bits count for 1000 bytes, short of the tier's 65536, so there is no whole length to
  // report and the run throws.
  TListSource shortBits(Bits(1000, 0, 1), kBit);
  EXPECT_THROW(RunBattery({&kBitTier}, {&shortBits}), TLabRunError);
}

TEST(Battery, TheCancelFlagEndsTheRunAfterTheLastWholeLength) {
  const std::unique_ptr<TValueSource> source = OpenGenerator("pcg64", 2);
  std::atomic<bool> cancel = false;
  TBatteryControl control;
  control.jobs = 3;
  control.cancel = &cancel;
  // The flag is raised from inside the callback, once the first length is complete. Of the seven
  // lengths from 1 MiB to 64 MiB just that one may appear in done.
  control.lengthDone = [&cancel](const TBatteryRun&) { cancel = true; };
  TBatteryParams params{FindBatteryTier("quick")};
  params.until = 64 << 20;
  const TBatteryRun run = RunBattery(params, {source.get()}, control);
  EXPECT_TRUE(run.interrupted);
  EXPECT_EQ(run.done.size(), 1u);
  EXPECT_TRUE(run.sources[0].jumps);
}

}  // namespace
