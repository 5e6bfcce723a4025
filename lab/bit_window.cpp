/*
 * Presents a range of bits of another source's values as a source of its own. OpenBitWindow checks
 * the window against the source's range and then wraps the source, which the wrapper owns from
 * there on. Reads pass through to it, and each value is shifted and masked in place. One value in
 * gives one value out, so positions in the two streams agree.
 */
#include "lab/bit_window.h"

#include "lab/integer_text.h"
#include "lab/lab_errors.h"

namespace {

class TBitWindowSource final : public TValueSource {
 public:
  TBitWindowSource(std::unique_ptr<TValueSource> source, const TBitWindow& window)
      : source_(std::move(source)), window_(window) {}

  std::string Name() const override { return source_->Name() + " bits " + window_.Text(); }
  std::optional<uint64_t> Seed() const override { return source_->Seed(); }
  TValueRange Range() const override {
    return {0, window_.Width() == 64 ? ~uint64_t{0} : (uint64_t{1} << window_.Width()) - 1};
  }
  size_t Fill(uint64_t* out, size_t count) override {
    const size_t got = source_->Fill(out, count);
    // The span of 2^w values is also the mask of w ones. With bits 4..7 the mask is 15, and 0xAB
    // becomes 0xA.
    const uint64_t mask = Range().span;
    const int lo = window_.lo;
    for (size_t i = 0; i < got; ++i) out[i] = (out[i] >> lo) & mask;
    return got;
  }
  std::unique_ptr<TValueSource> OpenAtValue(uint64_t values) const override {
    std::unique_ptr<TValueSource> opened = source_->OpenAtValue(values);
    // A source that cannot be opened at a position makes the window unable to as well; wrapping
    // the null would fail at the first read.
    if (!opened) return nullptr;
    return std::make_unique<TBitWindowSource>(std::move(opened), window_);
  }

 private:
  std::unique_ptr<TValueSource> source_;
  TBitWindow window_;
};

}  // namespace

std::string TBitWindow::Text() const { return std::to_string(lo) + ".." + std::to_string(hi); }

std::optional<TBitWindow> ParseBitWindow(const std::string& text) {
  const size_t at = text.find("..");
  if (at == std::string::npos) return std::nullopt;
  const std::optional<TInt128> lo = ParseInteger64(text.substr(0, at));
  const std::optional<TInt128> hi = ParseInteger64(text.substr(at + 2));
  // The bound of 63 keeps the width at 64 or less, which the masks rely on. "3..0" is refused,
  // while "3..3" is one bit.
  if (!lo || !hi || *lo < 0 || *lo > *hi || *hi > 63) return std::nullopt;
  return TBitWindow{static_cast<int>(*lo), static_cast<int>(*hi)};
}

std::optional<std::string> BitWindowRefusal(const TValueRange& range, const TBitWindow& window) {
  const TUInt128 R = range.Count();
  const std::string values = IntegerText(range.min) + ".." + IntegerText(range.Max());
  // Bits of other counts would not be even: among 0..5, bit 2 is set in only two of six values.
  if ((R & (R - 1)) != 0)
    return "bits " + window.Text() + " need a source of 2^k values, and " + values + " is " +
           IntegerText(static_cast<TInt128>(R)) + " values, not a power of two";
  int k = 0;
  while ((TUInt128{1} << k) < R) ++k;
  // k is log2 of R, so 32-bit values allow bits up to 31; a higher bit would be zero in every
  // value.
  if (window.hi >= k)
    return "bits " + window.Text() + " reach beyond the " + std::to_string(k) + " bits of " +
           values + " (bits 0.." + std::to_string(k - 1) + ")";
  return std::nullopt;
}

std::unique_ptr<TValueSource> OpenBitWindow(std::unique_ptr<TValueSource> source,
                                            const TBitWindow& window) {
  if (const auto refusal = BitWindowRefusal(source->Range(), window))
    throw TLabArgumentError(source->Name() + ": " + *refusal);
  return std::make_unique<TBitWindowSource>(std::move(source), window);
}
