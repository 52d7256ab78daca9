#!/usr/bin/env bash
# huestack-sim's blocks a second on one core: plays GAMES fast demos
# (default 20000, seeds 1 up) under /usr/bin/time -v and divides the blocks
# the games report by the user and system time.
#
#   bench/sim_throughput.sh [BUILD_DIR] [GAMES] [--slow]   (default: build-bench 20000)

set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-bench}
GAMES=${2:-20000}
SLOW=${3:-}

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHUESTACK_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" --target huestack-sim >&2

OUT=$(mktemp)
TIMES=$(mktemp)
trap 'rm -f "$OUT" "$TIMES"' EXIT
# One process on one core: taskset keeps it there when it is available.
PIN=()
command -v taskset >/dev/null && PIN=(taskset -c 0)
/usr/bin/time -v -o "$TIMES" "${PIN[@]}" "$BUILD/huestack-sim" $SLOW --games "$GAMES" >"$OUT"

blocks=$(grep -o '"blocks":[0-9]*' "$OUT" | cut -d: -f2 | awk '{ s += $1 } END { print s }')
user=$(sed -n 's/^\tUser time (seconds): //p' "$TIMES")
system=$(sed -n 's/^\tSystem time (seconds): //p' "$TIMES")
rss=$(sed -n 's/^\tMaximum resident set size (kbytes): //p' "$TIMES")
awk -v b="$blocks" -v u="$user" -v s="$system" -v g="$GAMES" -v r="$rss" 'BEGIN {
  printf "games                  %d\n", g
  printf "blocks                 %d\n", b
  printf "user + system time     %.2f s\n", u + s
  printf "blocks a second        %.0f          goal: >= 2000000\n", b / (u + s)
  printf "time a block           %.0f ns\n", (u + s) / b * 1e9
  printf "max resident memory    %d KiB\n", r
}'
