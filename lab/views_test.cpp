// Counts, chi-squares and probabilities of whole runs over fixed streams, against a plain
// computation: values decoded by hand, cells by 128-bit division, each cell's expectation
// from its bins' shares of the range, the statistic as sum (o - E)^2 / E, the tail by GSL.

#include <gsl/gsl_cdf.h>
#include <gtest/gtest.h>

#include <cmath>

#include "lab/generators.h"
#include "lab/lab_run.h"
#include "lab/lab_testing.h"
#include "lab/tests/tests_testing.h"
#include "lab/sources.h"

namespace {

// One input in two forms: the bytes that the run reads from a file, and the values that the plain
// computation counts. Comparing the two results thus checks the decoding as well as the counting.
struct TStream {
  std::vector<uint8_t> bytes;  // a binary stream, or the text below
  std::vector<uint64_t> values;  // the values as offsets v - MIN
  TStreamFormat format;
  TValueRange range;
};

// Decodes little-endian words by hand. Bytes after the last whole word stay in the stream but give
// no value: 40003 bytes of 32-bit words are 10000 values and 3 bytes over.
TStream BinaryStream(int wordBits, size_t bytes, uint64_t seed) {
  TStream s;
  s.bytes = FixedBytes(bytes, seed);
  s.format.wordBits = wordBits;
  const size_t width = static_cast<size_t>(wordBits / 8);
  for (size_t i = 0; i + width <= bytes; i += width) {
    uint64_t v = 0;
    for (size_t b = 0; b < width; ++b) v |= uint64_t{s.bytes[i + b]} << (8 * b);
    s.values.push_back(v);
  }
  // 64 bits need their own case, because shifting a 64-bit integer by 64 is undefined.
  s.range = {0, wordBits == 64 ? ~uint64_t{0} : (uint64_t{1} << wordBits) - 1};
  return s;
}

// Lines of integers in lo ... hi, with blank lines and spaces scattered in.
TStream TextStream(int64_t lo, int64_t hi, size_t count, uint64_t seed) {
  TStream s;
  s.format.text = true;
  s.format.lo = lo;
  s.format.hi = hi;
  s.range = {lo, static_cast<uint64_t>(hi - lo)};
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    const uint64_t r = SplitMix64(seed);
    // The divisor is the number of values in the range, so the range must be smaller than all 2^64
    // values, or it would wrap to 0. With lo = -5, offset 3 is written as -2.
    const uint64_t offset = r % (static_cast<uint64_t>(hi - lo) + 1);
    s.values.push_back(offset);
    // The same random number places the blank lines and spaces, so the layout is as repeatable as
    // the values.
    if (r % 7 == 0) text += "\n";
    text += (r % 5 == 0 ? "  " : "") + std::to_string(lo + static_cast<int64_t>(offset)) +
            (r % 3 == 0 ? " \t" : "") + "\n";
  }
  s.bytes.assign(text.begin(), text.end());
  return s;
}

// The counts of one trial the plain way.
std::vector<uint64_t> PlainCounts(const TStream& s, TLabView view, uint32_t B, uint64_t N,
                                  uint64_t trial) {
  const uint64_t cells = CellCount(view, B);
  std::vector<uint64_t> counts(cells);
  const auto bin = [&](uint64_t u) {
    // The product is taken in 128 bits, as u * B can pass 64 bits for wide words. With R = 9 and B
    // = 4, offsets 0 ... 8 fall in bins 0 0 0 1 1 2 2 3 3.
    return static_cast<uint64_t>(TUInt128{u} * B / s.range.Count());
  };
  if (view == TLabView::Bytes) {
    const int width = s.range.WholeBits() / 8;
    std::vector<uint8_t> bytes;
    // Text has no word bytes of its own, so its values are split low byte first. A binary stream
    // is counted from the file's bytes directly, which takes in those after the last whole word.
    if (s.format.text) {
      for (uint64_t v : s.values)
        for (int b = 0; b < width; ++b) bytes.push_back(static_cast<uint8_t>(v >> (8 * b)));
    } else {
      bytes = s.bytes;
    }
    // Trials follow each other without gaps, so the stream must hold at least (trial + 1) * N
    // bytes.
    for (uint64_t i = trial * N; i < (trial + 1) * N; ++i) ++counts[bytes[i]];
    return counts;
  }
  const uint64_t k = static_cast<uint64_t>(ValuesPerSample(view));
  for (uint64_t i = 0; i < N; ++i) {
    uint64_t cell = 0;
    // The first value of a sample is the leading digit: with B = 11, a pair in bins 3 and 7 is
    // cell 3 * 11 + 7 = 40.
    for (uint64_t j = 0; j < k; ++j) cell = cell * B + bin(s.values[(trial * N + i) * k + j]);
    ++counts[cell];
  }
  return counts;
}

// The expected count of each cell: N times the product of its bins' shares, a bin's share
// being the values u of 0 ... R - 1 with floor(B u / R) equal to it, over R.
std::vector<long double> PlainExpected(const TValueRange& range, TLabView view, uint32_t B,
                                       uint64_t N) {
  const TUInt128 R = range.Count();
  std::vector<long double> share(B);
  for (uint32_t b = 0; b < B; ++b) {
    // The division rounds down and the loop after it corrects to the ceiling. With R = 9 and B =
    // 4, bin 1 starts at 9 / 4 = 2, moved up to 3, and ends before 18 / 4 = 4, moved up to 5: two
    // values, a share of 2/9.
    TUInt128 first = TUInt128{b} * R / B;  // the first u of bin b: floor(B u / R) >= b
    while (first * B < TUInt128{b} * R) ++first;
    TUInt128 end = TUInt128{b + 1} * R / B;
    while (end * B < TUInt128{b + 1} * R) ++end;
    share[b] = static_cast<long double>(end - first) / static_cast<long double>(R);
  }
  const uint64_t cells = CellCount(view, B);
  // Equal shares hold only for ranges of 2^k values, which is what the bytes cases using this
  // function have.
  if (view == TLabView::Bytes) return std::vector<long double>(cells, N / 256.0L);
  const uint64_t k = static_cast<uint64_t>(ValuesPerSample(view));
  std::vector<long double> expected(cells);
  for (uint64_t cell = 0; cell < cells; ++cell) {
    long double e = static_cast<long double>(N);
    // The digits come out last value first, which makes no difference to the product.
    for (uint64_t j = 0, rest = cell; j < k; ++j, rest /= B) e *= share[rest % B];
    expected[cell] = e;
  }
  return expected;
}

// Runs each stream through RunLab and compares counts, chi-square and tail probability with the
// values worked out above, trial by trial.
TEST(LabViews, CountsStatisticsAndTailsEqualThePlainComputation) {
  struct TCase {
    const char* label;
    TStream stream;
    TLabView view;
    uint32_t B;
    uint64_t N;
    uint32_t T;
  };
  // Each stream holds at least N * T samples, or the run could not finish T trials. Some fit
  // exactly: 400000 bytes of 16-bit words are 200000 values for 2 trials of 100000.
  const TCase cases[] = {
      {"8-bit bins 7", BinaryStream(8, 30000, 1), TLabView::Bins, 7, 9000, 3},
      {"8-bit bytes", BinaryStream(8, 30000, 2), TLabView::Bytes, 256, 10000, 3},
      {"16-bit pairs 11", BinaryStream(16, 60000, 3), TLabView::Pairs, 11, 4000, 3},
      {"16-bit bins 65536", BinaryStream(16, 400000, 4), TLabView::Bins, 65536, 100000, 2},
      {"32-bit triples 5", BinaryStream(32, 120012, 5), TLabView::Triples, 5, 5000, 2},
      {"32-bit bytes", BinaryStream(32, 40003, 6), TLabView::Bytes, 256, 20000, 2},
      {"64-bit bins 10", BinaryStream(64, 160000, 7), TLabView::Bins, 10, 10000, 2},
      {"64-bit pairs 3", BinaryStream(64, 96000, 8), TLabView::Pairs, 3, 3000, 2},
      {"text -5..1000001 bins 13", TextStream(-5, 1000001, 20000, 9), TLabView::Bins, 13, 10000, 2},
      {"text -5..1000001 triples 6", TextStream(-5, 1000001, 18000, 10), TLabView::Triples, 6, 3000, 2},
      {"text 0..9999 pairs 16", TextStream(0, 9999, 20000, 11), TLabView::Pairs, 16, 5000, 2},
      {"text 1..9 bins 4", TextStream(1, 9, 5000, 12), TLabView::Bins, 4, 2500, 2},
      {"text 0..65535 bytes", TextStream(0, 65535, 10000, 13), TLabView::Bytes, 256, 10000, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Declared before the source that reads it, so the file object is destroyed after the source.
    const TTempFile file("views", c.stream.bytes);
    const auto source = OpenSource({TSourceSpec::TKind::Stream, file.Path(), {}}, c.stream.format);
    TLabParams params;
    params.view = c.view;
    params.bins = c.B;
    params.samples = c.N;
    params.trials = c.T;
    const TLabRun run = RunLab(params, {source.get()});
    ASSERT_EQ(run.trialsDone, c.T);
    const TLabSourceResult& result = run.sources.at(0);
    const uint64_t cells = CellCount(c.view, c.B);
    for (uint32_t t = 0; t < c.T; ++t) {
      const std::vector<uint64_t> counts = PlainCounts(c.stream, c.view, c.B, c.N, t);
      // The result keeps the counts of the last trial alone; earlier trials are checked through
      // their chi-square and probability.
      if (t + 1 == c.T) {
        ASSERT_EQ(result.lastCounts.size(), cells);
        for (uint64_t cell = 0; cell < cells; ++cell)
          ASSERT_EQ(result.lastCounts[cell], counts[cell]) << "cell " << cell;
      }
      const std::vector<long double> expected = PlainExpected(c.stream.range, c.view, c.B, c.N);
      // Cells expecting fewer than 5 join the cells after them until the group expects 5.
      std::vector<long double> groupE, groupO;
      long double e = 0, o = 0;
      for (uint64_t cell = 0; cell < cells; ++cell) {
        e += expected[cell];
        o += static_cast<long double>(counts[cell]);
        // The slack lets a group through whose expectations should add up to exactly 5 but fall
        // short by rounding. With 100000 samples in 65536 bins a cell expects about 1.53, so four
        // cells make a group of about 6.1.
        if (e >= 5 * (1 - 1e-15L)) {
          groupE.push_back(e), groupO.push_back(o);
          e = o = 0;
        }
      }
      // Cells left at the end, expecting fewer than 5 together, join the last group. This needs at
      // least one finished group, which any N of 5 or more gives.
      if (e > 0) groupE.back() += e, groupO.back() += o;
      long double chi = 0;
      for (size_t g = 0; g < groupE.size(); ++g)
        chi += (groupO[g] - groupE[g]) * (groupO[g] - groupE[g]) / groupE[g];
      // The tolerance is relative, so it suits small and large statistics alike.
      EXPECT_NEAR(static_cast<double>(result.chiSquare[t]), static_cast<double>(chi), static_cast<double>(1e-12L * chi))
          << "trial " << t;
      // One degree of freedom fewer than groups, because the counts of all groups must add up to
      // N.
      const double p = gsl_cdf_chisq_Q(static_cast<double>(chi), static_cast<double>(groupE.size() - 1));
      EXPECT_NEAR(static_cast<double>(result.pValue[t]), p, 1e-9 * p) << "trial " << t;
    }
  }
}

// Every byte of a file, whatever its length and word size, in one bytes trial.
TEST(LabViews, BytesOfAStreamAreEveryByteOfTheFile) {
  // Length 1 and 7 are shorter than a 64-bit word, 4099 leaves bytes over for every word size but
  // 8, and 2^20 + 3 goes past the 2^20 bytes that CountBytes asks for at once.
  for (int word : {8, 16, 32, 64})
    for (size_t length : {size_t{1}, size_t{7}, size_t{4099}, size_t{(1 << 20) + 3}}) {
      const std::vector<uint8_t> bytes = FixedBytes(length, length + word);
      const TTempFile file("bytes", bytes);
      TStreamFormat format;
      format.wordBits = word;
      const auto source = OpenSource({TSourceSpec::TKind::Stream, file.Path(), {}}, format);
      TLabParams params;
      params.view = TLabView::Bytes;
      params.samples = length;
      params.trials = 1;
      const TLabRun run = RunLab(params, {source.get()});
      std::vector<uint32_t> counts(256);
      for (uint8_t b : bytes) ++counts[b];
      EXPECT_EQ(run.sources[0].lastCounts, counts) << "word " << word << " length " << length;
    }
}

TEST(BytesView, TakesRangesOneShortOfWholeBytesWithTheMissingValuesShares) {
  // Every offset of 0 ... 2^16 - 2 once: each byte value 256 times at each position, 0xFF 255
  // times; the exact shares make the chi-square 0, equal shares would not.
  std::vector<uint64_t> all(65535);
  for (uint64_t u = 0; u < all.size(); ++u) all[u] = u;
  // Both ranges have 65535 values and the same offsets, and differ only in their minimum, which
  // must not influence the bytes.
  for (const TValueRange range : {TValueRange{0, 65534}, TValueRange{1, 65534}}) {
    TListSource source(range, all);
    // Two bytes for each of the 65535 values, so that the single trial uses up the list exactly.
    // Byte 0xFF then expects 131070 * 255 / 65535 = 510 and the others 512 each.
    const TLabRun run = RunLab(Params(TLabView::Bytes, 256, 1, 2 * 65535), {&source});
    EXPECT_NEAR(static_cast<double>(run.sources[0].chiSquare[0]), 0, 1e-12);
    EXPECT_EQ(run.sources[0].lastCounts[255], 2u * 255);
    EXPECT_EQ(run.sources[0].lastCounts[0], 2u * 256);
  }
  // The full-period LCGs of 1 ... 2^32 - 1 keep their low bits: the bytes view fails them.
  const auto transputer = OpenGenerator("transputer", 1);
  EXPECT_EQ(RunLab(Params(TLabView::Bytes, 256, 10, 100000), {transputer.get()}).sources[0].verdict,
            TVerdict::Fail);
}

}  // namespace

// Opens each generator twice with the same seed: one copy writes out its values, which are counted
// the plain way, and the other goes through RunLab, where it may count its own samples. Equal
// cells show that both ways see the same values in the same order.
TEST(LabViews, GeneratorsThatCountTheirOwnSamplesCountWhatTheirValuesGive) {
  struct TCase {
    TLabView view;
    uint32_t B;
    uint64_t N;
  };
  // CountTrial asks a self-counting source for at most 2^20 samples at a time, so the second case
  // takes a call for 2^20 and one for 3. The generator's state has to carry over between them.
  const TCase cases[] = {{TLabView::Bins, 7, 3001},
                         {TLabView::Bins, 16, (uint64_t{1} << 20) + 3},  // past a count chunk
                         {TLabView::Pairs, 5, 3001},
                         {TLabView::Triples, 6, 3001}};
  for (const char* name : {"platform32", "lcg64", "pcg32", "pcg64", "std_minstd_rand",
                           "std_mt19937_64", "std_ranlux48", "std_knuth_b"}) {
    for (const TCase& c : cases) {
      TStream s;
      const auto values = OpenGenerator(name, 42);
      s.range = values->Range();
      s.values.resize(c.N * static_cast<uint64_t>(ValuesPerSample(c.view)));
      values->Fill(s.values.data(), s.values.size());
      const auto counted = OpenGenerator(name, 42);
      const TLabRun run = RunLab(Params(c.view, c.B, 1, c.N), {counted.get()});
      const std::vector<uint64_t> plain = PlainCounts(s, c.view, c.B, c.N, 0);
      // The run's counts are 32-bit and the plain ones 64-bit, so they are copied into the wider
      // type to compare.
      EXPECT_EQ(std::vector<uint64_t>(run.sources[0].lastCounts.begin(),
                                      run.sources[0].lastCounts.end()),
                plain)
          << name << " " << ViewName(c.view) << " B " << c.B;
    }
  }
}
