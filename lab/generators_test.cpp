// The catalogue's generators give the values of the libraries they come from.

#include <gsl/gsl_rng.h>
#include <gtest/gtest.h>

#include <pcg_random.hpp>
#include <algorithm>
#include <random>

#include "lab/generators.h"
#include "lab/gsl_errors.h"
#include "lab/lab_errors.h"
#include "lab/lab_run.h"
#include "lab/sources.h"
#include "platform/system_random.h"
#include "rng/lcg64.h"

namespace {

std::vector<uint64_t> Values(TValueSource& source, size_t n) {
  std::vector<uint64_t> values(n);
  EXPECT_EQ(source.Fill(values.data(), n), n);
  return values;
}

TEST(LabGenerators, GslGeneratorsGiveGslRngGetsValues) {
  size_t gslCount = 0;
  for (const gsl_rng_type** type = gsl_rng_types_setup(); *type != nullptr; ++type) {
    ++gslCount;
    const bool zuf = std::string((*type)->name) == "zuf";  // gives 1 ... 2^24 (see below)
    const uint64_t lowest = zuf ? 1 : (*type)->min;
    for (uint64_t seed : {uint64_t{1}, std::min<uint64_t>(20261222, FindGenerator((*type)->name)->maxSeed)}) {
      gsl_rng* reference = gsl_rng_alloc(*type);
      gsl_rng_set(reference, seed);
      const auto source = OpenGenerator((*type)->name, seed);
      EXPECT_EQ(source->Name(), std::string((*type)->name) + "@" + std::to_string(seed));
      EXPECT_EQ(source->Range().min, static_cast<TInt128>(zuf ? 1 : gsl_rng_min(reference)));
      EXPECT_EQ(source->Range().Max(), static_cast<TInt128>(gsl_rng_max(reference) + zuf));
      // Two fills, so a state carried wrongly between blocks shows.
      for (int block = 0; block < 2; ++block)
        for (uint64_t v : Values(*source, 1000))
          ASSERT_EQ(v, gsl_rng_get(reference) - lowest) << (*type)->name;
      gsl_rng_free(reference);
    }
  }
  EXPECT_EQ(gslCount, 62u);
  EXPECT_EQ(GeneratorCatalogue().size(), gslCount + 8);
}

template <class TEngine>
void ExpectEngine(const std::string& name, uint64_t seed) {
  TEngine reference(static_cast<typename TEngine::result_type>(seed));
  const auto source = OpenGenerator(name, seed);
  for (int block = 0; block < 2; ++block)
    for (uint64_t v : Values(*source, 500))
      ASSERT_EQ(v, static_cast<uint64_t>(reference() - TEngine::min())) << name;
}

TEST(LabGenerators, EnginesGiveTheirLibrariesValues) {
  ExpectEngine<std::mt19937_64>("std_mt19937_64", 5489);
  ExpectEngine<std::minstd_rand>("std_minstd_rand", 42);
  ExpectEngine<std::ranlux48>("std_ranlux48", 7);
  ExpectEngine<std::knuth_b>("std_knuth_b", 99);
  ExpectEngine<pcg32>("pcg32", 123456789);
  ExpectEngine<pcg64>("pcg64", 987654321);
}

TEST(LabGenerators, TheProgramsOwnGeneratorsOutputTheirStates) {
  RandSeed = 77;
  Lcg64State = 1234567;
  const auto platform = OpenGenerator("platform32", 77);
  const auto lcg = OpenGenerator("lcg64", 1234567);
  for (uint64_t v : Values(*platform, 100)) {
    RandomFloat();
    EXPECT_EQ(v, RandSeed);
  }
  for (uint64_t v : Values(*lcg, 100)) {
    Lcg64Next();
    EXPECT_EQ(v, Lcg64State);
  }
}

TEST(LabGenerators, NamesAndSeedsAreChecked) {
  const struct {
    std::string text;
    std::string message;  // a part of the message
  } bad[] = {
      {"mt19973@1", "unknown generator 'mt19973'; nearest: mt19937"},
      {"randu@x", "randu takes a decimal seed from 1 to 2147483647"},
      // Seeds GSL does not tell apart: 2^32 + 1 is 1 to mt19937, and 0 its default 4357.
      {"mt19937@4294967297", "mt19937 takes a decimal seed from 1 to 4294967295"},
      {"mt19937@0", "mt19937 takes a decimal seed from 1 to 4294967295"},
      {"std_minstd_rand@2147483648", "std_minstd_rand takes a decimal seed from 1 to 2147483646"},
      {"randu@", "randu takes a decimal seed"},
      {"platform32@4294967296", "platform32 takes a decimal seed from 0 to 4294967295"},
      {"tauss", "unknown generator 'tauss'; nearest: taus"},
  };
  for (const auto& b : bad) {
    try {
      ParseSourceSpec(b.text);
      ADD_FAILURE() << b.text << " was accepted";
    } catch (const TLabArgumentError& error) {
      EXPECT_NE(std::string(error.what()).find(b.message), std::string::npos) << error.what();
    }
  }
  const TSourceSpec spec = ParseSourceSpec("platform32@4294967295");
  EXPECT_EQ(spec.kind, TSourceSpec::TKind::Generator);
  EXPECT_EQ(spec.seed, 4294967295u);
  EXPECT_EQ(ParseSourceSpec("-").kind, TSourceSpec::TKind::Stream);
  EXPECT_EQ(ParseSourceSpec("data.bin").kind, TSourceSpec::TKind::Stream);
  const TSourceSpec clock = WithClockSeed(ParseSourceSpec("platform32"));
  ASSERT_TRUE(clock.seed.has_value());
  EXPECT_LE(*clock.seed, 4294967295u);
}

TEST(LabGenerators, SeedsWithinTheRangeGiveDistinctStreams) {
  // The ends of each generator's seeds against their neighbours, and the aliases beyond them
  // that set the ends, by GSL itself: s and s + (max - min + 1) for the generators that keep
  // 32 bits or fewer of the seed.
  for (const TGeneratorInfo& info : GeneratorCatalogue()) {
    // ranf and uni32 give pairs of neighbouring seeds one stream: seeds 2 apart there.
    const uint64_t step = info.name == "ranf" || info.name == "uni32" ? 2 : 1;
    const uint64_t ends[] = {info.minSeed, info.minSeed + step, info.maxSeed - step, info.maxSeed};
    std::vector<std::vector<uint64_t>> heads;
    for (uint64_t seed : ends) {
      const auto source = OpenGenerator(info.name, seed);
      heads.push_back(Values(*source, 8));
    }
    for (size_t a = 0; a < heads.size(); ++a)
      for (size_t b = a + 1; b < heads.size(); ++b)
        EXPECT_NE(heads[a], heads[b]) << info.name << " seeds " << ends[a] << " " << ends[b];
  }
  const auto aliases = [](const gsl_rng_type* type, unsigned long a, unsigned long b) {
    gsl_rng* x = gsl_rng_alloc(type);
    gsl_rng* y = gsl_rng_alloc(type);
    gsl_rng_set(x, a);
    gsl_rng_set(y, b);
    bool same = true;
    for (int i = 0; i < 8; ++i) same = same && gsl_rng_get(x) == gsl_rng_get(y);
    gsl_rng_free(x);
    gsl_rng_free(y);
    return same;
  };
  EXPECT_TRUE(aliases(gsl_rng_mt19937, 1, 4294967297u));
  EXPECT_TRUE(aliases(gsl_rng_mt19937, 0, 4357));
  EXPECT_TRUE(aliases(gsl_rng_minstd, 5, 5 + 2147483647u));
  EXPECT_TRUE(aliases(gsl_rng_randu, 5, 5 + 2147483648u));
}

// GSL declares zuf's values as 0 ... 2^24 - 1, but it gives 2^24 about as often as any other
// value and never 0: it held to GSL's range, the top value was counted one past the end of the
// counts and corrupted the heap (rngchisq-cli test bins --jobs 1 zuf@12345). Its first 2^24
// comes after some 9.5 million values.
TEST(LabGenerators, ZufsValuesStayWithinItsStatedRange) {
  const TGeneratorInfo* zuf = FindGenerator("zuf");
  ASSERT_NE(zuf, nullptr);
  EXPECT_EQ(zuf->range.min, 1);
  EXPECT_EQ(zuf->range.Max(), TInt128{1} << 24);
  const auto source = OpenGenerator("zuf", 12345);
  TLabParams params;
  params.bins = 16;
  params.trials = 10;
  params.samples = 1000000;
  const TLabRun run = RunLab(params, {source.get()});
  EXPECT_EQ(run.trialsDone, 10u);
  uint64_t total = 0;
  for (uint32_t c : run.sources[0].lastCounts) total += c;
  EXPECT_EQ(total, 1000000u);
}

TEST(LabGenerators, GslErrorsBecomeMessagesNotAborts) {
  InstallGslErrorHandler();
  gsl_rng* rng = gsl_rng_alloc(gsl_rng_mt19937);
  EXPECT_EQ(gsl_rng_uniform_int(rng, 0), 0u);  // GSL reports "invalid n" here
  gsl_rng_free(rng);
  try {
    ThrowIfGslError("gsl_rng_uniform_int");
    ADD_FAILURE() << "no error was recorded";
  } catch (const TLabRunError& error) {
    EXPECT_NE(std::string(error.what()).find("GSL error in gsl_rng_uniform_int: invalid n"),
              std::string::npos)
        << error.what();
  }
  EXPECT_NO_THROW(ThrowIfGslError("nothing"));  // the error is reported once
}

}  // namespace
