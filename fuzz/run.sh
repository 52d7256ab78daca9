#!/usr/bin/env bash
# Builds the score file's and the spawn file's fuzz targets with clang, libFuzzer, AddressSanitizer
# and UBSan in a build folder of their own, runs each target for a bounded
# time (or number of runs) from the seed corpus, and prints for each how many
# inputs it ran and how large its corpus grew. Exits non-zero when a target
# found an input that fails; the input is kept under the build folder.
#
#   fuzz/run.sh                   60 seconds per target
#   fuzz/run.sh --seconds 300     five minutes per target
#   fuzz/run.sh --runs 100000     a fixed number of inputs per target
#   fuzz/run.sh fuzz_score_file   only the targets named
#
# HUESTACK_FUZZ_BUILD chooses the build folder (default: build-fuzz at the top
# of the repository).
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${HUESTACK_FUZZ_BUILD:-$root/build-fuzz}
limit=(-max_total_time=60)
limit_text="60 s"
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) limit=(-max_total_time="$2"); limit_text="$2 s"; shift 2 ;;
    --runs) limit=(-runs="$2"); limit_text="$2 runs"; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_score_table fuzz_score_file fuzz_record_and_names fuzz_spawn_file)

say() { echo "fuzz: $*" >&2; }

if ! command -v clang++ >/dev/null; then
  say "clang++ is missing; on Debian 12: apt-get install clang"
  exit 1
fi
runtime="$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-$(uname -m).a"
if [ ! -f "$runtime" ]; then
  say "clang's libFuzzer runtime ($runtime) is missing; on Debian 12 it comes with libclang-rt-14-dev"
  exit 1
fi

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null || { say "configuring $build failed"; exit 1; }
cmake --build "$build" >/dev/null || { cmake --build "$build"; say "the build in $build failed"; exit 1; }

# Which seeds each target starts from, and the longest input it makes.
seeds_of() { case $1 in fuzz_record_and_names) echo names ;; fuzz_spawn_file) echo spawns ;; *) echo files ;; esac; }
max_len_of() { case $1 in fuzz_record_and_names) echo 256 ;; *) echo 4096 ;; esac; }
# The spawn reader reads each input as an endless file: a reader whose memory
# grew with the bytes rather than the spawns would pass 2 MB at once.
limits_of() { case $1 in fuzz_spawn_file) echo "-malloc_limit_mb=2 -rss_limit_mb=512" ;; *) echo "" ;; esac; }

failed=0
total_runs=0
for target in "${targets[@]}"; do
  [ -x "$build/$target" ] || { say "no target $target"; failed=1; continue; }
  seeds=$root/fuzz/corpus/$(seeds_of "$target")
  corpus=$build/corpus/$target
  artifacts=$build/artifacts/$target
  log=$build/$target.log
  mkdir -p "$corpus" "$artifacts"
  # The target writes its files in a folder of its own, in the work folder.
  # shellcheck disable=SC2046
  (cd "$build" && "./$target" "${limit[@]}" -max_len="$(max_len_of "$target")" $(limits_of "$target") -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$corpus" "$seeds") >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  size=$(find "$corpus" -type f | wc -l)
  seed_count=$(find "$seeds" -type f | wc -l)
  if [ $status -ne 0 ] || [ -z "$runs" ]; then
    failed=1
    say "$target FAILED (status $status); the log is $log, the input that did it in $artifacts"
    grep -E 'ERROR|expectation failed|runtime error|SUMMARY' "$log" | head -n 5 >&2
    continue
  fi
  total_runs=$((total_runs + runs))
  echo "[figures] $target: $runs inputs run in $limit_text, no failure; corpus $size inputs grown from $seed_count seeds"
done
echo "[figures] fuzz: $total_runs inputs run over ${#targets[@]} targets"
[ $failed -eq 0 ]
