// Modular power (odd moduli in Montgomery's form, even ones with Barrett's reduction), gcd
// and modular inverse next to GMP, on operands of n digits.

#include <benchmark/benchmark.h>

#include "bench/bigint/operands.h"

namespace {

// base^exponent mod modulus, of n - 1, n and n digits; the modulus odd, as in a primality
// test, or even.
struct TModPowOperands {
  explicit TModPowOperands(int64_t digits, bool oddModulus = true)
      : base(digits - 1, 21), exponent(digits, 22), modulus(digits, 23) {
    if (modulus.ours.IsOdd() != oddModulus) {
      modulus.ours.Add(1);
      mpz_add_ui(modulus.gmp.get(), modulus.gmp.get(), 1);
    }
  }
  TBenchOperand base, exponent, modulus;
};

void BM_ModPow(benchmark::State& state) {
  const TModPowOperands o(state.range(0));
  for (auto _ : state) {
    TInteger x = o.base.ours;
    x.ModPow(o.exponent.ours, o.modulus.ours);
    benchmark::DoNotOptimize(x.fDigits.data());
  }
}

void BM_GmpModPow(benchmark::State& state) {
  const TModPowOperands o(state.range(0));
  TMpz x;
  for (auto _ : state) {
    mpz_powm(x.get(), o.base.gmp.get(), o.exponent.gmp.get(), o.modulus.gmp.get());
    benchmark::DoNotOptimize(x.get());
  }
}

void BM_ModPowEven(benchmark::State& state) {
  const TModPowOperands o(state.range(0), false);
  for (auto _ : state) {
    TInteger x = o.base.ours;
    x.ModPow(o.exponent.ours, o.modulus.ours);
    benchmark::DoNotOptimize(x.fDigits.data());
  }
}

void BM_GmpModPowEven(benchmark::State& state) {
  const TModPowOperands o(state.range(0), false);
  TMpz x;
  for (auto _ : state) {
    mpz_powm(x.get(), o.base.gmp.get(), o.exponent.gmp.get(), o.modulus.gmp.get());
    benchmark::DoNotOptimize(x.get());
  }
}

void BM_Gcd(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 24);
  const TBenchOperand b(state.range(0), 25);
  for (auto _ : state) {
    TInteger x = a.ours;
    x.Gcd(b.ours);
    benchmark::DoNotOptimize(x.fDigits.data());
  }
}

void BM_GmpGcd(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 24);
  const TBenchOperand b(state.range(0), 25);
  TMpz x;
  for (auto _ : state) {
    mpz_gcd(x.get(), a.gmp.get(), b.gmp.get());
    benchmark::DoNotOptimize(x.get());
  }
}

// The inverse of a value of n - 1 digits modulo an odd value of n digits, the value raised
// until the two are coprime (so that the inverse exists).
struct TInvModOperands {
  explicit TInvModOperands(int64_t digits) : x(digits - 1, 26), m(digits, 27) {
    mpz_setbit(m.gmp.get(), 0);
    TMpz g;
    for (;;) {
      mpz_gcd(g.get(), x.gmp.get(), m.gmp.get());
      if (mpz_cmp_ui(g.get(), 1) == 0) break;
      mpz_add_ui(x.gmp.get(), x.gmp.get(), 1);
    }
    x.ours = FromMpz(x.gmp);
    m.ours = FromMpz(m.gmp);
  }
  TBenchOperand x, m;
};

void BM_InvMod(benchmark::State& state) {
  const TInvModOperands o(state.range(0));
  for (auto _ : state) {
    TInteger x = o.x.ours;
    x.InvMod(o.m.ours);
    benchmark::DoNotOptimize(x.fDigits.data());
  }
}

void BM_GmpInvMod(benchmark::State& state) {
  const TInvModOperands o(state.range(0));
  TMpz x;
  for (auto _ : state) {
    mpz_invert(x.get(), o.x.gmp.get(), o.m.gmp.get());
    benchmark::DoNotOptimize(x.get());
  }
}

}  // namespace

BENCHMARK(BM_ModPow)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GmpModPow)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModPowEven)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GmpModPowEven)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gcd)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_GmpGcd)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_InvMod)->Arg(100)->Arg(1000)->Arg(3000);
BENCHMARK(BM_GmpInvMod)->Arg(100)->Arg(1000)->Arg(3000);
