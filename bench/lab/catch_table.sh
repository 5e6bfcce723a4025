#!/usr/bin/env bash
# The catch table: every flawed and good generator against the tests at fixed settings, one
# line per generator and setting: GENERATOR SEED SETTING VERDICT MB. Verdicts: pass, fail, or
# "n/a" when the setting does not apply to the source (a bit window of a range that is not
# 2^k values). Usage: catch_table.sh BUILD_DIR [SEEDS [GENERATOR...]] > table.txt (SEEDS for the
# good ones; GENERATORs to run only those).
set -uo pipefail
build=${1:?build directory}
seeds=${2:-20}
cli=$build/cli/rngchisq-cli
streams=$build/bench/lab/write_stream

# Setting: name, then the test's arguments; the data each takes is printed beside the verdict.
settings=(
  "triples|triples --bins 16 --trials 20 --samples 100000"
  "bytes|bytes --trials 20 --samples 1000000"
  "gap-low|gap --bits 0..3 --trials 20 --samples 200000"
  "gap-quarter|gap --to 0.25 --classes 32 --trials 10 --samples 1000000"
  "weight|weight --trials 10 --samples 1000000"
  "weight-pairs|weight-pairs --trials 10 --samples 1000000"
  "rank|rank --size 128 --trials 10 --samples 200"
  "complexity|complexity --bits 31..31 --length 2000 --trials 10 --samples 200"
  "birthday|birthday --trials 10 --samples 100"
  "collisions|collisions --bits 0..23 --trials 10 --samples 100"
  "max|max --trials 10 --samples 100000"
  "poker|poker --bits 0..15 --trials 10 --samples 100000"
  "coupons|coupons --bits 0..7 --trials 10 --samples 100000"
  "permutations|permutations --trials 10 --samples 100000"
)
flawed=(borosh13 coveyou fishman18 lecuyer21 minstd r250 rand rand48 randu ran0 ranf slatec
        taus taus2 taus113 transputer tt800 uni vax waterman14)
streamsNamed=(randu32 lcg32 xorshift32 counter)
good=(mt19937 ranlxd2 pcg32 pcg64 std_mt19937_64 urandom)

run() {  # run GENERATOR SEED SETTING: one line
  local gen=$1 seed=$2 name=${3%%|*} args=${3#*|} out status
  if [[ " $streamList " == *" $gen "* ]]; then
    out=$("$streams" "$gen" 1G 2>/dev/null | "$cli" test $args --jobs 2 --format json - 2>&1)
  elif [ "$gen" = urandom ]; then
    out=$("$cli" test $args --jobs 2 --format json /dev/urandom 2>&1)
  else
    out=$("$cli" test $args --jobs 2 --format json "$gen@$seed" 2>&1)
  fi
  status=$?
  local verdict=n/a
  case $status in 0) verdict=pass ;; 3) verdict=fail ;; esac
  echo "$gen $seed $name $verdict"
}
export -f run
export cli streams
export streamList="${streamsNamed[*]}"

shift $(($# > 1 ? 2 : 1))
if [ $# -gt 0 ]; then  # only the generators named
  only=" $* "
  keep() { local kept=() g; for g in "$@"; do [[ $only == *" $g "* ]] && kept+=("$g"); done; echo "${kept[@]}"; }
  read -ra flawed <<< "$(keep "${flawed[@]}")"
  read -ra streamsNamed <<< "$(keep "${streamsNamed[@]}")"
  read -ra good <<< "$(keep "${good[@]}" urandom)"
fi
{
  for gen in "${flawed[@]}" "${streamsNamed[@]}"; do
    for s in "${settings[@]}"; do echo "$gen|1|$s"; done
  done
  for gen in "${good[@]}"; do
    for ((seed = 1; seed <= seeds; ++seed)); do
      for s in "${settings[@]}"; do echo "$gen|$seed|$s"; done
    done
  done
} | xargs -P 5 -I{} bash -c 'IFS="|" read -r g s n a <<< "{}"; run "$g" "$s" "$n|$a"'
