#!/usr/bin/env python3
"""Times Python's int on the operations and sizes of the growth table in bench/README.md: at
10^4, 10^5 and 10^6 decimal digits, random operands (a fixed seed) of those lengths, the
thread CPU time of one call, median of 5, in milliseconds. The product, 7^e of n digits, the
division of 2n by n digits, the square root, the gcd, the hexadecimal text both ways and the
factorial of n. Operands are drawn as bits, since Python 3.11 limits decimal text of ints
this long. Run it on the same machine as bigint_bench; sizes can be named on the command
line (default: 10000 100000 1000000)."""
import math
import random
import sys
import time

LOG2_10 = math.log2(10)


def operand(rng, digits):
    """A random int of exactly `digits` decimal digits."""
    low = 10 ** (digits - 1)
    return low + rng.getrandbits(int(digits * LOG2_10)) % (9 * low)


def median_ms(call):
    times = []
    for _ in range(5):
        start = time.thread_time()
        call()
        times.append(time.thread_time() - start)
    return sorted(times)[2] * 1e3


sizes = [int(a) for a in sys.argv[1:]] or [10000, 100000, 1000000]
rng = random.Random(24)
for n in sizes:
    a, b = operand(rng, n), operand(rng, n)
    x = operand(rng, 2 * n)
    e = int(n / math.log10(7))
    text = hex(a)[2:]
    rows = [
        ("a * b", lambda: a * b),
        ("7 ** e", lambda: 7 ** e),
        ("divmod(2n, n)", lambda: divmod(x, a)),
        ("math.isqrt", lambda: math.isqrt(a)),
        ("math.gcd", lambda: math.gcd(a, b)),
        ("int(hex, 16)", lambda: int(text, 16)),
        ("hex()", lambda: hex(a)),
        ("math.factorial(n)", lambda: math.factorial(n)),
    ]
    for name, call in rows:
        print(f"{name:18} {n:>8} digits: {median_ms(call):12.3f} ms", flush=True)
