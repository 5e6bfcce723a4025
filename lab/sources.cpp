/*
 * Turns a source's name into a spec and a spec into an open source. ParseSourceSpec goes by the
 * text's form, the catalogue and the file system; OpenSource then opens a generator, a text stream
 * or a binary stream. A generator's missing seed stays empty until WithClockSeed draws one from
 * the performance counter.
 */
#include "lab/sources.h"

#include <unistd.h>

#include <charconv>
#include <limits>

#include "lab/generators.h"
#include "lab/lab_errors.h"
#include "lab/streams.h"
#include "platform/performance_counter.h"

TSourceSpec ParseSourceSpec(const std::string& text) {
  if (text == "-") return {TSourceSpec::TKind::Stream, text, std::nullopt};
  const size_t at = text.find('@');
  if (at != std::string::npos) {
    const std::string name = text.substr(0, at), seedText = text.substr(at + 1);
    const TGeneratorInfo& info = GeneratorNamed(name);
    uint64_t seed = 0;
    const char* end = seedText.data() + seedText.size();
    const auto [ptr, ec] = std::from_chars(seedText.data(), end, seed);
    // from_chars stops at the first character that is no digit, so ptr != end rejects 12x, and ec
    // catches a number beyond 64 bits.
    if (seedText.empty() || ec != std::errc() || ptr != end || seed < info.minSeed ||
        seed > info.maxSeed)
      throw TLabArgumentError(text + ": " + name + " takes a decimal seed from " +
                              std::to_string(info.minSeed) + " to " + std::to_string(info.maxSeed));
    return {TSourceSpec::TKind::Generator, name, seed};
  }
  if (FindGenerator(text) != nullptr) return {TSourceSpec::TKind::Generator, text, std::nullopt};
  if (text.find_first_of("/.") != std::string::npos || access(text.c_str(), F_OK) == 0)
    return {TSourceSpec::TKind::Stream, text, std::nullopt};
  GeneratorNamed(text);  // neither a file nor a generator: name the nearest generators
  return {TSourceSpec::TKind::Stream, text, std::nullopt};
}

TSourceSpec WithClockSeed(TSourceSpec spec) {
  if (spec.kind == TSourceSpec::TKind::Generator && !spec.seed) {
    const TGeneratorInfo& info = GeneratorNamed(spec.text);
    const uint64_t count = PerformanceCounter();
    // The full range is a case of its own because its size, 2^64, would wrap to a divisor of 0.
    // With seeds 1 to 10, a count of 25 gives 1 + 25 % 10 = 6.
    spec.seed = info.minSeed == 0 && info.maxSeed == std::numeric_limits<uint64_t>::max()
                    ? count
                    : info.minSeed + count % (info.maxSeed - info.minSeed + 1);
  }
  return spec;
}

std::unique_ptr<TValueSource> OpenSource(const TSourceSpec& spec, const TStreamFormat& format) {
  // A seed drawn here is not written back to spec.
  if (spec.kind == TSourceSpec::TKind::Generator)
    return OpenGenerator(spec.text, WithClockSeed(spec).seed.value());
  if (format.text) return OpenTextStream(spec.text, format.lo, format.hi);
  return OpenBinaryStream(spec.text, format.wordBits);
}
