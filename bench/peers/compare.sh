#!/bin/bash
# Times the battery beside the peer suites on the same generators and bytes (medians of 5):
#   bench/peers/compare.sh build     builds TestU01 and PractRand from ../shared/peers/ in $PEERS
#   bench/peers/compare.sh crush G.. the standard tier against SmallCrush on GSL generators G
#   bench/peers/compare.sh pipe      --until 1G through - against RNG_test stdin32 on 1 GiB
# $PEERS (default /work/peers-build) is a scratch folder outside the repository; the peers are
# never installed, committed or linked into the program. $CLI and $WRITE default to the release
# build's rngchisq-cli and bench/lab/write_stream.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
PEERS=${PEERS:-/work/peers-build}
SOURCES=${SOURCES:-$root/../shared/peers}
CLI=${CLI:-$root/build/release/cli/rngchisq-cli}
WRITE=${WRITE:-$root/build/release/bench/lab/write_stream}

# The median of five wall times (seconds) of a command.
median5() {
  local times=()
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N)
    bash -c "$1" > /dev/null 2>&1 || [ $? -eq 3 ] || { echo "failed: $1" >&2; exit 1; }
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n 3p
}

case "${1:-}" in
  build)
    mkdir -p "$PEERS" && cd "$PEERS"
    tar -xJf "$SOURCES/TestU01-2009.tar.xz"
    tar -xJf "$SOURCES/PractRand-0.94.tar.xz"
    (cd TestU01 && ./configure --prefix="$PWD/inst" --disable-shared && make -j8 && make install)
    (cd PractRand && g++ -O3 -std=c++14 -Iinclude -pthread src/*.cpp src/RNGs/*.cpp \
       src/RNGs/other/*.cpp tools/RNG_test.cpp -o ../RNG_test)
    gcc -O2 -I TestU01/inst/include "$here/smallcrush_gsl.c" -o smallcrush_gsl \
      -L TestU01/inst/lib -ltestu01 -lprobdist -lmylib -lgsl -lgslcblas -lm
    ;;
  crush)
    shift
    echo "| generator | standard tier (s) | SmallCrush (s) | ratio |"
    echo "|---|---:|---:|---:|"
    for g in "$@"; do
      b=$(median5 "$CLI battery $g@1")
      c=$(median5 "$PEERS/smallcrush_gsl $g 1")
      echo "| $g | $b | $c | $(echo "scale=3; $b / $c" | bc) |"
    done
    ;;
  pipe)
    data=${DATA:-/tmp/rngchisq_pipe_1g.bin}
    [ -f "$data" ] || "$WRITE" pcg32@1 1G > "$data"
    b=$(median5 "cat $data | $CLI battery --until 1G -")
    p=$(median5 "cat $data | $PEERS/RNG_test stdin32 -multithreaded -tlmax 1GB")
    echo "| stream | battery --until 1G (s) | RNG_test -multithreaded -tlmax 1GB (s) | ratio |"
    echo "|---|---:|---:|---:|"
    echo "| pcg32@1, 1 GiB through - | $b | $p | $(echo "scale=3; $b / $p" | bc) |"
    ;;
  *)
    sed -n 2,8p "$0"
    exit 2
    ;;
esac
