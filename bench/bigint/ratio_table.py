#!/usr/bin/env python3
"""Reads the JSON of bigint_bench runs (with repetitions) from the files named on the command
line, or from stdin when none is named, and prints a Markdown table of the median times, each
of our routines next to GMP on the same operands; when both were run, the long division of 2n
by n digits next to the schoolbook product of n by n digits, which does as many group products.
With --before FILE (a run of an earlier build, repeatable) the table also shows that build's
times and ratios."""
import json
import sys

# GMP counterparts with names of their own; every other BM_<Name> pairs with BM_Gmp<Name>.
GMP_NAMES = {"Mult": "GmpMul", "FastMult": "GmpMul", "OperatorMultiply": "GmpMul",
             "Square": "GmpSquare",
             "FastSquare": "GmpSquare", "Add": "GmpAdd", "AssignDecimal": "GmpSetStr",
             "ConvertToDecimal": "GmpGetStr"}
# The primality benchmarks take an index into their table of primes.
PRIME_DIGITS = {0: 100, 1: 300, 2: 500, 3: 1000}
UNITS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}



def read_medians(paths):
    """The median time (us) of every benchmark of the runs, keyed by (name, argument), in the
    order of first appearance."""
    runs = [json.load(open(path)) for path in paths] or [json.load(sys.stdin)]
    medians = {}
    for run in runs:
        for b in run["benchmarks"]:
            # A single repetition has no aggregates; its one run is its median.
            if b.get("aggregate_name", "median") != "median":
                continue
            name, arg = b["run_name"].split("/")[:2]
            medians[(name[3:], int(arg))] = b["real_time"] * UNITS[b["time_unit"]]
    return medians


args = sys.argv[1:]
before_paths = [args[i + 1] for i, a in enumerate(args) if a == "--before"]
paths = [a for i, a in enumerate(args) if a != "--before" and (i == 0 or args[i - 1] != "--before")]
medians = read_medians(paths)
before = read_medians(before_paths) if before_paths else None

if before is None:
    print("| routine | digits | ours (us) | GMP (us) | ours / GMP |")
    print("|---|---:|---:|---:|---:|")
else:
    print("| routine | digits | before (us) | before / GMP | ours (us) | GMP (us) | ours / GMP |")
    print("|---|---:|---:|---:|---:|---:|---:|")
for name, arg in medians:
    if name.startswith("Gmp"):
        continue
    gmp_name = GMP_NAMES.get(name, "Gmp" + name)
    gmp = medians.get((gmp_name, arg))
    if gmp is None:
        continue
    ours = medians[(name, arg)]
    digits = PRIME_DIGITS[arg] if name in ("IsProbablyPrime", "Getnextprime") else arg
    if before is None:
        print(f"| {name} vs {gmp_name} | {digits} | {ours:.3f} | {gmp:.3f} | {ours / gmp:.3g} |")
        continue
    old = before.get((name, arg))
    old_gmp = before.get((gmp_name, arg))
    old_text = f"{old:.3f} | {old / old_gmp:.3g}" if old and old_gmp else "– | –"
    print(f"| {name} vs {gmp_name} | {digits} | {old_text} | {ours:.3f} | {gmp:.3f} | "
          f"{ours / gmp:.3g} |")

# The long division against the multiplication of the same number of group products.
pairs = [(arg, medians[("DivideRem", arg)], medians[("Mult", arg)])
         for name, arg in medians if name == "DivideRem" and ("Mult", arg) in medians]
if pairs:
    print()
    print("| DivideRem 2n by n | Mult n by n | n digits | DivideRem / Mult |")
    print("|---:|---:|---:|---:|")
    for arg, divide, mult in pairs:
        print(f"| {divide:.3f} | {mult:.3f} | {arg} | {divide / mult:.3g} |")
