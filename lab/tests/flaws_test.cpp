// Each test against a source built to have the flaw it targets (it fails), and the same test
// against good values (it passes).

#include <gtest/gtest.h>

#include <bit>

#include "lab/bit_window.h"
#include "lab/tests/tests_testing.h"

namespace {

uint64_t XorShift32(uint64_t& x) {
  x ^= (x << 13) & 0xFFFFFFFFu;
  x ^= x >> 17;
  x ^= (x << 5) & 0xFFFFFFFFu;
  return x;
}

struct TFlawCase {
  std::string name;
  std::string test;
  std::map<std::string, Extended> options;
  uint32_t trials;
  uint64_t samples;
  // The flawed source's values (32-bit words unless said), from a seed.
  std::function<std::unique_ptr<TValueSource>()> flawed;
};

std::unique_ptr<TValueSource> Words(std::function<uint64_t()> next, uint64_t span = 0xFFFFFFFFu) {
  return std::make_unique<TFunctionSource>(span, std::move(next));
}

std::string FlawName(const ::testing::TestParamInfo<TFlawCase>& info) {
  std::string name = info.param.test;
  for (char& c : name) c = c == '-' ? '_' : c;
  return name;
}

class FlawTest : public ::testing::TestWithParam<TFlawCase> {};

TEST_P(FlawTest, FailsTheFlawAndPassesGoodWords) {
  const TFlawCase& c = GetParam();
  const TLabParams params = TestParams(c.test, c.options, c.trials, c.samples);
  const std::unique_ptr<TValueSource> flawed = c.flawed();
  const TLabSourceResult bad = RunTest(params, *flawed);
  EXPECT_EQ(bad.verdict, TVerdict::Fail) << c.name;
  EXPECT_LT(bad.ks->pValue, 1e-6L) << c.name;
  TFunctionSource good(flawed->Range().span, [next = GoodWords(7), span = flawed->Range().span] {
    return next() & span;
  });
  EXPECT_EQ(RunTest(params, good).verdict, TVerdict::Pass) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Flaws, FlawTest,
    ::testing::Values(
        // Linear over GF(2): 64 x 64 matrices of xorshift32 words have rank 32 at most.
        TFlawCase{"xorshift32", "rank", {{"size", 64}}, 10, 100,
                  [] { return Words([x = uint64_t{1}]() mutable { return XorShift32(x); }); }},
        // One bit always set.
        TFlawCase{"stuck bit", "weight", {}, 10, 20000,
                  [] { return Words([next = GoodWords(1)] { return next() | 32u; }); }},
        // The second word of a pair a rotation of the first: equal weights.
        TFlawCase{"rotated pairs", "weight-pairs", {}, 10, 20000,
                  [] {
                    return Words([next = GoodWords(2), odd = false, last = uint64_t{0}]() mutable {
                      odd = !odd;
                      if (odd) return last = next();
                      return uint64_t{std::rotl(static_cast<uint32_t>(last), 7)};
                    });
                  }},
        // Low four bits counting 0 ... 15: through bits 0..3, every gap of [0, 1/16) is 15.
        TFlawCase{"counting low bits", "gap", {}, 10, 2000,
                  [] {
                    return OpenBitWindow(
                        Words([next = GoodWords(3), i = uint64_t{0}]() mutable {
                          return (next() & ~uint64_t{15}) | (i++ & 15);
                        }),
                        {0, 3});
                  }},
        // A prime-modulus LCG: pairs of values lie on a lattice.
        TFlawCase{"minstd", "birthday", {}, 10, 50,
                  [] {
                    return Words([x = uint64_t{1}]() mutable {
                      x = x * 16807 % 2147483647;
                      return x - 1;
                    }, 2147483645);
                  }},
        // A full-period LCG mod 2^24: its values never collide.
        TFlawCase{"permutation", "collisions", {}, 10, 20,
                  [] {
                    return Words([x = uint64_t{1}]() mutable {
                      return x = (x * 1664525 + 1013904223) & 0xFFFFFF;
                    }, 0xFFFFFF);
                  }},
        // Each pair of words shares its top 24 bits.
        TFlawCase{"twin words", "max", {}, 10, 20000,
                  [] {
                    return Words([next = GoodWords(4), odd = false, last = uint64_t{0}]() mutable {
                      odd = !odd;
                      if (odd) return last = next();
                      return (last & ~uint64_t{255}) | (next() & 255);
                    });
                  }},
        TFlawCase{"twin words", "poker", {}, 10, 20000,
                  [] {
                    return Words([next = GoodWords(5), odd = false, last = uint64_t{0}]() mutable {
                      odd = !odd;
                      if (odd) return last = next();
                      return (last & ~uint64_t{255}) | (next() & 255);
                    });
                  }},
        // A word repeated one time in five: collections take longer.
        TFlawCase{"sticky", "coupons", {}, 10, 5000,
                  [] {
                    return Words([next = GoodWords(6), last = uint64_t{0}]() mutable {
                      const uint64_t word = next();
                      return last = word % 5 == 0 ? last : next();
                    });
                  }},
        // A random walk upwards: rising orders come too often.
        TFlawCase{"drift", "permutations", {}, 10, 5000,
                  [] {
                    return Words([next = GoodWords(8), x = uint64_t{0}]() mutable {
                      return x = (x + (next() >> 1) + (1u << 29)) & 0xFFFFFFFFu;
                    });
                  }},
        // The top bit of xorshift32: a register of degree 32 at most.
        TFlawCase{"xorshift32 top bit", "complexity", {}, 10, 50,
                  [] {
                    return OpenBitWindow(
                        Words([x = uint64_t{1}]() mutable { return XorShift32(x); }), {31, 31});
                  }}),
    FlawName);

}  // namespace
