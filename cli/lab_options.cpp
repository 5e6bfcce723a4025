/*
 * Turns the lab's option texts and source names into typed values, opens the sources and turns lab
 * errors into messages and exit statuses. ReadStreamFormat needs the specs from ReadSources to
 * know whether a stream is among them, and OpenSources needs the results of both. A bad option
 * value throws a usage error worded from the same option spec that names the option.
 * SetUpLabCommand wraps such steps and gives the caller a status only when one of the lab errors
 * it catches ended them.
 */
#include "cli/lab_options.h"

#include <ostream>

#include "cli/exit_status.h"
#include "lab/lab_errors.h"
#include "lab/level_text.h"
#include "platform/error_text.h"

// The second text of a spec follows "takes" in the message of Bad, so it must read on from there:
// "--word takes 8, 16, 32 or 64".
const TOptionSpec kFormatOption{"--format", "text, json or csv"};
const TOptionSpec kLevelOption{"--level", "a number between 0 and 0.5, such as 0.0001"};
const TOptionSpec kWordOption{"--word", "8, 16, 32 or 64"};
const TOptionSpec kTextOption{
    "--text", "LO..HI, two integers of 64 bits with LO < HI and at most 2^64 values"};

namespace {

// Being noreturn, it can end ReadFormat without a return value, and the callers may use a checked
// optional right after it.
[[noreturn]] void Bad(const TOptionSpec& option) {
  throw TUsageError(option.name + " takes " + option.value);
}

}  // namespace

TOutputFormat ReadFormat(const TCommandLine& line) {
  const std::optional<std::string> format = line.Value(kFormatOption.name);
  if (!format || *format == "text") return TOutputFormat::Text;
  if (*format == "json") return TOutputFormat::Json;
  if (*format == "csv") return TOutputFormat::Csv;
  Bad(kFormatOption);
}

// Nothing means that the option was not given; a text that is no valid level throws instead, so
// the two cannot be confused.
std::optional<Extended> ReadLevel(const TCommandLine& line) {
  const std::optional<std::string> text = line.Value(kLevelOption.name);
  if (!text) return std::nullopt;
  const std::optional<Extended> level = LevelFromText(*text);
  if (!level) Bad(kLevelOption);
  return *level;
}

TStreamFormat ReadStreamFormat(const TCommandLine& line, const std::vector<TSourceSpec>& sources) {
  const std::optional<std::string> word = line.Value(kWordOption.name);
  const std::optional<std::string> text = line.Value(kTextOption.name);
  TStreamFormat stream;
  if (word) {
    // Compared as text, so "08" is refused, and stoi below sees only these four strings.
    if (*word != "8" && *word != "16" && *word != "32" && *word != "64") Bad(kWordOption);
    if (text) throw TUsageError("--word does not apply to --text streams");
    stream.wordBits = std::stoi(*word);
  }
  if (text) {
    const std::optional<TStreamFormat> range = ParseTextRange(*text);
    if (!range) Bad(kTextOption);
    // Replaces the whole format, which loses no word size since --word with --text was refused
    // above.
    stream = *range;
  }
  bool streams = false;
  for (const TSourceSpec& spec : sources) streams = streams || spec.kind == TSourceSpec::TKind::Stream;
  // One stream among the sources is enough for the options to apply. At most one of the two is
  // given here, so the message names the right one.
  if ((word || text) && !streams)
    throw TUsageError(std::string(word ? "--word" : "--text") +
                      " applies to files and standard input, and every source here is a "
                      "generator");
  return stream;
}

std::vector<TSourceSpec> ReadSources(const std::string& command,
                                     const std::vector<std::string>& names) {
  if (names.empty() || names.size() > 2)
    throw TUsageError(command + " takes one or two sources: NAME@SEED, a file or - (see --help)");
  std::vector<TSourceSpec> specs;
  for (const std::string& name : names) specs.push_back(ParseSourceSpec(name));
  // Standard input can be read through only once; "-" beside a file or a generator is accepted.
  if (names.size() == 2 && names[0] == "-" && names[1] == "-")
    throw TUsageError("standard input can be one source only");
  return specs;
}

// The specs are taken by value, so the clock seeds filled in here do not reach the caller's list.
std::vector<std::unique_ptr<TValueSource>> OpenSources(std::vector<TSourceSpec> specs,
                                                       const TStreamFormat& stream,
                                                       std::ostream& err) {
  std::string seeds;
  for (TSourceSpec& spec : specs) {
    if (spec.kind != TSourceSpec::TKind::Generator || spec.seed) continue;
    spec = WithClockSeed(spec);
    seeds += " " + spec.text + "@" + std::to_string(*spec.seed);
  }
  // Written before any source is opened, so the seeds are on err even when opening one throws.
  if (!seeds.empty()) err << "seeds:" << seeds << std::endl;
  std::vector<std::unique_ptr<TValueSource>> opened;
  for (const TSourceSpec& spec : specs) opened.push_back(OpenSource(spec, stream));
  return opened;
}

// Exceptions other than the lab errors caught here pass through to the caller.
std::optional<int> SetUpLabCommand(const std::function<void()>& setup, std::ostream& err) {
  try {
    setup();
  } catch (const TLabParamError& error) {
    err << "error: --" << error.Parameter() << " takes " << error.Range() << std::endl;
    return kExitBadArguments;
  } catch (const TLabArgumentError& error) {
    err << "error: " << error.what() << std::endl;
    return kExitBadArguments;
  } catch (const TLabRunError& error) {
    err << "error: " << ErrorBoxText(error.what()) << std::endl;
    return kExitRunFailed;
  }
  return std::nullopt;
}
