/*
 * Builds a catalogue of named random generators on first use and opens them as sources that hand
 * out offsets from the generator's minimum. Opening a name finds its entry, checks the seed
 * against the entry's limits, then calls the maker stored under that name or, when there is none,
 * searches GSL's own list. Three source classes wrap the program's own generators, GSL's, and the
 * engines of the C++ library and PCG. Each source owns its state, and reading moves it on, so
 * successive calls continue one stream. Jumping ahead opens a new source, counted from the seeded
 * start.
 */
#include "lab/generators.h"

#include <gsl/gsl_rng.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <pcg_random.hpp>
#include <random>
#include <sstream>
#include <type_traits>

#include "lab/gsl_errors.h"
#include "lab/lab_errors.h"
#include "lab/sample_counting.h"
#include "lab/views.h"
#include "platform/system_random.h"
#include "rng/lcg64.h"

namespace {

// Serves both as the upper limit of an unrestricted seed and as the largest output of lcg64.
constexpr uint64_t kAnySeed = std::numeric_limits<uint64_t>::max();

// The span is the largest offset, one less than the number of values, so the full 64-bit range
// still fits: 0 ... 2^64 - 1 has span 2^64 - 1, while its count would overflow.
TValueRange RangeOf(uint64_t min, uint64_t max) { return {min, max - min}; }

// The values a GSL generator gives: its declared range, but for zuf, which gives 1 ... 2^24
// (0 never comes, 2^24 about as often as any other value) where GSL declares 0 ... 2^24 - 1.
TValueRange GslRange(const gsl_rng_type* type) {
  // The second member is a span, not a maximum: 1 + (2^24 - 1) gives the largest value 2^24.
  if (std::string(type->name) == "zuf") return {1, (uint64_t{1} << 24) - 1};
  return RangeOf(type->min, type->max);
}

// The seeds a generator tells apart, where they are not every 64-bit integer: seeds s and
// s + M (or M - s) giving the same stream set the largest, seed 0 giving the stream of another
// seed the least. Measured by comparing streams (GSL's generators mostly keep 32 or 31 bits of
// the seed and take 0 for their default; the C++ library's LCGs reduce it modulo their
// modulus). Within these, ranf gives seeds 2k and 2k + 1 one stream, uni32 seeds 2k - 1 and 2k.
struct TSeedRange {
  // Both ends are included.
  uint64_t min, max;
};
// k31 is the largest 31-bit number and also the modulus 2^31 - 1, so limits of 1 and k31 - 1 are
// the nonzero residues of that modulus.
constexpr uint64_t k32 = 0xFFFFFFFFu, k31 = 0x7FFFFFFFu;

TSeedRange SeedRangeOf(const std::string& name) {
  static const std::map<std::string, TSeedRange> ranges = {
      {"platform32", {0, k32}},          {"lcg64", {0, kAnySeed}},
      {"std_mt19937_64", {0, kAnySeed}}, {"pcg32", {0, kAnySeed}},
      {"pcg64", {0, kAnySeed}},          {"std_minstd_rand", {1, k31 - 1}},
      {"std_knuth_b", {1, k31 - 1}},     {"std_ranlux48", {1, 2147483562}},
      {"fishman18", {1, k31 - 1}},       {"knuthran2", {1, k31 - 1}},
      {"minstd", {1, k31 - 1}},          {"ran0", {0, k31 - 1}},
      {"ran1", {1, k31 - 1}},            {"lecuyer21", {1, 2147483398}},
      {"ranlux", {1, 2147483562}},       {"ranlux389", {1, 2147483562}},
      {"knuthran", {0, (1u << 30) - 1}}, {"knuthran2002", {0, (1u << 30) - 1}},
      {"rand", {0, k31}},                {"rand48", {0, k32}},
      {"ranf", {0, k32}},                {"tt800", {0, k32}},
      {"vax", {0, k32}},                 {"fishman20", {1, k31 - 1}},
      {"fishman2x", {1, k31 - 1}},       {"gfsr4", {1, 1u << 30}},
      {"ranlxd1", {1, 1u << 31}},        {"ranlxd2", {1, 1u << 31}},
      {"uni", {1, 16383}},               {"uni32", {0, k31 - 1}},
      {"randu", {1, k31}},
      {"random8-bsd", {1, k31}},         {"random8-glibc2", {1, k31}},
      {"random8-libc5", {1, k31}},       {"ranlxs0", {1, k31}},
      {"ranlxs1", {1, k31}},             {"ranlxs2", {1, k31}},
      {"slatec", {1, 65535}},            {"coveyou", {1, 4294967290}},
  };
  const auto found = ranges.find(name);
  // A name without a row gets 1 ... 2^32 - 1, so a generator with other limits needs a row of its
  // own above.
  return found != ranges.end() ? found->second : TSeedRange{1, k32};  // the rest of GSL's
}

// One line on each generator of the GNU Scientific Library, by its name.
const std::map<std::string, std::string>& GslDescriptions() {
  // A GSL generator without a row here is still listed, since Catalogue falls back to a general
  // description.
  static const std::map<std::string, std::string> descriptions = {
      {"borosh13", "LCG x * 1812433253 mod 2^32 (Borosh and Niederreiter)"},
      {"cmrg", "combined multiple recursive generator (L'Ecuyer 1996)"},
      {"coveyou", "quadratic congruential x * (x + 1) mod 2^32 (Coveyou)"},
      {"fishman18", "LCG x * 62089911 mod 2^31 - 1 (Fishman and Moore)"},
      {"fishman20", "LCG x * 48271 mod 2^31 - 1 (Fishman)"},
      {"fishman2x", "L'Ecuyer's LCG combined with fishman20"},
      {"gfsr4", "four-tap shift-register sequence (Ziff 1998)"},
      {"knuthran", "lagged Fibonacci, Knuth's ran_array (1997 version)"},
      {"knuthran2", "second-order multiple recursive generator (Knuth)"},
      {"knuthran2002", "lagged Fibonacci, Knuth's ran_array (2002 version)"},
      {"lecuyer21", "LCG x * 40692 mod 2^31 - 249 (L'Ecuyer)"},
      {"minstd", "Park and Miller's minimal standard LCG x * 16807 mod 2^31 - 1"},
      {"mrg", "fifth-order multiple recursive generator (L'Ecuyer, Blouin, Coutre)"},
      {"mt19937", "Mersenne Twister MT19937 (2002 seeding)"},
      {"mt19937_1999", "Mersenne Twister MT19937 (1999 seeding)"},
      {"mt19937_1998", "Mersenne Twister MT19937 (1998 seeding)"},
      {"r250", "shift-register sequence x_n = x_{n-103} ^ x_{n-250} (Kirkpatrick and Stoll)"},
      {"ran0", "Numerical Recipes ran0: Park and Miller's LCG with a mask"},
      {"ran1", "Numerical Recipes ran1: minimal standard LCG with a shuffle"},
      {"ran2", "Numerical Recipes ran2: L'Ecuyer's combined LCG with a shuffle"},
      {"ran3", "Numerical Recipes ran3: Knuth's subtractive generator"},
      {"rand", "the old BSD rand(): LCG x * 1103515245 + 12345 mod 2^31"},
      {"rand48", "the Unix rand48: LCG mod 2^48, upper 32 bits"},
      {"random128-bsd", "BSD random() with 128 bytes of state"},
      {"random128-glibc2", "glibc 2 random() with 128 bytes of state"},
      {"random128-libc5", "libc5 random() with 128 bytes of state"},
      {"random256-bsd", "BSD random() with 256 bytes of state"},
      {"random256-glibc2", "glibc 2 random() with 256 bytes of state"},
      {"random256-libc5", "libc5 random() with 256 bytes of state"},
      {"random32-bsd", "BSD random() with 32 bytes of state"},
      {"random32-glibc2", "glibc 2 random() with 32 bytes of state"},
      {"random32-libc5", "libc5 random() with 32 bytes of state"},
      {"random64-bsd", "BSD random() with 64 bytes of state"},
      {"random64-glibc2", "glibc 2 random() with 64 bytes of state"},
      {"random64-libc5", "libc5 random() with 64 bytes of state"},
      {"random8-bsd", "BSD random() with 8 bytes of state (an LCG)"},
      {"random8-glibc2", "glibc 2 random() with 8 bytes of state (an LCG)"},
      {"random8-libc5", "libc5 random() with 8 bytes of state (an LCG)"},
      {"random-bsd", "BSD random() with its default 128 bytes of state"},
      {"random-glibc2", "glibc 2 random() with its default 128 bytes of state"},
      {"random-libc5", "libc5 random() with its default 128 bytes of state"},
      {"randu", "IBM's RANDU: LCG x * 65539 mod 2^31, notoriously bad in three dimensions"},
      {"ranf", "CRAY's RANF: LCG x * 44485709377909 mod 2^48"},
      {"ranlux", "Luscher's RANLUX, luxury level 3 (Hamilton and James)"},
      {"ranlux389", "Luscher's RANLUX, luxury level 4"},
      {"ranlxd1", "Luscher's RANLXD, double precision, luxury level 1"},
      {"ranlxd2", "Luscher's RANLXD, double precision, luxury level 2"},
      {"ranlxs0", "Luscher's RANLXS, single precision, luxury level 0"},
      {"ranlxs1", "Luscher's RANLXS, single precision, luxury level 1"},
      {"ranlxs2", "Luscher's RANLXS, single precision, luxury level 2"},
      {"ranmar", "RANMAR, lagged Fibonacci combined with an arithmetic sequence (Marsaglia, Zaman)"},
      {"slatec", "the SLATEC library's RAND, an LCG with 22-bit output"},
      {"taus", "maximally equidistributed combined Tausworthe generator (L'Ecuyer 1996)"},
      {"taus2", "taus with the improved seeding of L'Ecuyer (1999)"},
      {"taus113", "combined Tausworthe generator of period 2^113 (L'Ecuyer 1999)"},
      {"transputer", "the INMOS Transputer's LCG x * 1664525 mod 2^32"},
      {"tt800", "Matsumoto and Kurita's TT800, a twisted GFSR (forerunner of MT19937)"},
      {"uni", "Marsaglia's UNI, a 15-bit subtractive generator (SLATEC)"},
      {"uni32", "Marsaglia's UNI with 31-bit output"},
      {"vax", "the VAX's MTH$RANDOM: LCG x * 69069 + 1 mod 2^32"},
      {"waterman14", "LCG x * 1566083941 mod 2^32 (Waterman)"},
      {"zuf", "Petersen's ZUFALL, lagged Fibonacci with 24-bit output"},
  };
  return descriptions;
}

// One of the program's own generators with a state of its own: it outputs each new state.
template <class TState, TState (*Advance)(TState&), TState (*Jump)(TState, uint64_t)>
class TOwnSource final : public TValueSource, public TSelfCountingSource {
 public:
  // A fresh source starts with its state equal to the seed. The seed is kept apart from the state
  // because the name and the jumps need it after the state has moved on.
  TOwnSource(const char* name, TState seed) : TOwnSource(name, seed, seed) {}
  TOwnSource(std::string name, TState seed, TState state)
      : name_(std::move(name)), seed_(seed), state_(state) {}
  std::string Name() const override { return name_ + "@" + std::to_string(seed_); }
  std::optional<uint64_t> Seed() const override { return seed_; }
  // The output is the state itself, so the range is that of the whole type.
  TValueRange Range() const override { return RangeOf(0, std::numeric_limits<TState>::max()); }
  size_t Fill(uint64_t* out, size_t count) override {
    TState state = state_;
    for (size_t i = 0; i < count; ++i) out[i] = Advance(state);
    // Storing the state back lets the next Fill or CountSamples carry on where this one stopped.
    state_ = state;
    return count;
  }
  void CountSamples(TLabView view, const TBinner& binner, uint64_t N, uint32_t* counts) override {
    TState state = state_;
    // The generic lambda takes whatever function the binner passes as its own type, so the
    // counting loop is instantiated for that pair of generator and binning, without a virtual call
    // for each value.
    binner.WithBinFunction([&](const auto& bin) {
      CountSamplesOf(view, [&state] { return uint64_t{Advance(state)}; }, N, binner.Bins(),
                     counts, bin);
    });
    state_ = state;
  }
  std::unique_ptr<TValueSource> OpenAtValue(uint64_t values) const override {
    // The jump starts from the seed and not from the current state, so the position counts from
    // the start of the stream however much has been read. After 100 values, OpenAtValue(60) still
    // opens at the value with index 60. The new source keeps the seed, so it has the same name and
    // can jump in turn.
    return std::make_unique<TOwnSource>(name_, seed_, Jump(seed_, values));
  }

 private:
  std::string name_;
  TState seed_, state_;
};

using TPlatform32Source = TOwnSource<uint32_t, AdvanceRandSeed, JumpRandSeed>;
using TLcg64Source = TOwnSource<uint64_t, AdvanceLcg64State, Lcg64Jump>;

// A generator of the GNU Scientific Library, seeded with gsl_rng_set.
class TGslSource final : public TValueSource {
 public:
  TGslSource(const gsl_rng_type* type, uint64_t seed) : seed_(seed), range_(GslRange(type)) {
    // This has to come before the first GSL call, because GSL's default handler aborts the program
    // on an error. The checks after allocation and seeding turn an error into an exception under
    // the generator's name.
    InstallGslErrorHandler();
    rng_ = gsl_rng_alloc(type);
    ThrowIfGslError(type->name);
    gsl_rng_set(rng_, seed);
    ThrowIfGslError(type->name);
  }
  ~TGslSource() override { gsl_rng_free(rng_); }
  // The source owns rng_, and a copy would free the same generator twice.
  TGslSource(const TGslSource&) = delete;
  TGslSource& operator=(const TGslSource&) = delete;

  std::string Name() const override {
    return std::string(gsl_rng_name(rng_)) + "@" + std::to_string(seed_);
  }
  std::optional<uint64_t> Seed() const override { return seed_; }
  TValueRange Range() const override { return range_; }
  // A value outside the range ends the run: it must never reach the counts.
  size_t Fill(uint64_t* out, size_t count) override {
    // The function and state pointers stay the same through the loop, so they are fetched once and
    // called directly. The generator changes its state in place, which is why nothing is stored
    // back afterwards.
    unsigned long (*const get)(void*) = rng_->type->get;
    void* const state = rng_->state;
    const uint64_t min = static_cast<uint64_t>(range_.min), span = range_.span;
    for (size_t i = 0; i < count; ++i) {
      const unsigned long v = get(state);
      out[i] = v - min;
      // One comparison covers both ends, because a value below the minimum wraps round in the
      // unsigned subtraction. A 0 from zuf, whose minimum is 1, would become 2^64 - 1, far above
      // its span of 2^24 - 1.
      if (out[i] > span)
        throw TLabRunError(Name() + " gave " + std::to_string(v) + ", outside its range " +
                           std::to_string(min) + ".." + std::to_string(min + span));
    }
    return count;
  }

 private:
  uint64_t seed_;
  TValueRange range_;
  gsl_rng* rng_ = nullptr;
};

// The engine k steps after a given one, for the engines that jump ahead in O(log k): PCG's
// (advance) and the standard library's minimal standard LCG (a power of its multiplier).
template <class TEngine>
std::optional<TEngine> EngineAhead(const TEngine&, uint64_t) {
  // Engines without a jump of their own end up here, and OpenAtValue then returns null.
  return std::nullopt;
}

template <class TEngine>
  requires std::is_same_v<TEngine, pcg32> || std::is_same_v<TEngine, pcg64>
std::optional<TEngine> EngineAhead(const TEngine& engine, uint64_t k) {
  // The copy leaves the given engine where it is, so the seeded start can be used for further
  // jumps.
  TEngine ahead = engine;
  ahead.advance(k);
  return ahead;
}

// minstd_rand does not meet the constraint of the overload above, so this specialises the general
// template.
template <>
std::optional<std::minstd_rand> EngineAhead(const std::minstd_rand& engine, uint64_t k) {
  // The modulus is 2^31 - 1, so a product of two residues stays below 2^62 and cannot overflow 64
  // bits.
  constexpr uint64_t m = std::minstd_rand::modulus;
  std::ostringstream text;  // the engine's one state value, as the library writes it
  text << engine;
  uint64_t state = std::stoull(text.str()), power = std::minstd_rand::multiplier;
  // Square and multiply: power runs through the multiplier's powers 1, 2, 4, 8 and so on, and the
  // set bits of k choose which ones go into the state. For k = 5, binary 101, the first and the
  // fourth power are multiplied in, which makes the fifth. With k = 0 the state is unchanged.
  for (; k != 0; k >>= 1, power = power * power % m)
    if (k & 1u) state = state * power % m;
  // Seeding with a state restores it exactly, as it is already reduced. The constructor would
  // replace a 0 by 1, but 0 cannot arise: the modulus is prime and neither the state nor the
  // multiplier is a multiple of it.
  return std::minstd_rand(static_cast<std::minstd_rand::result_type>(state));
}

// An engine of the standard library or PCG, seeded through its constructor.
template <class TEngine>
class TEngineSource final : public TValueSource, public TSelfCountingSource {
 public:
  TEngineSource(std::string name, uint64_t seed)
      : TEngineSource(name, seed, TEngine(static_cast<typename TEngine::result_type>(seed))) {}
  TEngineSource(std::string name, uint64_t seed, const TEngine& start)
      : TEngineSource(std::move(name), seed, start, start) {}
  // start stays as seeded while engine moves on; the two differ from the outset only in a source
  // opened by a jump.
  TEngineSource(std::string name, uint64_t seed, const TEngine& start, const TEngine& engine)
      : name_(std::move(name)), seed_(seed), start_(start), engine_(engine) {}
  std::string Name() const override { return name_ + "@" + std::to_string(seed_); }
  std::optional<uint64_t> Seed() const override { return seed_; }
  TValueRange Range() const override { return RangeOf(TEngine::min(), TEngine::max()); }
  size_t Fill(uint64_t* out, size_t count) override {
    TEngine engine = engine_;  // a local copy the loop can keep in registers
    // Subtracting the engine's minimum matters for engines that do not start at 0: minstd_rand
    // gives 1 as its smallest value, which becomes offset 0.
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint64_t>(engine() - TEngine::min());
    engine_ = engine;
    return count;
  }
  void CountSamples(TLabView view, const TBinner& binner, uint64_t N, uint32_t* counts) override {
    TEngine engine = engine_;
    binner.WithBinFunction([&](const auto& bin) {
      // The offset is formed just as in Fill, so a value is the same whether it is counted here or
      // handed out. Both must change together.
      CountSamplesOf(
          view, [&engine] { return static_cast<uint64_t>(engine() - TEngine::min()); }, N,
          binner.Bins(), counts, bin);
    });
    engine_ = engine;
  }
  std::unique_ptr<TValueSource> OpenAtValue(uint64_t values) const override {
    // The jump is taken from the seeded engine, not from the current one, so values already read
    // do not shift the position.
    const std::optional<TEngine> ahead = EngineAhead(start_, values);
    if (!ahead) return nullptr;
    return std::make_unique<TEngineSource>(name_, seed_, start_, *ahead);
  }

 private:
  std::string name_;
  uint64_t seed_;
  TEngine start_;  // as seeded
  TEngine engine_;
};

using TMaker = std::function<std::unique_ptr<TValueSource>(uint64_t seed)>;

// The two members are tied by a rule: an entry whose name has no maker is taken to be GSL's. A new
// generator from elsewhere needs both, or OpenGenerator would look for it in GSL's list.
struct TCatalogue {
  std::vector<TGeneratorInfo> entries;
  std::map<std::string, TMaker> makers;  // the generators that are not GSL's
};

// Adds the entry and its maker together, so that an engine cannot be listed without a way to open
// it.
template <class TEngine>
void AddEngine(TCatalogue& catalogue, const std::string& name, const char* description) {
  const TSeedRange seeds = SeedRangeOf(name);
  catalogue.entries.push_back(
      {name, RangeOf(TEngine::min(), TEngine::max()), seeds.min, seeds.max, description});
  // The name is captured by value because the maker lives on in the catalogue after this call has
  // returned.
  catalogue.makers[name] = [name](uint64_t seed) -> std::unique_ptr<TValueSource> {
    return std::make_unique<TEngineSource<TEngine>>(name, seed);
  };
}

const TCatalogue& Catalogue() {
  // The static is initialised once, on the first call, and is constant from then on, so references
  // and pointers into it hold until the program ends. The order of the calls below is the order of
  // the listing.
  static const TCatalogue catalogue = [] {
    TCatalogue c;
    c.entries.push_back({"platform32", RangeOf(0, 0xFFFFFFFFu), 0, k32,
                         "the platform's 32-bit LCG x * 134775813 + 1 mod 2^32; outputs its state"});
    c.makers["platform32"] = [](uint64_t seed) -> std::unique_ptr<TValueSource> {
      // The cast loses nothing, since OpenGenerator has already refused seeds above 2^32 - 1 for
      // this entry.
      return std::make_unique<TPlatform32Source>("platform32", static_cast<uint32_t>(seed));
    };
    c.entries.push_back({"lcg64", RangeOf(0, kAnySeed), 0, kAnySeed,
                         "the program's 64-bit LCG x * 6364136223846793005 + 1 mod 2^64; outputs "
                         "its state"});
    c.makers["lcg64"] = [](uint64_t seed) -> std::unique_ptr<TValueSource> {
      return std::make_unique<TLcg64Source>("lcg64", seed);
    };
    // GSL's list ends with a null pointer. These generators get an entry but no maker, which is
    // how OpenGenerator recognises them.
    for (const gsl_rng_type** type = gsl_rng_types_setup(); *type != nullptr; ++type) {
      const auto found = GslDescriptions().find((*type)->name);
      const TSeedRange seeds = SeedRangeOf((*type)->name);
      c.entries.push_back({(*type)->name, GslRange(*type), seeds.min, seeds.max,
                           found != GslDescriptions().end() ? found->second
                                                            : "a generator of the GNU Scientific Library"});
    }
    AddEngine<std::mt19937_64>(c, "std_mt19937_64", "the C++ library's 64-bit Mersenne Twister");
    AddEngine<std::minstd_rand>(c, "std_minstd_rand", "the C++ library's LCG x * 48271 mod 2^31 - 1");
    AddEngine<std::ranlux48>(c, "std_ranlux48", "the C++ library's RANLUX, 48-bit, luxury 389");
    AddEngine<std::knuth_b>(c, "std_knuth_b", "the C++ library's minstd_rand0 with Knuth's shuffle");
    AddEngine<pcg32>(c, "pcg32", "O'Neill's PCG XSH RR 64/32: a 64-bit LCG, permuted output");
    AddEngine<pcg64>(c, "pcg64", "O'Neill's PCG XSL RR 128/64: a 128-bit LCG, permuted output");
    return c;
  }();
  return catalogue;
}

// The Levenshtein distance: the fewest insertions, deletions and replacements that turn a into b.
// A single row of the table is kept and rewritten for each letter of a. For "ab" and "b" the row
// goes from 0 1 through 1 1 to 2 1, and its last number, 1, is the distance. Swapped neighbours
// count as two replacements, so "pcg23" is 2 away from "pcg32".
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous row's number one column to the left, which row[j - 1] no longer has once
    // it is overwritten.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      // The three candidates are dropping a letter of a, inserting one of b, and matching or
      // replacing, which costs nothing when the letters agree.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

const std::vector<TGeneratorInfo>& GeneratorCatalogue() { return Catalogue().entries; }

// A linear search with exact, case-sensitive comparison. The pointer leads into the static
// catalogue, so the caller must not free it.
const TGeneratorInfo* FindGenerator(const std::string& name) {
  for (const TGeneratorInfo& info : GeneratorCatalogue())
    if (info.name == name) return &info;
  return nullptr;
}

std::vector<std::string> NearestGeneratorNames(const std::string& name) {
  std::vector<std::pair<size_t, std::string>> ranked;
  for (const TGeneratorInfo& info : GeneratorCatalogue())
    ranked.emplace_back(EditDistance(name, info.name), info.name);
  // A stable sort keeps names of equal distance in catalogue order, so the suggestions do not
  // vary. For "ran4" the names ran0 to ran3, rand and ranf are all 1 away, and the three listed
  // first are returned.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> names;
  for (size_t i = 0; i < ranked.size() && i < 3; ++i) names.push_back(ranked[i].second);
  return names;
}

const TGeneratorInfo& GeneratorNamed(const std::string& name) {
  const TGeneratorInfo* info = FindGenerator(name);
  if (info != nullptr) return *info;
  std::string message = "unknown generator '" + name + "'; nearest:";
  for (const std::string& near : NearestGeneratorNames(name)) message += " " + near;
  throw TLabArgumentError(message + " (see rngchisq-cli generators)");
}

std::unique_ptr<TValueSource> OpenGenerator(const std::string& name, uint64_t seed) {
  const TGeneratorInfo& info = GeneratorNamed(name);
  // Both limits are allowed seeds. The check comes before a source is made because the makers
  // convert the seed without testing it.
  if (seed < info.minSeed || seed > info.maxSeed)
    throw TLabArgumentError(name + " takes a seed from " + std::to_string(info.minSeed) + " to " +
                            std::to_string(info.maxSeed));
  const auto maker = Catalogue().makers.find(name);
  if (maker != Catalogue().makers.end()) return maker->second(seed);
  // The search needs no end test: GeneratorNamed has accepted the name and it has no maker, so its
  // entry was made from this same list.
  const gsl_rng_type** type = gsl_rng_types_setup();
  while (name != (*type)->name) ++type;  // every other name is GSL's
  return std::make_unique<TGslSource>(*type, seed);
}
