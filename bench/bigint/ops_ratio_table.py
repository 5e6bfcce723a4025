#!/usr/bin/env python3
"""Reads the JSON of bigint_bench runs (with repetitions) from the files named on the command
line and prints a Markdown table of the median times of the division, number-theory,
primality and hexadecimal benchmarks, each BM_<Name> next to its BM_Gmp<Name>."""
import json
import sys

NAMES = ["DivideRem", "ModPow", "Gcd", "InvMod", "Sqroot", "Factorial", "IsProbablyPrime",
         "Getnextprime", "AssignHex", "ConvertToHexString"]
# The primality benchmarks take an index into their table of primes.
PRIME_DIGITS = {0: 100, 1: 300, 2: 500, 3: 1000}
UNITS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}

medians = {}
for path in sys.argv[1:]:
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            # A single repetition has no aggregates; its one run is its median.
            if b.get("aggregate_name", "median") != "median":
                continue
            name, arg = b["run_name"].split("/")[:2]
            medians[(name[3:], int(arg))] = b["real_time"] * UNITS[b["time_unit"]]

print("| routine | digits | ours (us) | GMP (us) | ours / GMP |")
print("|---|---:|---:|---:|---:|")
for name in NAMES:
    for (ours, arg) in sorted(k for k in medians if k[0] == name):
        gmp = medians.get(("Gmp" + name, arg))
        if gmp is None:
            continue
        ratio = medians[(ours, arg)] / gmp
        digits = PRIME_DIGITS[arg] if name in ("IsProbablyPrime", "Getnextprime") else arg
        print(f"| {name} | {digits} | {medians[(ours, arg)]:.3f} | {gmp:.3f} | {ratio:.3g} |")
