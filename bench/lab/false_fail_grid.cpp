// How often lab runs fail good generators (pcg64, std_mt19937_64 and ranlxd2 in turn, a new
// seed each run): each row repeats one run many times and counts the runs that fail at the
// levels 1e-2 and 1e-4, beside the 95 % range of the fails of a verdict whose false-fail rate
// is the level. The rows: few samples in 2, 3 and 10 bins, bins that do not divide the range
// (8-bit words, text ranges), and T = 1, 2, 5 and 1000.
//   false_fail_grid [RUNS [WORKERS]]   (default 10000 runs a row, 8 workers)

#include <boost/math/distributions/binomial.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lab/generators.h"
#include "lab/lab_run.h"

namespace {

// A generator's values brought exactly to lo ... hi: its low 32 bits, by rejection.
class TRangeSource final : public TValueSource {
 public:
  TRangeSource(std::unique_ptr<TValueSource> values, TValueRange range)
      : values_(std::move(values)), range_(range) {}
  std::string Name() const override { return values_->Name(); }
  std::optional<uint64_t> Seed() const override { return values_->Seed(); }
  TValueRange Range() const override { return range_; }
  size_t Fill(uint64_t* out, size_t count) override {
    const uint64_t R = range_.span + 1, limit = (uint64_t{1} << 32) - (uint64_t{1} << 32) % R;
    for (size_t i = 0; i < count; ++i) {
      uint64_t x;
      do {
        values_->Fill(&x, 1);
        x &= 0xFFFFFFFFu;
      } while (x >= limit);
      out[i] = x % R;
    }
    return count;
  }

 private:
  std::unique_ptr<TValueSource> values_;
  TValueRange range_;
};

struct TRow {
  std::string label;
  TLabView view;
  uint32_t bins, trials;
  uint64_t samples;
  std::optional<TValueRange> range;  // none: the generator's own
};

constexpr Extended kLevels[] = {0.01L, 0.0001L};
const char* const kGenerators[] = {"pcg64", "std_mt19937_64", "ranlxd2"};

// The runs of a row that fail at each level.
std::vector<unsigned> Fails(const TRow& row, unsigned runs, unsigned workers) {
  std::atomic<unsigned> next = 0;
  std::vector<std::atomic<unsigned>> fails(std::size(kLevels));
  std::vector<std::jthread> threads;
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&] {
      for (unsigned run; (run = next++) < runs;) {
        std::unique_ptr<TValueSource> source = OpenGenerator(kGenerators[run % 3], 1 + run / 3);
        if (row.range) source = std::make_unique<TRangeSource>(std::move(source), *row.range);
        TLabParams params;
        params.view = row.view;
        params.bins = row.bins;
        params.trials = row.trials;
        params.samples = row.samples;
        TLabRun lab = RunLab(params, {source.get()});
        for (size_t l = 0; l < std::size(kLevels); ++l) {
          JudgeSource(lab.sources[0], kLevels[l]);
          if (lab.sources[0].verdict == TVerdict::Fail) ++fails[l];
        }
      }
    });
  threads.clear();
  std::vector<unsigned> result;
  for (const auto& f : fails) result.push_back(f.load());
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned runs = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 10000;
  const unsigned workers = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 8;
  const TValueRange byte{0, 255};
  const std::vector<TRow> rows = {
      {"bins 2, 20 samples, T 1000", TLabView::Bins, 2, 1000, 20, {}},
      {"bins 3, 30 samples, T 1000", TLabView::Bins, 3, 1000, 30, {}},
      {"bins 10, 50 samples, T 1000", TLabView::Bins, 10, 1000, 50, {}},
      {"8-bit words, bins 10, 1000 samples, T 100", TLabView::Bins, 10, 100, 1000, byte},
      {"text 1..6, bins 4, 12 samples, T 1000", TLabView::Bins, 4, 1000, 12, TValueRange{1, 5}},
      {"bins 2, 1000 samples, T 1", TLabView::Bins, 2, 1, 1000, {}},
      {"bins 10, 10000 samples, T 1", TLabView::Bins, 10, 1, 10000, {}},
      {"bins 3, 170 samples, T 2", TLabView::Bins, 3, 2, 170, {}},
      {"bins 10, 50 samples, T 2", TLabView::Bins, 10, 2, 50, {}},
      {"bins 10, 50 samples, T 5", TLabView::Bins, 10, 5, 50, {}},
      {"8-bit words, bins 10, 20 samples, T 5", TLabView::Bins, 10, 5, 20, byte},
      {"8-bit words, bins 10, 20 samples, T 1000", TLabView::Bins, 10, 1000, 20, byte},
      {"text 0..999, bins 7, 1000 samples, T 100", TLabView::Bins, 7, 100, 1000, TValueRange{0, 999}},
  };
  std::printf("| row | runs | level | fails | rate | 95 %% range of fails at the level | |\n");
  std::printf("|---|---:|---:|---:|---:|---|---|\n");
  for (const TRow& row : rows) {
    const std::vector<unsigned> fails = Fails(row, runs, workers);
    for (size_t l = 0; l < std::size(kLevels); ++l) {
      const boost::math::binomial_distribution<double> law(runs, static_cast<double>(kLevels[l]));
      const double lo = boost::math::quantile(law, 0.025), hi = boost::math::quantile(law, 0.975);
      const char* mark = fails[l] > hi ? "above" : (fails[l] < lo ? "below" : "within");
      std::printf("| %s | %u | %g | %u | %.5f | %.0f ... %.0f | %s |\n", row.label.c_str(), runs,
                  static_cast<double>(kLevels[l]), fails[l], static_cast<double>(fails[l]) / runs,
                  lo, hi, mark);
    }
    std::fflush(stdout);
  }
}
