#include "lab/sources.h"

#include <unistd.h>

#include <charconv>
#include <limits>

#include "lab/generators.h"
#include "lab/integer_text.h"
#include "lab/lab_errors.h"
#include "lab/streams.h"
#include "platform/error_text.h"
#include "platform/performance_counter.h"

std::optional<TStreamFormat> ParseTextRange(const std::string& text) {
  const size_t at = text.find("..");
  if (at == std::string::npos) return std::nullopt;
  const std::optional<TInt128> lo = ParseInteger64(text.substr(0, at));
  const std::optional<TInt128> hi = ParseInteger64(text.substr(at + 2));
  if (!lo || !hi || *lo >= *hi || *hi - *lo > TInt128(~uint64_t{0})) return std::nullopt;
  TStreamFormat format;
  format.text = true;
  format.lo = *lo;
  format.hi = *hi;
  return format;
}

namespace {

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::string NearestText(const std::string& name) {
  std::string text;
  for (const std::string& near : NearestGeneratorNames(name)) text += " " + near;
  return text + " (see rngchisq-cli generators)";
}

}  // namespace

TSourceSpec ParseSourceSpec(const std::string& text) {
  const TSourceSpec stream{TSourceSpec::TKind::Stream, text, std::nullopt};
  if (text == "-" || text.find('/') != std::string::npos) return stream;
  const size_t at = text.find('@');
  const std::string name = text.substr(0, at);
  const TGeneratorInfo* info = FindGenerator(name);
  if (info != nullptr && at != std::string::npos) {
    const std::string seedText = text.substr(at + 1);
    uint64_t seed = 0;
    const char* end = seedText.data() + seedText.size();
    const auto [ptr, ec] = std::from_chars(seedText.data(), end, seed);
    if (seedText.empty() || ec != std::errc() || ptr != end || seed < info->minSeed ||
        seed > info->maxSeed)
      throw TLabArgumentError(EscapedText(text) + ": " + info->name + " takes a decimal seed from " +
                              std::to_string(info->minSeed) + " to " +
                              std::to_string(info->maxSeed));
    return {TSourceSpec::TKind::Generator, info->name, seed};
  }
  if (info != nullptr) {
    if (FileExists(text))
      throw TLabArgumentError("'" + EscapedText(text) + "' names both a generator and a file "
                              "here: write " + info->name + "@SEED for the generator, ./" +
                              EscapedText(text) + " for the file");
    return {TSourceSpec::TKind::Generator, info->name, std::nullopt};
  }
  if (FileExists(text) || (at == std::string::npos && text.find('.') != std::string::npos))
    return stream;  // a file, or a name that can only be meant as one (opening it will say why not)
  if (at != std::string::npos)
    throw TLabArgumentError("unknown generator '" + EscapedText(name) + "' (and no file is named " +
                            EscapedText(text) + "); nearest:" + NearestText(name));
  throw TLabArgumentError("neither a file nor a generator is named '" + EscapedText(text) +
                          "'; nearest generators:" + NearestText(text));
}

TSourceSpec WithClockSeed(TSourceSpec spec) {
  if (spec.kind == TSourceSpec::TKind::Generator && !spec.seed) {
    const TGeneratorInfo& info = GeneratorNamed(spec.text);
    const uint64_t count = PerformanceCounter();
    spec.seed = info.minSeed == 0 && info.maxSeed == std::numeric_limits<uint64_t>::max()
                    ? count
                    : info.minSeed + count % (info.maxSeed - info.minSeed + 1);
  }
  return spec;
}

std::unique_ptr<TValueSource> OpenSource(const TSourceSpec& spec, const TStreamFormat& format) {
  if (spec.kind == TSourceSpec::TKind::Generator)
    return OpenGenerator(spec.text, WithClockSeed(spec).seed.value());
  if (format.text) return OpenTextStream(spec.text, format.lo, format.hi);
  return OpenBinaryStream(spec.text, format.wordBits);
}
