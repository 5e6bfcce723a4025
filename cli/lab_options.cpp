#include "cli/lab_options.h"

#include <ostream>

#include "lab/integer_text.h"
#include "lab/lab_errors.h"
#include "lab/level_text.h"

namespace {

// LO..HI, each a 64-bit integer, LO <= HI, at most 2^64 values.
void ParseTextRange(const std::string& text, TStreamFormat& stream) {
  const auto [lo, hi] = IntegerPair(text, "..");
  if (!lo || !hi || *lo > *hi || *hi - *lo > TInt128(~uint64_t{0}))
    throw TLabArgumentError("--text takes LO..HI, two integers of 64 bits with LO <= HI and "
                            "at most 2^64 values between");
  stream.text = true;
  stream.lo = *lo;
  stream.hi = *hi;
}

}  // namespace

TOutputFormat ParseFormat(const std::string& format) {
  if (format == "json") return TOutputFormat::Json;
  if (format == "csv") return TOutputFormat::Csv;
  if (format != "text") throw TLabArgumentError("--format takes text, json or csv");
  return TOutputFormat::Text;
}

uint64_t IntegerOption(const std::string& name, const std::string& text, uint64_t min,
                       uint64_t max) {
  const std::optional<TInt128> value = ParseInteger64(text);
  if (!value || *value < min || *value > max)
    throw TLabArgumentError(name + " takes an integer from " + std::to_string(min) + " to " +
                            std::to_string(max));
  return static_cast<uint64_t>(*value);
}

TIntegerPair IntegerPair(const std::string& text, const std::string& separator) {
  const size_t at = text.find(separator);
  if (at == std::string::npos) return {};
  return {ParseInteger64(text.substr(0, at)), ParseInteger64(text.substr(at + separator.size()))};
}

Extended ParseLevel(const std::string& text) {
  const std::optional<Extended> level = LevelFromText(text);
  if (!level) throw TLabArgumentError("--level takes a number between 0 and 0.5, such as 0.0001");
  return *level;
}

TStreamFormat ParseStreamFormat(const std::string& word, const std::string& text) {
  TStreamFormat stream;
  if (!word.empty()) {
    if (word != "8" && word != "16" && word != "32" && word != "64")
      throw TLabArgumentError("--word takes 8, 16, 32 or 64");
    if (!text.empty()) throw TLabArgumentError("--word does not apply to --text streams");
    stream.wordBits = std::stoi(word);
  }
  if (!text.empty()) ParseTextRange(text, stream);
  return stream;
}

std::vector<TSourceSpec> ParseSources(const std::string& command,
                                      const std::vector<std::string>& names) {
  if (names.empty() || names.size() > 2)
    throw TLabArgumentError(command +
                            " takes one or two sources: NAME@SEED, a file or - (see --help)");
  std::vector<TSourceSpec> specs;
  for (const std::string& name : names) specs.push_back(ParseSourceSpec(name));
  if (names.size() == 2 && names[0] == "-" && names[1] == "-")
    throw TLabArgumentError("standard input can be one source only");
  return specs;
}

std::vector<std::unique_ptr<TValueSource>> OpenSources(std::vector<TSourceSpec> specs,
                                                       const TStreamFormat& stream,
                                                       std::ostream& err) {
  std::string seeds;
  for (TSourceSpec& spec : specs) {
    if (spec.kind != TSourceSpec::TKind::Generator || spec.seed) continue;
    spec = WithClockSeed(spec);
    seeds += " " + spec.text + "@" + std::to_string(*spec.seed);
  }
  if (!seeds.empty()) err << "seeds:" << seeds << std::endl;
  std::vector<std::unique_ptr<TValueSource>> opened;
  for (const TSourceSpec& spec : specs) opened.push_back(OpenSource(spec, stream));
  return opened;
}
