// The text, CSV and JSON forms of a run's results, over a run made up by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "lab/lab_output.h"
#include "platform/format.h"

namespace {

TLabRun MadeUpRun(uint32_t trials, uint64_t samples) {
  TLabRun run;
  run.params.view = TLabView::Pairs;
  run.params.bins = 4;
  run.params.trials = trials;
  run.params.samples = samples;
  run.cells = 16;
  run.trialsDone = trials;
  TLabSourceResult a, b;
  a.name = "mt19937@7";
  a.seed = 7;
  b.name = "odd, name.bin";
  for (uint32_t t = 0; t < trials; ++t) {
    a.chiSquare.push_back(1234.5L + t);
    a.pValue.push_back(t == 0 ? 9.9996e-6L : 0.25L);
    b.chiSquare.push_back(15);
    b.pValue.push_back(t == 0 ? 1e-700L : 0.5L);
  }
  run.sources = {a, b};
  for (TLabSourceResult& source : run.sources) JudgeSource(source, 0.0001L);
  return run;
}

std::vector<std::string> TextLines(const TLabRun& run, bool detail) {
  std::vector<std::string> lines;
  WriteLabText(run, detail, [&](const std::string& line) { lines.push_back(line); });
  return lines;
}

class LabOutput : public ::testing::Test {
 protected:
  void SetUp() override { FormatSettings = {",", "."}; }  // decimal comma, thousands point
  void TearDown() override { FormatSettings = saved_; }

 private:
  TFormatSettings saved_ = FormatSettings;
};

TEST_F(LabOutput, TextHasAHeaderAlignedRowsAndTheLocalesSeparators) {
  const std::vector<std::string> lines = TextLines(MadeUpRun(3, 100000), true);
  ASSERT_EQ(lines.size(), 2u + 3 + 1 + 3 * 2);
  EXPECT_EQ(lines[0], "view pairs: 4 bins, 16 cells, 3 trials of 100.000 samples, level 0,000100");
  EXPECT_EQ(lines[1], "sources: mt19937@7, odd, name.bin");
  const std::string& a = lines[3];
  const std::string& b = lines[4];
  EXPECT_EQ(a.rfind("mt19937@7 ", 0), 0u);
  EXPECT_NE(a.find("1.235,50"), std::string::npos) << a;  // the mean chi-square
  EXPECT_EQ(lines[2].size(), a.size());
  EXPECT_EQ(a.size(), b.size());
  EXPECT_EQ(a.substr(a.size() - 4), "pass");
  // Trial 1 of each: 9.9996e-6 rounds up to the next power; 1e-700 is an Extended value.
  EXPECT_EQ(lines[6].substr(lines[6].size() - 8), " 1,00e-5") << lines[6];
  EXPECT_EQ(lines[7].substr(lines[7].size() - 10), " 1,00e-700") << lines[7];
  EXPECT_EQ(lines[6].size(), lines[7].size());
}

TEST_F(LabOutput, OneTrialHasNoSecondLevelAndNotesFollowTheSources) {
  TLabRun run = MadeUpRun(1, 40);
  run.sources[0].notes = {"mt19937@7: the bins hold 2 or 3 of the 11 values"};
  const std::vector<std::string> lines = TextLines(run, false);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "note: mt19937@7: the bins hold 2 or 3 of the 11 values");
  const std::string& a = lines[4];
  EXPECT_EQ(a.substr(a.size() - 4), "fail");  // its one probability is below half the level
  EXPECT_EQ(std::count(a.begin(), a.end(), '-'), 5) << a;  // 1,00e-5 and four empty columns
  EXPECT_TRUE(LabJson(run).find("\"ks\":null") != std::string::npos);
}

TEST_F(LabOutput, CsvAndJsonCarryFullPrecisionWithoutSeparators) {
  const TLabRun run = MadeUpRun(2, 100000);
  std::vector<std::string> rows;
  WriteLabCsv(run, [&](const std::string& row) { rows.push_back(row); });
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0], "source,trial,chi_square,p_value,mean_chi_square,mean_p_value,ks_d,ks_p,a2,"
                     "ad_p,verdict,unequal_cells,judged_cells");
  EXPECT_EQ(rows[1], "mt19937@7,1,1234.5,9.9996e-06,,,,,,,,,");
  EXPECT_EQ(rows[4], "\"odd, name.bin\",2,15,0.5,,,,,,,,,");
  // The summary: a row per source; 1e-700 is below doubles and written as text.
  EXPECT_EQ(rows[5].rfind("mt19937@7,all,,,1235,0.12500", 0), 0u) << rows[5];
  EXPECT_EQ(rows[6].rfind("\"odd, name.bin\",all,,,15,0.25,0.5,", 0), 0u) << rows[6];
  EXPECT_EQ(rows[6].substr(rows[6].size() - 10), ",fail,no,0") << rows[6];
  for (const std::string& row : rows) EXPECT_EQ(std::count(row.begin(), row.end(), ','), 12 + (row[0] == '"'));
  const nlohmann::json json = nlohmann::json::parse(LabJson(run));
  EXPECT_EQ(json["sources"][0]["seed"], 7);
  EXPECT_TRUE(json["sources"][1]["seed"].is_null());
  EXPECT_EQ(json["sources"][0]["chi_square"][1].get<double>(), 1235.5);
  EXPECT_EQ(json["sources"][1]["p_value"][0], "1.000000e-700");  // below doubles: as text
  // A p-value of 0 makes A^2 infinite, written as "inf" rather than null.
  TLabRun zero = run;
  zero.sources[1].pValue[1] = 0;
  JudgeSource(zero.sources[1], 0.0001L);
  EXPECT_EQ(nlohmann::json::parse(LabJson(zero))["sources"][1]["ad"]["statistic"], "inf");
  EXPECT_EQ(json["level"].get<double>(), 0.0001);
}

}  // namespace
