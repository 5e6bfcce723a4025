// The bytes view of a file gives the chi-square of the ent program (a test-only oracle).

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "lab/lab_run.h"
#include "lab/lab_testing.h"
#include "lab/sources.h"

namespace {

// The chi-square ent -t prints for a file: the fourth field of its second line.
double EntChiSquare(const std::string& path) {
  // The single quotes keep a path with spaces one argument of the shell that popen starts.
  FILE* pipe = popen(("/usr/bin/ent -t '" + path + "'").c_str(), "r");
  // A chi-square is never negative, so -1 can stand for a failed run; the test asserts ent >= 0
  // before comparing.
  if (pipe == nullptr) return -1;
  std::string text;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  pclose(pipe);
  std::istringstream lines(text);
  std::string header, row;
  std::getline(lines, header);
  std::getline(lines, row);
  std::istringstream fields(row);
  std::string field;
  // Four reads leave the fourth field in place. Without any output the row is empty, field stays
  // empty and the result is -1.
  for (int i = 0; i < 4; ++i) std::getline(fields, field, ',');
  return field.empty() ? -1 : std::stod(field);
}

TEST(LabBytes, ChiSquareEqualsEnts) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i * 7919 % 10007) + " of text\n";
  std::vector<uint8_t> skewed = FixedBytes(100001, 7);
  // Clearing the top bit of each third byte makes values below 128 too frequent, which gives a
  // large statistic.
  for (size_t i = 0; i < skewed.size(); i += 3) skewed[i] &= 0x7F;
  const struct {
    const char* label;
    std::vector<uint8_t> bytes;
  } files[] = {
      {"random", FixedBytes(1 << 20, 1)},
      {"odd length", FixedBytes(12345, 2)},
      {"text", std::vector<uint8_t>(text.begin(), text.end())},
      {"skewed", skewed},
      {"zeros", std::vector<uint8_t>(5000, 0)},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.label);
    const TTempFile file("ent", f.bytes);
    const double ent = EntChiSquare(file.Path());
    ASSERT_GE(ent, 0) << "ent gave no chi-square";
    TLabParams params;
    params.view = TLabView::Bytes;
    // One trial as long as the file makes chiSquare[0] cover the same bytes that ent reads.
    params.samples = f.bytes.size();
    params.trials = 1;
    // The lengths 12345 and 100001 leave one byte over after whole 32-bit words, so the tail of a
    // file is tested too.
    for (int word : {8, 32}) {
      TStreamFormat format;
      format.wordBits = word;
      const auto source = OpenSource({TSourceSpec::TKind::Stream, file.Path(), {}}, format);
      const TLabRun run = RunLab(params, {source.get()});
      // 5e-7 is half a unit of the sixth decimal. The relative part matters for large statistics:
      // 5000 zeros give 5000 * 255 = 1275000, which adds about 1.3e-6.
      EXPECT_NEAR(static_cast<double>(run.sources[0].chiSquare[0]), ent, 5e-7 + 1e-12 * ent)
          << "word " << word;
    }
  }
}

}  // namespace
