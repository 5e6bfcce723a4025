#!/bin/bash
# The standard tier (or $TIER) on the flawed generators and streams and on 20 seeds of each good
# generator, at level 1e-4: one row per source with its verdict, the length and the tests
# that failed (Markdown). $CLI and $WRITE default to the release build's programs.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
CLI=${CLI:-$root/build/release/cli/rngchisq-cli}
WRITE=${WRITE:-$root/build/release/bench/lab/write_stream}
TIER=${TIER:-standard}
flawed="borosh13 coveyou fishman18 lecuyer21 minstd r250 rand rand48 randu ran0 ranf slatec
        taus taus2 taus113 transputer tt800 uni vax waterman14"
streams="randu32 lcg32 xorshift32 counter"
good="mt19937 ranlxd2 pcg32 pcg64 std_mt19937_64"

# The verdict, the length and the failing tests of one run's JSON.
summary() {
  python3 -c '
import json, sys
run = json.load(sys.stdin)
s = run["sources"][0]
failed = []
if s["failed_at"] is not None:
    for length in run["lengths"]:
        r = length["sources"][0]
        if r and r["verdict"] == "fail":
            failed = [t["test"] + (" " + t["options"] if t["options"] else "") for t in r["tests"]
                      if t.get("verdict") == "fail"]
print("%s | %s | %s" % (s["verdict"], s["failed_at"] if s["failed_at"] is not None else s["length_reached"],
                        ", ".join(failed)))'
}

echo "| source | verdict | length (bytes) | failing tests |"
echo "|---|---|---:|---|"
for g in $flawed; do
  echo "| $g | $("$CLI" battery --tier "$TIER" --format json "$g@1" | summary) |"
done
for s in $streams; do
  echo "| $s (through -) | $("$WRITE" "$s" 4G | "$CLI" battery --tier "$TIER" --format json - | summary) |"
done
for g in $good; do
  fails=0
  for seed in $(seq 1 20); do
    "$CLI" battery --tier "$TIER" "$g@$seed" > /dev/null
    [ $? -eq 3 ] && fails=$((fails + 1))
  done
  echo "| $g, 20 seeds | $fails of 20 fail | | |"
done
