/*
 * Turns a view, a bin count and a value range into classes of equally probable cells, with
 * probabilities kept as integer shares and powers so that nothing is rounded here. ViewCellModel
 * has three ways out: bytes of a range one short of 2^k, a single class for cells that are all
 * alike, and a class per cell found from the base-B digits of its number. UnequalBins decides
 * between the last two for the binned views.
 */
#include "lab/view_cells.h"

#include <vector>

bool UnequalBins(TLabView view, uint32_t B, const TValueRange& range) {
  // The bytes view has no bin digits, so the remainder is not taken and B does not matter.
  return ViewFacts(view).binDigits != 0 && range.Count() % B != 0;
}

TCellModel ViewCellModel(TLabView view, uint32_t B, const TValueRange& range) {
  const int digits = ViewFacts(view).binDigits;
  TCellModel model;
  const int k = range.ByteBits();
  if (digits == 0 && range.Count() != TUInt128{1} << k) {
    // Offsets 0 ... 2^k - 2: each byte value is 2^(k - 8) of them at every position, 0xFF one
    // fewer (the missing all-ones offset).
    const TUInt128 R = range.Count(), share = TUInt128{1} << (k - 8);
    // For R = 65535 the share is 256: 255 cells of 256/R and one of 255/R add up to exactly 1.
    model.classes.push_back({255, {{share, R, 1}}});
    model.classes.push_back({1, {{share - 1, R, 1}}});
    model.classOf.assign(256, 0);
    model.classOf[255] = 1;
    return model;
  }
  if (digits == 0 || !UnequalBins(view, B, range)) {
    const TUInt128 R = digits == 0 ? 256 : range.Count();
    const TUInt128 width = digits == 0 ? 1 : R / B;
    // classOf stays empty on this path: with a single class there is nothing to look up.
    model.classes.push_back(
        {CellCount(view, B), {{width, R, static_cast<uint32_t>(digits == 0 ? 1 : digits)}}});
    return model;
  }
  const TUInt128 R = range.Count(), q = R / B;
  std::vector<uint8_t> wide(B);
  for (uint32_t b = 0; b < B; ++b) {
    // Adding B - 1 rounds the divisions up. With R = 256 and B = 10, bin 0 is 0 ... 25 (26 values,
    // wide, as q = 25) and bin 2 is 52 ... 76 (25 values).
    const TUInt128 from = (TUInt128{b} * R + B - 1) / B, to = (TUInt128{b + 1} * R + B - 1) / B;
    wide[b] = to - from != q;
  }
  // Class of a cell: how many of its bins are wide; numbered in the order they first occur.
  const uint64_t cells = CellCount(view, B);
  std::vector<int> classOfWide(static_cast<size_t>(digits) + 1, -1);
  model.classOf.resize(cells);
  for (uint64_t c = 0; c < cells; ++c) {
    int w = 0;
    for (uint64_t rest = c, d = 0; d < static_cast<uint64_t>(digits); ++d, rest /= B)
      w += wide[rest % B];
    if (classOfWide[w] < 0) {
      classOfWide[w] = static_cast<int>(model.classes.size());
      TCellClass cls;
      // A share whose power would be 0 is left out, so cells with only narrow or only wide bins
      // carry one share.
      if (digits - w > 0) cls.shares.push_back({q, R, static_cast<uint32_t>(digits - w)});
      if (w > 0) cls.shares.push_back({q + 1, R, static_cast<uint32_t>(w)});
      model.classes.push_back(cls);
    }
    model.classOf[c] = static_cast<uint32_t>(classOfWide[w]);
    ++model.classes[classOfWide[w]].cells;
  }
  return model;
}
