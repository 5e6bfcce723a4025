// The battery command as a user starts it: tiers, verdicts, doubling lengths through standard
// input, the formats, bad arguments and Ctrl+C.

#include <gtest/gtest.h>
#include <signal.h>

#include <nlohmann/json.hpp>

#include "cli/battery_command.h"
#include "cli/runner_testing.h"
#include "lab/lab_testing.h"

namespace {

// Each refused case breaks a different rule of ParseSize: no digits, an unknown unit, a sign, a
// fraction, a doubled unit letter, or a value beyond 64 bits. 16P and 16384P lie on either side of
// that last limit, as 16384P would be exactly 2^64.
TEST(BatterySize, ReadsBytesWithBinaryUnits) {
  const struct {
    const char* text;
    std::optional<uint64_t> size;
  } cases[] = {
      {"64K", uint64_t{1} << 16}, {"1m", uint64_t{1} << 20},   {"1G", uint64_t{1} << 30},
      {"1T", uint64_t{1} << 40},  {"3MiB", uint64_t{3} << 20}, {"10KB", 10240},
      {"4096", 4096},             {"16P", uint64_t{1} << 54},  {"16384P", std::nullopt},
      {"", std::nullopt},         {"1X", std::nullopt},        {"K", std::nullopt},
      {"-1M", std::nullopt},      {"1.5G", std::nullopt},      {"1MM", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSize(c.text), c.size) << c.text;
}

// Runs a flawed and a good generator together and expects status 3, since one failing source is
// enough. The good generator alone must then give 0, which shows that the failure does not come
// from the battery itself.
TEST(CliBattery, FailsAFlawedGeneratorBesideAGoodOneAndSaysHowTheStreamsAreRead) {
  const TRun run = RunCli({"battery", "--tier", "quick", "--start", "4M", "randu@1", "pcg64@1"});
  EXPECT_EQ(run.status, 3) << run.err;
  // Both sources carry a seed, so there is no clock seed to report.
  EXPECT_EQ(run.err, "");
  for (const char* text :
       {"battery quick: 8 tests", "length: 4 MiB", "randu@1 read once in order",
        "pcg64@1 made in blocks on ", "randu@1: fail at 4 MiB", "pcg64@1: pass at 4 MiB"})
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  const TRun good = RunCli({"battery", "--tier", "quick", "--start", "4M", "mt19937@3"});
  EXPECT_EQ(good.status, 0) << good.out;
}

// The planned lengths are 1, 2, 4 and 8 MiB. The first two see only good bytes and pass; at 4 MiB
// half the data is zeros, so the source fails and the fourth length must not be judged.
TEST(CliBattery, UntilDoublesThroughStandardInputAndStopsAtTheFirstFailingLength) {
  // 2 MiB of good bytes, then zeros to 8 MiB.
  std::vector<uint8_t> bytes = FixedBytes(2 << 20, 5);
  // The input covers all 8 MiB, so the run stops because of the verdict and not because the data
  // ends.
  bytes.resize(8 << 20, 0);
  const TTempFile file("battery_stream.bin", bytes);
  const TRun run = RunCli({"battery", "--tier", "quick", "--until", "8M", "--format", "json", "-"},
                          "C", file.Path());
  EXPECT_EQ(run.status, 3) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["lengths_planned"], (std::vector<uint64_t>{1 << 20, 2 << 20, 4 << 20, 8 << 20}));
  // Must be an assertion that ends the test, since the lines below index into the array.
  ASSERT_EQ(json["lengths"].size(), 3u);
  EXPECT_EQ(json["lengths"][1]["sources"][0]["verdict"], "pass");
  EXPECT_EQ(json["lengths"][2]["sources"][0]["verdict"], "fail");
  EXPECT_EQ(json["sources"][0]["failed_at"], 4 << 20);
  EXPECT_EQ(json["last_length"], 4 << 20);
  EXPECT_EQ(json["sources"][0]["stream"], "in order");

  // The same input as text with a forced progress line: progress belongs on stderr, and the lines
  // of the lengths on stdout must still start at the beginning of a line.
  const TRun text =
      RunCli({"battery", "--tier", "quick", "--until", "8M", "--progress", "-"}, "C", file.Path());
  EXPECT_EQ(text.status, 3);
  EXPECT_NE(text.err.find("\rMiB "), std::string::npos) << text.err;  // the progress line
  for (const char* line : {"\n1 MiB     pass", "\n2 MiB     pass", "\n4 MiB     fail",
                           "\n-: fail at 4 MiB\n"})
    EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;
  // No line for the length after the failing one.
  EXPECT_EQ(text.out.find("\n8 MiB"), std::string::npos);
}

// Runs the same seeded command in both formats, so the results must agree, and walks the JSON
// tests source by source against the CSV rows in order.
TEST(CliBattery, JsonAndCsvCarryTheSameRows) {
  const std::vector<std::string> args = {"battery", "--tier", "quick", "--start", "2M",
                                         "randu@2", "mt19937@2"};
  std::vector<std::string> json = args, csv = args;
  json.insert(json.end(), {"--format", "json"});
  csv.insert(csv.end(), {"--format", "csv"});
  const TRun jsonRun = RunCli(json), csvRun = RunCli(csv);
  EXPECT_EQ(jsonRun.status, 3);
  EXPECT_EQ(csvRun.status, 3);
  const nlohmann::json parsed = nlohmann::json::parse(jsonRun.out);
  std::vector<std::string> rows;
  std::istringstream lines(csvRun.out);
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "source,length,test,options,samples,statistic,p_value,retest_p_value,verdict");
  // Row 0 is the header, compared above.
  size_t row = 1;
  for (size_t s = 0; s < 2; ++s)
    for (const nlohmann::json& test : parsed["lengths"][0]["sources"][s]["tests"]) {
      if (!test["judged"]) continue;  // randu's bytes: its range is not 2^k values
      ASSERT_LT(row, rows.size());
      // Rebuilds the columns from source to samples; 2097152 is the 2 MiB of --start in bytes. The
      // statistic and the probabilities are not compared.
      const std::string start = parsed["sources"][s]["name"].get<std::string>() + ",2097152," +
                                test["test"].get<std::string>() + "," +
                                test["options"].get<std::string>() + "," +
                                std::to_string(test["samples"].get<uint64_t>()) + ",";
      EXPECT_EQ(rows[row].substr(0, start.size()), start);
      // The verdict is the last column, so the text after the last comma is enough.
      EXPECT_EQ(rows[row].substr(rows[row].rfind(',') + 1), test["verdict"]);
      ++row;
    }
  // Every CSV row has been matched, so there are none that the JSON lacks.
  EXPECT_EQ(row, rows.size());
  EXPECT_GT(row, 1 + parsed["tests"].size());  // rows of both sources
}

// Without --tier the list holds all three tiers; with it, the output starts with the named tier
// and leaves out standard, although standard is the default for a run.
TEST(CliBattery, ListsTheTiers) {
  const TRun all = RunCli({"battery", "--list"});
  EXPECT_EQ(all.status, 0);
  for (const char* text : {"quick: ", "standard: ", "deep: ", "--bins 4096\n", "--bits 0..3\n"})
    EXPECT_NE(all.out.find(text), std::string::npos) << text;
  const TRun quick = RunCli({"battery", "--list", "--tier", "quick"});
  EXPECT_EQ(quick.out.rfind("quick: ", 0), 0u);
  EXPECT_EQ(quick.out.find("standard: "), std::string::npos);
}

// Compares the whole of stderr, so a change of wording in a message or in an option's value text
// shows up here. The last case is no usage error: the command line is fine but standard input is
// empty. Without --until the first length is the tier's own, 16777216 bytes or 16 MiB for quick.
TEST(CliBattery, RefusesBadArgumentsWithStatus2AndUnreadableInputWith1) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"battery", "--tier", "huge", "pcg64@1"}, 2, "error: --tier takes quick, standard or deep\n"},
      {{"battery", "--until", "1X", "pcg64@1"}, 2,
       "error: --until takes a size from 16 bytes to 1024P: bytes, or a number with K, M, G, T "
       "or P (binary units), such as 64K or 1G\n"},
      {{"battery", "pcg64@1", "pcg32@1", "mt19937@1"}, 2,
       "error: battery takes one or two sources: NAME@SEED, a file or - (see --help)\n"},
      {{"battery", "--list", "pcg64@1"}, 2, "error: --list takes no sources\n"},
      {{"battery", "--level", "0.7", "pcg64@1"}, 2,
       "error: --level takes a number between 0 and 0.5, such as 0.0001\n"},
      {{"battery", "--tier", "quick", "-"}, 1,
       "error: standard input: input ended after 0 bytes; the first length needs 16777216.\n"},
  };
  for (const auto& c : cases) {
    const TRun run = RunCli(c.args);
    EXPECT_EQ(run.status, c.status) << c.message;
    EXPECT_EQ(run.err, c.message);
  }
}

// Plans lengths up to 1T so that the run is still busy when the signal arrives.
TEST(CliBattery, CtrlCEndsWithStatus130AfterTheLastWholeLength) {
  const TSpawned spawned =
      SpawnCli({"battery", "--tier", "quick", "--until", "1T", "--jobs", "2", "pcg64@1"});
  ASSERT_GT(spawned.pid, 0);
  // Sending the signal earlier could stop the run before any length is judged, and the check for
  // the 1 MiB line would fail.
  WaitUntilWritten(spawned.outPath);  // the first length is out
  ASSERT_EQ(kill(spawned.pid, SIGINT), 0);
  const TRun run = FinishCli(spawned);
  EXPECT_EQ(run.status, 130);
  // The length judged before the signal must still be in the output, followed by the note of the
  // interruption.
  EXPECT_NE(run.out.find("\n1 MiB     pass"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\ninterrupted after "), std::string::npos) << run.out;
}

}  // namespace
