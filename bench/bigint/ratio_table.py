#!/usr/bin/env python3
"""Reads the JSON of bigint_bench runs (with repetitions) from the files named on the command
line, or from stdin when none is named, and prints a Markdown table of the median times, each
of our routines next to GMP on the same operands; and, when both were run, the long division
of 2n by n digits next to the schoolbook product of n by n digits, which does as many group
products."""
import json
import sys

# GMP counterparts with names of their own; every other BM_<Name> pairs with BM_Gmp<Name>.
GMP_NAMES = {"Mult": "GmpMul", "FastMult": "GmpMul", "Square": "GmpSquare",
             "FastSquare": "GmpSquare", "Add": "GmpAdd", "AssignDecimal": "GmpSetStr",
             "ConvertToDecimal": "GmpGetStr"}
# The primality benchmarks take an index into their table of primes.
PRIME_DIGITS = {0: 100, 1: 300, 2: 500, 3: 1000}
UNITS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}

runs = [json.load(open(path)) for path in sys.argv[1:]] or [json.load(sys.stdin)]
medians = {}
order = []
for run in runs:
    for b in run["benchmarks"]:
        # A single repetition has no aggregates; its one run is its median.
        if b.get("aggregate_name", "median") != "median":
            continue
        name, arg = b["run_name"].split("/")[:2]
        key = (name[3:], int(arg))
        if key not in medians:
            order.append(key)
        medians[key] = b["real_time"] * UNITS[b["time_unit"]]

print("| routine | digits | ours (us) | GMP (us) | ours / GMP |")
print("|---|---:|---:|---:|---:|")
for name, arg in order:
    if name.startswith("Gmp"):
        continue
    gmp_name = GMP_NAMES.get(name, "Gmp" + name)
    gmp = medians.get((gmp_name, arg))
    if gmp is None:
        continue
    ours = medians[(name, arg)]
    digits = PRIME_DIGITS[arg] if name in ("IsProbablyPrime", "Getnextprime") else arg
    print(f"| {name} vs {gmp_name} | {digits} | {ours:.3f} | {gmp:.3f} | {ours / gmp:.3g} |")

# The long division against the multiplication of the same number of group products.
pairs = [(arg, medians[("DivideRem", arg)], medians[("Mult", arg)])
         for name, arg in order if name == "DivideRem" and ("Mult", arg) in medians]
if pairs:
    print()
    print("| DivideRem 2n by n | Mult n by n | n digits | DivideRem / Mult |")
    print("|---:|---:|---:|---:|")
    for arg, divide, mult in pairs:
        print(f"| {divide:.3f} | {mult:.3f} | {arg} | {divide / mult:.3g} |")
