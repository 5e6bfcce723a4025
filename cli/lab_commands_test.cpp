// The lab's commands of the runner as a user starts them: output, messages and exit status.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/runner_testing.h"
#include "lab/generators.h"
#include "lab/lab_testing.h"
#include "lab/test_catalogue.h"

namespace {

// Counts line ends, so a last line without one is not counted.
size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// The line count equals the size of the catalogue, so a heading or a wrapped description would
// break this test.
TEST(CliLab, GeneratorsListsTheWholeCatalogue) {
  const TRun run = RunCli({"generators"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Lines(run.out), GeneratorCatalogue().size());
  // The space after each name keeps a longer name with the same beginning from matching.
  for (const char* line : {"randu ", "mt19937 ", "ranlxd2 ", "slatec ", "pcg64 ", "std_knuth_b "})
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
  // The line end in front ties the match to the start of a line, so randu must not be the first
  // generator listed.
  const size_t randu = run.out.find("\nrandu ");
  ASSERT_NE(randu, std::string::npos);
  // Cuts out the randu line alone. The spaces around the range make sure that both bounds are
  // matched whole.
  EXPECT_NE(run.out.substr(randu, run.out.find('\n', randu + 1) - randu).find(" 1..2147483647 "),
            std::string::npos);
}

TEST(CliLab, ExitStatusFollowsTheVerdicts) {
  // The options stand before, between and after the operands on purpose. randu passes as single
  // values and as coarse pairs, but its triples lie on a few planes, so the triples view fails it,
  // also when mt19937 beside it is sound.
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"test", "triples", "--bins", "16", "randu@1", "--trials", "5"}, 3},
      {{"test", "bins", "--bins", "16", "--trials", "20", "randu@1"}, 0},
      {{"test", "--trials", "20", "pairs", "mt19937@5", "randu@1", "--samples", "20000"}, 0},
      {{"test", "triples", "mt19937@5", "--bins", "16", "randu@1", "--trials", "3"}, 3},
  };
  for (const auto& c : cases) {
    const TRun run = RunCli(c.args);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("randu@1"), std::string::npos);
  }
}

// A generator named without a seed gets one and reports it on the error stream; running again with
// that seed must give the same output and no report.
TEST(CliLab, ClockSeedsAreReportedAndRepeatTheRun) {
  const TRun first = RunCli({"test", "bins", "mt19937", "--trials", "3", "--format", "csv"});
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(first.err.rfind("seeds: mt19937@", 0), 0u) << first.err;
  // Drops the 7 characters of "seeds: " in front and the line end behind. "seeds: mt19937@12" with
  // its line end has 18 characters, so 10 are kept: "mt19937@12".
  const std::string seeded = first.err.substr(7, first.err.size() - 8);
  const TRun again = RunCli({"test", "bins", seeded, "--trials", "3", "--format", "csv"});
  EXPECT_EQ(again.out, first.out);
  EXPECT_EQ(again.err, "");
}

TEST(CliLab, JsonAndCsvCarryEveryTrial) {
  // Enough for the stream: 4 trials of 5000 words of 16 bits take 40000 of the 80000 bytes.
  const std::vector<uint8_t> bytes = FixedBytes(80000, 3);
  const TTempFile file("cli.bin", bytes);
  const TRun json = RunCli({"test", "bins", "--format", "json", "pcg32@9", file.Path(),
                            "--trials", "4", "--samples", "5000", "--word", "16"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json result = nlohmann::json::parse(json.out);
  for (const char* key : {"view", "bins", "cells", "trials", "samples", "level", "sources"})
    EXPECT_TRUE(result.contains(key)) << key;
  EXPECT_EQ(result["view"], "bins");
  // No --bins is given, so this is the default number of bins.
  EXPECT_EQ(result["cells"], 10);
  ASSERT_EQ(result["sources"].size(), 2u);
  const nlohmann::json& generator = result["sources"][0];
  const nlohmann::json& stream = result["sources"][1];
  EXPECT_EQ(generator["name"], "pcg32@9");
  EXPECT_EQ(generator["seed"], 9);
  // A file has no seed, and the key is there with null rather than left out.
  EXPECT_TRUE(stream["seed"].is_null());
  for (const nlohmann::json* source : {&generator, &stream}) {
    EXPECT_EQ((*source)["chi_square"].size(), 4u);
    EXPECT_EQ((*source)["p_value"].size(), 4u);
    EXPECT_TRUE((*source)["ks"]["p_value"].is_number());
    EXPECT_TRUE((*source)["ad"]["statistic"].is_number());
    EXPECT_EQ((*source)["verdict"], "pass");
  }

  // With a single trial there is no set of p-values to judge, so both tests over the trials are
  // null.
  const TRun one = RunCli({"test", "bins", "--format", "json", "pcg32@9", "--trials", "1"});
  const nlohmann::json single = nlohmann::json::parse(one.out);
  EXPECT_TRUE(single["sources"][0]["ks"].is_null());
  EXPECT_TRUE(single["sources"][0]["ad"].is_null());

  const TRun csv = RunCli({"test", "bins", "--format", "csv", "pcg32@9", file.Path(),
                           "--trials", "4", "--samples", "5000", "--word", "16"});
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
            "source,trial,chi_square,p_value,mean_chi_square,mean_p_value,ks_d,ks_p,a2,ad_p,"
            "verdict,unequal_cells,judged_cells");
  EXPECT_EQ(Lines(csv.out), 1u + 2 * 4 + 2);  // a row per trial, a summary row per source
  // The CSV's numbers are the JSON's.
  std::istringstream rows(csv.out);
  std::string row;
  // The first call reads the heading, the second the row of the first trial.
  std::getline(rows, row);
  std::getline(rows, row);
  // The parsed numbers are written out again and compared as text, so both formats have to print
  // the same digits. A trial row fills 4 of the 13 columns, which leaves the nine commas at its
  // end.
  EXPECT_EQ(row, "pcg32@9,1," + generator["chi_square"][0].dump() + "," +
                     generator["p_value"][0].dump() + ",,,,,,,,,");
  // From the second line, eight more reads lead to the tenth: one heading, 2 * 4 trial rows, then
  // the summary row of the first source.
  for (int r = 0; r < 8; ++r) std::getline(rows, row);
  EXPECT_EQ(row, "pcg32@9,all,,," + generator["mean_chi_square"].dump() + "," +
                     generator["mean_p_value"].dump() + "," + generator["ks"]["statistic"].dump() +
                     "," + generator["ks"]["p_value"].dump() + "," +
                     generator["ad"]["statistic"].dump() + "," + generator["ad"]["p_value"].dump() +
                     ",pass,yes,10");  // 10 bins do not divide 2^32
}

// Feeds numbers as text through standard input, with a space before each one and a blank line
// after it, both of which the reader has to skip.
TEST(CliLab, PipesAndTextAreRead) {
  std::string text;
  uint64_t state = 5;
  // Exactly the 4 * 5000 values the run needs, so a value lost on the way would end the input
  // early.
  for (int i = 0; i < 20000; ++i) {
    text += ' ';
    // The remainder is 0..20, shifted to -10..10. These 21 values fall into the 7 bins in threes.
    text += std::to_string(static_cast<int64_t>(SplitMix64(state) % 21) - 10);
    text += "\n\n";
  }
  const TTempFile input("pipe.txt", text);
  const TRun run = RunCli({"test", "bins", "-", "--text", "-10..10", "--bins", "7", "--trials",
                           "4", "--samples", "5000", "--format", "json"},
                          "C", input.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["sources"][0]["name"], "-");
}

// The same numbers printed with a German locale: a point groups the thousands and a comma marks
// the decimals. The level is the default, as none is given.
TEST(CliLab, SeparatorsFollowTheLocale) {
  const TRun run = RunCli({"test", "bins", "mt19937@1", "--trials", "2", "--samples", "20000",
                           "--detail"},
                          "de_DE.UTF-8");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("2 trials of 20.000 samples"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("level 0,000100"), std::string::npos) << run.out;
}

TEST(CliLab, RunsThatCannotBeDoneSayWhyWithStatusOne) {
  const TTempFile shortFile("short.bin", FixedBytes(4000, 1));  // 1000 words of 32 bits
  const TTempFile badText("bad.txt", "1\n 2 \n\n3x\n4\n");
  // 10 is a proper integer but one above the range 0..9, and the message is the same as for text
  // that is no number.
  const TTempFile highText("high.txt", "1\n2\n10\n");
  // The amounts needed follow from the view: a triple takes three values, so 10 * 100000 triples
  // need 3000000, while the bytes view counts bytes, 2 * 3000 = 6000 against the 4000 there. The
  // last case reads a standard input without any values.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"test", "bins", "/nonexistent/x.bin"},
       "error: cannot open /nonexistent/x.bin: No such file or directory.\n"},
      {{"test", "triples", shortFile.Path(), "--trials", "10", "--samples", "100000"},
       "error: " + shortFile.Path() +
           ": input ended after 1000 values; 10 trials of 100000 triples need 3000000.\n"},
      {{"test", "bytes", shortFile.Path(), "--trials", "2", "--samples", "3000"},
       "error: " + shortFile.Path() + ": input ended after 4000 bytes; 2 trials of 3000 bytes need 6000.\n"},
      {{"test", "bins", "--text", "0..9", badText.Path()},
       "error: " + badText.Path() + " line 4: '3x' is not an integer in 0..9.\n"},
      {{"test", "bins", "--text", "0..9", highText.Path()},
       "error: " + highText.Path() + " line 3: '10' is not an integer in 0..9.\n"},
      {{"test", "bins", "-", "--trials", "2", "--samples", "10"},
       "error: -: input ended after 0 values; 2 trials of 10 values need 20.\n"},
  };
  for (const auto& c : cases) {
    const TRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_EQ(run.err, c.message);
    // Some of these inputs run dry or turn bad after values have been read, and still no partial
    // result may appear.
    EXPECT_EQ(run.out, "");
  }
}

TEST(CliLab, BadArgumentsSayWhatWithStatusTwo) {
  // The cases cover checks made at different stages: options of the wrong test or view, ranges,
  // and parameters that do not suit the opened sources. The level 0x1p-10 is about 0.00098 and
  // lies within the range, so it is refused for its notation alone. For weight-pairs, the two
  // sources must lead to the same number of cells.
  const struct {
    std::vector<std::string> args;
    std::string message;  // the start of the message
  } cases[] = {
      {{"test", "quads", "mt19937@1"},
       "unknown view or test 'quads': use bins, pairs, triples, bytes or a test of"},
      {{"test", "gap", "--size", "5", "mt19937@1"}, "the gap test has no option --size"},
      {{"test", "bins", "--classes", "5", "mt19937@1"}, "--classes does not apply to the bins view"},
      {{"test", "gap", "--classes", "0", "mt19937@1"},
       "--classes of the gap test takes an integer from 1 to 1048576"},
      {{"test", "gap", "--to", "1.5", "mt19937@1"},
       "--to of the gap test takes a number from 0 to 1"},
      {{"test", "rank", "--size", "x", "mt19937@1"}, "--size takes a number"},
      {{"test", "rank", "minstd@1"},
       "rank reads the bits of values and needs a range of 2^k values, and 1..2147483646 is "
       "not: take a window with --bits"},
      {{"test", "bins", "--bits", "0..7", "minstd@1"},
       "minstd@1: bits 0..7 need a source of 2^k values, and 1..2147483646 is 2147483646 "
       "values, not a power of two"},
      {{"test", "bins", "--bits", "7..0", "mt19937@1"}, "--bits takes LO..HI"},
      {{"test", "poker", "--bins", "10", "mt19937@1"}, "poker: --bins 10 does not divide the"},
      {{"test", "weight-pairs", "uni@1", "mt19937@1"},
       "the weight-pairs test has 81 cells for uni@1 and 169 for mt19937@1"},
      {{"tests", "x"}, "tests takes no arguments"},
      {{"test", "bins", "mt19938@1"}, "unknown generator 'mt19938'; nearest: mt19937"},
      {{"test", "bins", "mtwister"}, "unknown generator 'mtwister'; nearest:"},
      {{"test", "bins", "--word", "12", "x.bin"}, "--word takes 8, 16, 32 or 64"},
      {{"test", "bins", "--bins", "1", "mt19937@1"}, "--bins takes an integer from 2 to 65536"},
      {{"test", "bins", "--bins", "65537", "mt19937@1"}, "--bins takes an integer from 2 to 65536"},
      {{"test", "pairs", "--bins", "4097", "mt19937@1"},
       "--bins takes an integer from 2 to 4096 for the pairs view"},
      {{"test", "triples", "--bins", "257", "mt19937@1"},
       "--bins takes an integer from 2 to 256 for the triples view"},
      {{"test", "bytes", "randu@1"},
       "the bytes view needs a source whose values cover 2^8, 2^16, 2^32 or 2^64 values "
       "exactly, or one less of 16, 32 or 64 bits, and randu@1 gives 1..2147483647"},
      {{"test", "bins", "--trials", "0", "mt19937@1"}, "--trials takes an integer from 1 to 1000000"},
      {{"test", "bins", "--samples", "x", "mt19937@1"}, "--samples takes an integer from 1"},
      {{"test", "bins", "--level", "0.7", "mt19937@1"}, "--level takes a number between 0 and 0.5"},
      {{"test", "bins", "--level", "0x1p-10", "mt19937@1"},
       "--level takes a number between 0 and 0.5"},
      {{"test", "bins", "--format", "xml", "mt19937@1"}, "--format takes text, json or csv"},
      {{"test", "bins", "--text", "9..1", "-"}, "--text takes LO..HI"},
      {{"test", "bins"}, "test takes one or two sources"},
      {{"test", "bins", "mt19937@1", "pcg32@1", "pcg64@1"}, "test takes one or two sources"},
      {{"test", "bins", "-", "-"}, "standard input can be one source only"},
      {{"test"}, "missing view or test"},
      {{"generators", "x"}, "generators takes no arguments"},
  };
  for (const auto& c : cases) {
    const TRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "");
    // Compares the beginning only, so a case may give just the part of the message that matters to
    // it.
    EXPECT_EQ(run.err.rfind("error: " + c.message, 0), 0u) << run.err;
    // The complaint has to fit on one line, with no usage text after it.
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
  }
}

// Builds the expected text from the catalogue itself, so a new test is covered without a change
// here.
TEST(CliLab, TestsListsEveryTestWithItsOptionsAndWhatItCatches) {
  const TRun run = RunCli({"tests"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const TTestInfo& test : TestCatalogue()) {
    const size_t at = run.out.find("\n" + test.name + ": ");
    // The first test listed has no line end before its name, so it is accepted at the very start
    // of the output instead.
    ASSERT_TRUE(at != std::string::npos || run.out.rfind(test.name + ": ", 0) == 0) << test.name;
    EXPECT_NE(run.out.find(test.catches), std::string::npos) << test.name;
    for (const TTestOption& option : test.options)
      EXPECT_NE(run.out.find("  --" + option.name + " (default " +
                             TestOptionText(option, option.defaultValue) + "): " + option.help),
                std::string::npos)
          << test.name << " --" << option.name;
  }
}

TEST(CliLab, ATestRunsThroughABitWindowAndItsJsonNamesTestOptionsAndWindow) {
  // The low four bits of rand48 have short periods: the gap test fails them, not the top four.
  const TRun low = RunCli({"test", "gap", "--bits", "0..3", "--trials", "5", "--samples",
                           "1000000", "--classes", "32", "--format", "json", "rand48@1"});
  ASSERT_EQ(low.status, 3) << low.err;
  const nlohmann::json json = nlohmann::json::parse(low.out);
  EXPECT_EQ(json["test"], "gap");
  // Only classes was given, so from and to are defaults that the JSON has to spell out. 0.0625 is
  // 1/16, one of the 16 values of a window of four bits.
  EXPECT_EQ(json["options"], nlohmann::json({{"from", 0.0}, {"to", 0.0625}, {"classes", 32}}));
  // One cell more than the 32 classes; the run below shows the same with 65 cells for the default
  // of 64.
  EXPECT_EQ(json["cells"], 33);
  // The window becomes part of the source's name, so results of different windows can be told
  // apart.
  EXPECT_EQ(json["sources"][0]["name"], "rand48@1 bits 0..3");
  const TRun high = RunCli({"test", "gap", "--bits", "28..31", "--trials", "5", "--samples",
                            "100000", "rand48@1"});
  EXPECT_EQ(high.status, 0) << high.err;
  // The text output starts with the same facts, here with default options and the thousands
  // grouped by commas.
  EXPECT_EQ(high.out.rfind("test gap: from 0, to 0.0625, classes 64, 65 cells, 5 trials of "
                           "100,000 samples", 0), 0u) << high.out;
}

// Recomputes each trial's statistic from the printed cells alone, which shows that the cells are
// the ones the verdict was based on, after merging.
TEST(CliLab, JsonDetailCarriesEachTrialsJudgedCells) {
  // Birthday spacings: 40 cells, merged for the chi-square law; every statistic recomputes.
  const TRun run = RunCli({"test", "birthday", "--trials", "3", "--samples", "200", "--format",
                           "json", "--detail", "mt19937@1"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json source = nlohmann::json::parse(run.out)["sources"][0];
  ASSERT_EQ(source["trial_cells"].size(), 3u);
  for (size_t t = 0; t < 3; ++t) {
    const nlohmann::json& cells = source["trial_cells"][t];
    ASSERT_EQ(cells["observed"].size(), cells["expected"].size());
    EXPECT_LT(cells["observed"].size(), 40u);  // merged
    double chi = 0, observed = 0, expected = 0;
    for (size_t c = 0; c < cells["observed"].size(); ++c) {
      const double o = cells["observed"][c], e = cells["expected"][c];
      // Merging joins cells until each expects at least 5 counts, below which the chi-square law
      // is a poor approximation.
      EXPECT_GE(e, 5.0);
      // Each cell adds (observed - expected)^2 / expected; 12 counts where 10 are expected add
      // 0.4.
      chi += (o - e) * (o - e) / e;
      observed += o;
      expected += e;
    }
    // Whole counts add up without rounding, so the sum is compared exactly; the expected values
    // are fractions and get a tolerance.
    EXPECT_EQ(observed, 200);
    EXPECT_NEAR(expected, 200, 1e-9);
    // The tolerance grows with the statistic, so it allows the same relative error for large and
    // small values.
    EXPECT_NEAR(chi, source["chi_square"][t].get<double>(), 1e-9 * chi);
  }
}

TEST(CliLab, SlicesOfATestMergeIntoTheWholeRun) {
  // coupons reads its values in order: a later slice counts the trials before its own.
  const std::vector<std::string> run = {"test", "coupons", "--classes", "30", "--trials", "5",
                                        "--samples", "2000", "mt19937@2", "pcg32@3"};
  std::vector<std::unique_ptr<TTempFile>> parts;
  std::vector<std::string> merge = {"merge"};
  // The slices are made and merged as 2, 1, 3, so merging has to put the trials back in order.
  for (const char* slice : {"2/3", "1/3", "3/3"}) {
    std::vector<std::string> args = run;
    args.insert(args.end(), {"--slice", slice, "--format", "json"});
    const TRun part = RunCli(args);
    ASSERT_EQ(part.status == 0 || part.status == 3, true) << part.err;
    // The digit K of the slice goes into the file name, as in coupons2.json, so the parts do not
    // overwrite each other.
    parts.push_back(std::make_unique<TTempFile>(std::string("coupons") + slice[0] + ".json",
                                                part.out));
    merge.push_back(parts.back()->Path());
  }
  // Both print the default text format, so the outputs can be compared as they are.
  const TRun whole = RunCli(run), merged = RunCli(merge);
  EXPECT_EQ(merged.status, whole.status) << merged.err;
  EXPECT_EQ(merged.out, whole.out);
  // A part of other options is another run.
  std::vector<std::string> other = run;
  // Index 3 is the value after --classes, so this run differs from the others in that one option.
  other[3] = "31";
  other.insert(other.end(), {"--slice", "1/3", "--format", "json"});
  const TTempFile odd("coupons_other.json", RunCli(other).out);
  // Replaces the part of slice 2/3. Slice 1 is now there twice and slice 2 is missing, but the
  // differing options are what has to be reported.
  merge[1] = odd.Path();
  const TRun refused = RunCli(merge);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("their test options differ (bins 8, classes 30, bins 8, classes 31)"),
            std::string::npos)
      << refused.err;
}

// The general help and the help of test must both show these usage lines, including those of the
// neighbouring commands.
TEST(CliLab, HelpNamesTheLabsCommands) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"test", "--help"}}) {
    const TRun run = RunCli(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("rngchisq-cli test VIEW|TEST [options] SOURCE [SOURCE]"),
              std::string::npos);
    EXPECT_NE(run.out.find("rngchisq-cli tests"), std::string::npos);
    EXPECT_NE(run.out.find("--bits LO..HI"), std::string::npos);
    EXPECT_NE(run.out.find("rngchisq-cli generators"), std::string::npos);
  }
}

}  // namespace
