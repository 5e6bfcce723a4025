// How often the battery fails good generators: each row runs a tier on many seeds of one
// generator and counts the runs that fail, beside the level they should fail at most. Runs
// go side by side on every core (each run on one worker).
//   battery_calibration [RUNS]        (default 2000 runs a row)

#include <boost/math/distributions/binomial.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lab/battery_output.h"
#include "lab/battery_run.h"
#include "lab/generators.h"

namespace {

struct TRow {
  std::string generator, tier;
  uint64_t start, until;
  Extended level;
};

constexpr uint64_t kMiB = uint64_t{1} << 20;

// The runs of a row that fail.
unsigned Fails(const TRow& row, unsigned runs) {
  std::atomic<unsigned> next = 0, fails = 0;
  std::vector<std::jthread> workers;
  for (unsigned w = 0; w < std::thread::hardware_concurrency(); ++w)
    workers.emplace_back([&] {
      for (unsigned seed; (seed = next++) < runs;) {
        const std::unique_ptr<TValueSource> source = OpenGenerator(row.generator, 1000 + seed);
        TBatteryParams params{FindBatteryTier(row.tier), row.level, row.start, row.until};
        const TBatteryRun run = RunBattery(params, {source.get()});
        if (run.sources[0].failedAt) ++fails;
      }
    });
  workers.clear();
  return fails;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned runs = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 2000;
  std::vector<TRow> rows;
  for (const Extended level : {0.1L, 0.01L}) {
    rows.push_back({"pcg64", "quick", kMiB, 0, level});
    rows.push_back({"std_mt19937_64", "quick", kMiB, 0, level});
    rows.push_back({"mt19937", "standard", 4 * kMiB, 0, level});
    rows.push_back({"pcg32", "standard", 4 * kMiB, 0, level});
    rows.push_back({"pcg64", "quick", 64 * 1024, 4 * kMiB, level});
    rows.push_back({"ranlxd2", "quick", kMiB, 0, level});
  }
  std::printf("| generator | tier | lengths | level | runs | fails | rate | 95 %% upper bound |\n");
  std::printf("|---|---|---|---:|---:|---:|---:|---:|\n");
  for (const TRow& row : rows) {
    const unsigned fails = Fails(row, runs);
    const double upper = boost::math::binomial_distribution<>::find_upper_bound_on_p(
        runs, fails, 0.025);
    const std::string lengths =
        row.until > 0 ? LengthText(row.start) + " to " + LengthText(row.until)
                      : LengthText(row.start);
    std::printf("| %s | %s | %s | %g | %u | %u | %.4f | %.4f |\n", row.generator.c_str(),
                row.tier.c_str(), lengths.c_str(), static_cast<double>(row.level), runs, fails,
                static_cast<double>(fails) / runs, upper);
    std::fflush(stdout);
  }
}
