/*
 * Checks the wording of the progress line, the counter under several threads, and the exact
 * characters that a TProgressLine leaves on a stream. The stream test allows for a background
 * redraw at any moment, so it looks for sequences that hold with or without one.
 */
#include "parallel/progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct TTextCase {
  uint64_t done, trials;
  double rate, left;
  const char* text;
};

// A rate of 0 hides both the rate and the time left. The time 3 * 3600 + 125 shows the carry into
// minutes: 3:02:05.
const TTextCase kTexts[] = {
    {0, 1000, 0, 0, "trials 0 of 1000"},
    {412, 1000, 312.44e6, 2.2, "trials 412 of 1000, 312.4 M samples/s, 0:00:03 left"},
    {1, 10, 950, 61, "trials 1 of 10, 950 samples/s, 0:01:01 left"},
    {5, 1000000, 2.5e9, 3 * 3600 + 125, "trials 5 of 1000000, 2.5 G samples/s, 3:02:05 left"},
    {9, 10, 12345, 0, "trials 9 of 10, 12.3 k samples/s, 0:00:00 left"},
};

TEST(Progress, LineText) {
  for (const TTextCase& c : kTexts)
    EXPECT_EQ(ProgressText(c.done, c.trials, c.rate, c.left), c.text);
}

TEST(Progress, CounterSumsWhatEveryWorkerAdds) {
  TProgressCounter counter;
  {
    // The threads join when the vector goes out of scope, so the totals are read only after every
    // addition.
    std::vector<std::jthread> workers;
    for (int w = 0; w < 4; ++w)
      workers.emplace_back([&counter] {
        for (int i = 0; i < 10000; ++i) {
          counter.AddSamples(3);
          counter.AddTrials(1);
        }
      });
  }
  EXPECT_EQ(counter.Samples(), 120000u);
  EXPECT_EQ(counter.Trials(), 40000u);
}

TEST(Progress, LineIsDrawnAtOnceMakesWayForLinesAndIsBlankedAtTheEnd) {
  TProgressCounter counter;
  std::ostringstream stream;
  {
    // No samples are ever added, so the rate stays 0 and the text holds nothing that depends on
    // timing.
    TProgressLine line(counter, 10, 500, stream);
    counter.AddTrials(2);
    line.WriteAbove([&stream] { stream << "warning: x\n"; });
  }
  const std::string text = stream.str();
  // Drawn at once; blanked ("trials 0 of 10" or "trials 2 of 10", 14 characters) before the
  // line written above it, then drawn again.
  const std::string blank = '\r' + std::string(14, ' ') + '\r';
  EXPECT_EQ(text.rfind("\rtrials 0 of 10", 0), 0u) << text;
  // Nothing may come between the blanking, the written line and the redraw, since WriteAbove holds
  // the mutex throughout.
  EXPECT_NE(text.find(blank + "warning: x\n\rtrials 2 of 10"), std::string::npos) << text;
  // The last drawn text is blanked out, leaving the cursor at the start of the line.
  EXPECT_EQ(text.substr(text.size() - blank.size()), blank) << text;
  // 11 is the length of "warning: x" with its line break; the first text drawn after it must
  // already show 2 trials.
  EXPECT_EQ(text.find("\rtrials", text.find("warning: x") + 11),
            text.find("\rtrials 2 of 10", text.find("warning: x")));
}

}  // namespace
