#pragma once
// What the tests of the lab's tests share: sources made from a function or a list, and runs of
// one test on one source.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lab/lab_run.h"
#include "lab/lab_testing.h"
#include "lab/test_catalogue.h"

// Values 0 ... span from next(), one a call, without end.
class TFunctionSource final : public TValueSource {
 public:
  TFunctionSource(uint64_t span, std::function<uint64_t()> next)
      : span_(span), next_(std::move(next)) {}
  std::string Name() const override { return "made"; }
  std::optional<uint64_t> Seed() const override { return std::nullopt; }
  TValueRange Range() const override { return {0, span_}; }
  size_t Fill(uint64_t* out, size_t count) override {
    for (size_t i = 0; i < count; ++i) out[i] = next_();
    return count;
  }

 private:
  uint64_t span_;
  std::function<uint64_t()> next_;
};

// The given values of a range, then the end of the input.
class TListSource final : public TValueSource {
 public:
  TListSource(TValueRange range, std::vector<uint64_t> values)
      : range_(range), values_(std::move(values)) {}
  std::string Name() const override { return "list"; }
  std::optional<uint64_t> Seed() const override { return std::nullopt; }
  TValueRange Range() const override { return range_; }
  size_t Fill(uint64_t* out, size_t count) override {
    size_t n = 0;
    for (; n < count && at_ < values_.size(); ++n) out[n] = values_[at_++];
    return n;
  }

 private:
  TValueRange range_;
  std::vector<uint64_t> values_;
  size_t at_ = 0;
};

// A good stream of 32-bit words, for tests of flaws built on top of it.
inline std::function<uint64_t()> GoodWords(uint64_t seed) {
  return [state = seed]() mutable { return SplitMix64(state) >> 32; };
}

// The parameters of a run of a test of the catalogue with some options given.
inline TLabParams TestParams(const std::string& test, const std::map<std::string, Extended>& options,
                             uint32_t T, uint64_t N) {
  TLabParams params;
  params.test = test;
  params.options = TestArgs(*FindTest(test), options);
  params.trials = T;
  params.samples = N;
  return params;
}

// The test of the catalogue for a range.
inline std::unique_ptr<TLabTest> MakeTest(const std::string& test,
                                          const std::map<std::string, Extended>& options,
                                          const TValueRange& range) {
  return FindTest(test)->make(TestArgs(*FindTest(test), options), range);
}

inline TLabSourceResult RunTest(const TLabParams& params, TValueSource& source) {
  return RunLab(params, {&source}).sources.at(0);
}
