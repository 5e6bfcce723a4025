#include "parallel/progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct TTextCase {
  uint64_t done, trials;
  double rate, left;
  const char* text;
};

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

TEST(Progress, LineIsDrawnAtOnceKeepsPrintedTextAndIsBlankedAtTheEnd) {
  TProgressCounter counter;
  std::ostringstream stream;
  {
    TProgressLine line(counter, 10, 500, stream);
    counter.AddTrials(2);
    line.Print("warning: x");
  }
  const std::string text = stream.str();
  EXPECT_EQ(text.rfind("\rtrials 0 of 10", 0), 0u) << text;
  // The warning overwrites the progress text, padded to its length, on a line of its own.
  EXPECT_NE(text.find("\rwarning: x    \n\rtrials 2 of 10"), std::string::npos) << text;
  // The last drawn text is blanked out and the cursor goes back to the start of the line.
  const size_t last = text.rfind("\rtrials");
  const size_t width = text.find_first_of("\r\n", last + 1) - last - 1;
  EXPECT_EQ(text.substr(text.size() - width - 2), '\r' + std::string(width, ' ') + '\r');
}

}  // namespace
