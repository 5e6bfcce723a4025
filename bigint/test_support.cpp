/*
 * Gives the big-integer tests a reference to compare with and operands to work on. Values pass
 * between TInteger and GMP as decimal text, so the comparison does not depend on the group layout
 * or base. RandomOperand builds records group by group in normal form, and NormalFormDefect and
 * Describe check and print them.
 */
#include "bigint/test_support.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

TMpz::TMpz(std::string_view decimal) {
  const std::string text(decimal);
  // GMP initialises value_ even when the text does not parse, and a throwing constructor runs no
  // destructor, so value_ is cleared here before the throw.
  if (mpz_init_set_str(value_, text.c_str(), 10) != 0) {
    mpz_clear(value_);
    throw std::invalid_argument("not a decimal integer: " + text);
  }
}

std::string TMpz::Text() const {
  // mpz_sizeinbase counts neither the minus sign nor the terminating zero, hence the 2 extra
  // characters.
  std::vector<char> buffer(mpz_sizeinbase(value_, 10) + 2);
  mpz_get_str(buffer.data(), 10, value_);
  return buffer.data();
}

TMpz ToMpz(const TInteger& x) { return TMpz(x.ConvertToDecimalString(false)); }

TInteger FromMpz(const TMpz& z) {
  TInteger x;
  x.Assign(z.Text());
  return x;
}

TInteger Big(std::string_view text) {
  TInteger x;
  x.Assign(text);
  return x;
}

uint64_t TestSeed() {
  // Base 0 lets the seed be given in decimal, in hexadecimal with 0x, or in octal with a leading
  // 0.
  if (const char* text = std::getenv("BIGINT_TEST_SEED")) return std::strtoull(text, nullptr, 0);
  return 20261222;
}

// Needs a base of at least 2. With groups below 1 the result is zero and negative is ignored;
// otherwise it has exactly the requested number of groups.
TInteger RandomOperand(std::mt19937_64& rng, int32_t groups, TOperandKind kind, bool negative,
                       int32_t base) {
  std::uniform_int_distribution<int64_t> group(0, base - 1);
  std::uniform_int_distribution<int64_t> nonZero(1, base - 1);
  TInteger x;
  x.Base = base;
  if (groups < 1) return x;
  x.fDigits.assign(groups, 0);
  switch (kind) {
    case TOperandKind::Random:
      for (auto& g : x.fDigits) g = group(rng);
      break;
    case TOperandKind::AllMax:
      for (auto& g : x.fDigits) g = base - 1;
      break;
    case TOperandKind::ZeroRuns: {
      std::uniform_int_distribution<int32_t> runLength(1, 12);
      std::bernoulli_distribution startRun(0.2);
      for (int32_t i = 0; i < groups;) {
        if (startRun(rng)) {
          // A run may carry i past the last group, which just ends the loop.
          i += runLength(rng);  // the groups of the run stay 0
        } else {
          x.fDigits[i++] = group(rng);
        }
      }
      break;
    }
    case TOperandKind::TopOne:
      for (auto& g : x.fDigits) g = group(rng);
      x.fDigits.back() = 1;
      break;
  }
  // A zero top group would break normal form and make the operand shorter than asked, so it is
  // redrawn from 1 .. base-1.
  if (x.fDigits.back() == 0) x.fDigits.back() = nonZero(rng);
  x.Sign = negative ? -1 : 1;
  return x;
}

const char* KindName(TOperandKind kind) {
  switch (kind) {
    case TOperandKind::Random: return "random";
    case TOperandKind::AllMax: return "all B-1";
    case TOperandKind::ZeroRuns: return "zero runs";
    case TOperandKind::TopOne: return "top group 1";
  }
  return "?";
}

// Returns the first defect found, or an empty text. Zero must be a single 0 group with Sign 0, and
// any other value needs a nonzero top group and Sign 1 or -1.
std::string NormalFormDefect(const TInteger& x) {
  if (x.fDigits.empty()) return "no groups";
  for (size_t i = 0; i < x.fDigits.size(); ++i) {
    if (x.fDigits[i] < 0 || x.fDigits[i] >= x.Base) {
      return "group " + std::to_string(i) + " out of range: " + std::to_string(x.fDigits[i]);
    }
  }
  const bool zero = x.fDigits.size() == 1 && x.fDigits[0] == 0;
  if (!zero && x.fDigits.back() == 0) return "zero top group";
  if (zero != (x.Sign == 0)) return "sign " + std::to_string(x.Sign) + " does not fit the groups";
  if (x.Sign < -1 || x.Sign > 1) return "sign " + std::to_string(x.Sign);
  return "";
}

// Lists the lowest group first. Beyond 10 groups only the first 8 are printed: 12 groups end in
// "... 4 more".
std::string Describe(const TInteger& x) {
  std::string text = x.Sign < 0 ? "-[" : x.Sign == 0 ? "0[" : "+[";
  for (size_t i = 0; i < x.fDigits.size(); ++i) {
    if (i > 0) text += ", ";
    if (i == 8 && x.fDigits.size() > 10) {
      text += "... " + std::to_string(x.fDigits.size() - 8) + " more";
      break;
    }
    text += std::to_string(x.fDigits[i]);
  }
  return text + "] base " + std::to_string(x.Base);
}

// Compares representation, not value: 1234567 held at base 1000 differs from 1234567 at base
// 100000.
bool SameRecord(const TInteger& a, const TInteger& b) {
  return a.Sign == b.Sign && a.Base == b.Base && a.fDigits == b.fDigits;
}

// Cycles through the kinds, so four successive calls cover each once, at the DigitBase in force at
// each call.
TInteger TOperands::Next(int32_t groups, bool negative) {
  static constexpr TOperandKind kKinds[] = {TOperandKind::Random, TOperandKind::AllMax,
                                            TOperandKind::ZeroRuns, TOperandKind::TopOne};
  return RandomOperand(rng_, groups, kKinds[next_++ % 4], negative, DigitBase);
}
