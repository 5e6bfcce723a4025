// The cells of the views: bins' shares of a range that B does not divide, products for pairs
// and triples, and the facts of the views' table.

#include <gtest/gtest.h>

#include <cmath>

#include "lab/view_cells.h"
#include "lab/views.h"

namespace {

// The probability of one cell as a long double.
long double CellProbability(const TCellModel& model, uint64_t cell) {
  const TCellClass& c = model.classes[model.classOf.empty() ? 0 : model.classOf[cell]];
  long double p = 1;
  for (const TShare& s : c.shares)
    p *= std::pow(static_cast<long double>(s.part) / static_cast<long double>(s.whole), s.power);
  return p;
}

TEST(ViewCells, BinsHoldTheirShareOfTheRange) {
  // 8-bit words in 10 bins: bins of 26 and 25 values, as floor(10 u / 256) maps them.
  const TValueRange byte{0, 255};
  const TCellModel bins = ViewCellModel(TLabView::Bins, 10, byte);
  const TBinner binner(10, byte);
  std::vector<int> width(10, 0);
  for (uint64_t u = 0; u < 256; ++u) ++width[binner(u)];
  for (uint32_t b = 0; b < 10; ++b)
    EXPECT_DOUBLE_EQ(static_cast<double>(CellProbability(bins, b)), width[b] / 256.0) << b;
  EXPECT_TRUE(UnequalBins(TLabView::Bins, 10, byte));
  // Pairs and triples: products of the two or three bins' shares.
  const TCellModel pairs = ViewCellModel(TLabView::Pairs, 10, byte);
  const TCellModel triples = ViewCellModel(TLabView::Triples, 10, byte);
  EXPECT_EQ(pairs.Cells(), 100u);
  EXPECT_EQ(pairs.classes.size(), 3u);
  EXPECT_EQ(triples.classes.size(), 4u);
  for (uint64_t c = 0; c < 1000; ++c)
    EXPECT_NEAR(static_cast<double>(CellProbability(triples, c)),
                width[c / 100] * width[c / 10 % 10] * width[c % 10] / 16777216.0, 1e-18)
        << c;
  // A range that B divides, and the bytes view: one class.
  EXPECT_TRUE(ViewCellModel(TLabView::Pairs, 16, byte).Equal());
  EXPECT_TRUE(ViewCellModel(TLabView::Bytes, 256, {0, 0xFFFFFFFFu}).Equal());
  EXPECT_FALSE(UnequalBins(TLabView::Bytes, 256, {0, 0xFFFFFFFFu}));
}

TEST(ViewCells, TheViewsTableHoldsEachViewsFacts) {
  struct TCase {
    TLabView view;
    const char* name;
    const char* noun;
    int values;
    uint32_t maxBins;
    uint64_t cellsOf10;
  };
  const TCase cases[] = {{TLabView::Bins, "bins", "values", 1, 65536, 10},
                         {TLabView::Pairs, "pairs", "pairs", 2, 4096, 100},
                         {TLabView::Triples, "triples", "triples", 3, 256, 1000},
                         {TLabView::Bytes, "bytes", "bytes", 1, 256, 256}};
  for (const TCase& c : cases) {
    EXPECT_EQ(ParseView(c.name), c.view);
    EXPECT_STREQ(ViewName(c.view), c.name);
    EXPECT_STREQ(SampleNoun(c.view), c.noun);
    EXPECT_EQ(ValuesPerSample(c.view), c.values);
    EXPECT_EQ(ViewFacts(c.view).maxBins, c.maxBins);
    EXPECT_EQ(CellCount(c.view, 10), c.cellsOf10);
    EXPECT_LE(CellCount(c.view, c.maxBins), kMaxCells);
  }
  EXPECT_FALSE(ParseView("quads"));
}

}  // namespace
