#!/usr/bin/env python3
"""Times Python's pow(a, e, m) on operands shaped like those of BM_ModPow (a of n - 1 digits,
e and an odd m of n digits, random with a fixed seed), for n = 100, 300 and 1000: the median
of 5 timeit repetitions, in milliseconds. Run it next to bigint_bench on the same machine."""
import random
import timeit


def digits(rng, n):
    return int(str(rng.randint(1, 9)) + "".join(str(rng.randint(0, 9)) for _ in range(n - 1)))


rng = random.Random(21)
for n in (100, 300, 1000):
    a, e, m = digits(rng, n - 1), digits(rng, n), digits(rng, n) | 1
    number = 3 if n >= 1000 else 20
    times = sorted(timeit.repeat(lambda: pow(a, e, m), number=number, repeat=5))
    print(f"pow(a, e, m) at {n} digits: {times[2] / number * 1e3:.3f} ms")
