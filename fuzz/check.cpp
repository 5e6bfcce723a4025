/*
 * Compares results with reference values and stops the process at the first difference. Value
 * tests the base and hands over to ValueAtOwnBase, which runs Quiet, then the normal form, then
 * the number; the Equal forms run Quiet before they compare text. A failed test ends in Fail,
 * which does not return, so later steps can rely on earlier ones. The message recorder is shared
 * by all TCheck objects, while the operation and inputs belong to one.
 */
#include "fuzz/check.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "fuzz/gmp_records.h"
#include "platform/message_recorder.h"

namespace {

// The messages shown since the process's first check.
std::unique_ptr<TMessageRecorder> gMessages;

}  // namespace

TCheck::TCheck(std::string operation) : operation_(std::move(operation)) {
  // Made once and kept, so a message shown between two checks is still found by the next one.
  if (!gMessages) gMessages = std::make_unique<TMessageRecorder>();
}

TCheck& TCheck::Input(std::string_view name, const TMpz& value) {
  return Input(name, value.Text());
}

TCheck& TCheck::Input(std::string_view name, int64_t value) {
  return Input(name, std::to_string(value));
}

TCheck& TCheck::Input(std::string_view name, std::string_view text) {
  inputs_.push_back(std::string(name) + " = " + std::string(text));
  return *this;
}

void TCheck::Value(std::string_view result, const TInteger& got, const TMpz& want) const {
  if (got.Base != DigitBase) {
    Fail(std::string(result) + " base", std::to_string(got.Base), std::to_string(DigitBase));
  }
  ValueAtOwnBase(result, got, want);
}

void TCheck::ValueAtOwnBase(std::string_view result, const TInteger& got,
                            const TMpz& want) const {
  Quiet();
  const std::string defect = NormalFormDefect(got);
  if (!defect.empty()) {
    Fail(std::string(result) + " normal form", defect + ": " + Describe(got), "normal form");
  }
  const TMpz value = GroupsToMpz(got);
  if (mpz_cmp(value.get(), want.get()) != 0) Fail(result, value.Text(), want.Text());
}

void TCheck::Equal(std::string_view result, std::string_view got, std::string_view want) const {
  Quiet();
  if (got != want) Fail(result, got, want);
}

void TCheck::Equal(std::string_view result, int64_t got, int64_t want) const {
  Equal(result, std::to_string(got), std::to_string(want));
}

void TCheck::Quiet() const {
  // The constructor has made the recorder, so the pointer is not null here.
  if (!gMessages->texts.empty()) {
    Fail("message shown", gMessages->texts.front(), "none");
  }
  if (ScratchCount != 0) Fail("ScratchCount", std::to_string(ScratchCount), "0");
}

void TCheck::Fail(std::string_view result, std::string_view got, std::string_view want) const {
  std::fprintf(stderr, "\n== disagreement in %s at digit base %d\n", operation_.c_str(),
               DigitBase);
  for (const std::string& input : inputs_) std::fprintf(stderr, "   %s\n", input.c_str());
  // A string_view need not end in a null, so lengths are passed; the padded empty string lines got
  // up under expected.
  std::fprintf(stderr, "   %.*s: expected %.*s\n   %*s  got      %.*s\n",
               static_cast<int>(result.size()), result.data(), static_cast<int>(want.size()),
               want.data(), static_cast<int>(result.size()), "", static_cast<int>(got.size()),
               got.data());
  std::abort();
}
