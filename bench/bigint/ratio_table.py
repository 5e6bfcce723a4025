#!/usr/bin/env python3
"""Reads the JSON of bigint_bench (run with repetitions) from stdin and prints a Markdown
table of the median times, each of our routines next to GMP on the same operands."""
import json
import sys

PAIRS = [("Mult", "GmpMul"), ("FastMult", "GmpMul"), ("Square", "GmpSquare"),
         ("FastSquare", "GmpSquare"), ("Add", "GmpAdd"),
         ("AssignDecimal", "GmpSetStr"), ("ConvertToDecimal", "GmpGetStr")]

medians = {}
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        name, size = b["run_name"].split("/")
        medians[(name[3:], int(size))] = b["real_time"]

print("| routine | digits | ours (us) | GMP (us) | ours / GMP |")
print("|---|---:|---:|---:|---:|")
for ours, gmp in PAIRS:
    for size in (100, 1000, 10000, 100000):
        a, g = medians[(ours, size)], medians[(gmp, size)]
        print(f"| {ours} vs {gmp} | {size} | {a:.3f} | {g:.3f} | {a / g:.3g} |")
