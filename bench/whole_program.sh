#!/usr/bin/env bash
# The whole program's figures, in an X server of its own (Xvfb, no window
# manager): start-up and memory beside a minimal Qt Widgets window built the
# same way, CPU at rest and in a fast demo, the ticks a second that a
# player's game gets at 300, 50, 10 and 1 ms, and the time from a key press
# to the block moving on the screen.
#
#   bench/whole_program.sh [BUILD_DIR]      (default: build-bench)
#
# Builds huestack, minimal_window, window_harness, qt_floor and x_probe in BUILD_DIR
# (RelWithDebInfo, the game's usual build) and prints one line per figure,
# each with its goal. Takes about four minutes.

set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-bench}
STARTS=${STARTS:-10}       # start-ups of each program
SECONDS_CPU=${SECONDS_CPU:-10}
TICK_SECONDS=${TICK_SECONDS:-10}
PRESSES=${PRESSES:-40}
DEMO_ROUNDS=${DEMO_ROUNDS:-3}  # turns of the fast demos and the floor

for tool in Xvfb xdotool cmake; do
  command -v "$tool" >/dev/null || { echo "whole_program: $tool is not installed" >&2; exit 1; }
done

echo "== building in $BUILD" >&2
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHUESTACK_BUILD_UI=ON -DHUESTACK_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" --target huestack minimal_window window_harness qt_floor x_probe >&2

WORK=$(mktemp -d "${TMPDIR:-/tmp}/huestack-bench.XXXXXX")
XVFB_PID=
GAME_PID=
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A display of our own, picked by Xvfb itself.
: >"$WORK/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do grep -q '[0-9]' "$WORK/display" && break; sleep 0.1; done
export DISPLAY=:$(tr -dc '0-9' <"$WORK/display")
[ "$DISPLAY" != ":" ] || { echo "whole_program: Xvfb did not start" >&2; exit 1; }

# A home of our own: no high scores of the player's are read or written.
mkdir -p "$WORK/home/data" "$WORK/home/config" "$WORK/home/cache" "$WORK/runtime"
chmod 700 "$WORK/runtime"
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" XDG_CONFIG_HOME="$WORK/home/config" \
  XDG_CACHE_HOME="$WORK/home/cache" XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

GAME=$BUILD/huestack
MINIMAL=$BUILD/minimal_window
PROBE=$BUILD/x_probe
HARNESS=$BUILD/window_harness
FLOOR=$BUILD/qt_floor

report() {  # NAME VALUE UNIT GOAL
  printf '%-52s %12s %-6s goal: %s\n' "$1" "$2" "$3" "$4"
}

# --- Start-up and memory ----------------------------------------------------
# The two programs take turns, one start each, so that any drift of the
# machine falls on both alike.
echo "== start-up and memory, $STARTS starts each" >&2
: >"$WORK/game.starts"
: >"$WORK/minimal.starts"
for _ in $(seq "$STARTS"); do
  "$PROBE" start-up 1 "$MINIMAL" 2>/dev/null >>"$WORK/minimal.starts"
  "$PROBE" start-up 1 "$GAME" 2>/dev/null >>"$WORK/game.starts"
done
median() {  # KEY FILE
  grep "^$1=" "$2" | cut -d= -f2 | sort -g | awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
game_start=$(median startup_ms_median "$WORK/game.starts")
minimal_start=$(median startup_ms_median "$WORK/minimal.starts")
game_rss=$(median max_resident_kib_median "$WORK/game.starts")
minimal_rss=$(median max_resident_kib_median "$WORK/minimal.starts")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
report "start-up to first shown window, huestack" "$game_start" ms "-"
report "start-up, minimal Qt window" "$minimal_start" ms "-"
report "start-up ratio" "$(ratio "$game_start" "$minimal_start")" x "<= 1.25"
report "max resident memory, huestack" "$game_rss" KiB "-"
report "max resident memory, minimal Qt window" "$minimal_rss" KiB "-"
report "memory ratio" "$(ratio "$game_rss" "$minimal_rss")" x "<= 1.25"

# --- CPU at rest and in a fast demo -----------------------------------------
# utime + stime from /proc/PID/stat, in clock ticks (1/$(getconf CLK_TCK) s),
# and the nanoseconds on the CPU of all threads from /proc/PID/task/*/schedstat.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { print s }'; }
tick_ms=$(awk -v hz="$(getconf CLK_TCK)" 'BEGIN { print 1000 / hz }')

start_game() {
  "$GAME" >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  for _ in $(seq 100); do
    GAME_WID=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n 1 || true)
    [ -n "$GAME_WID" ] && break
    sleep 0.1
  done
  [ -n "$GAME_WID" ] || { echo "whole_program: no game window" >&2; exit 1; }
  xdotool windowfocus --sync "$GAME_WID" 2>/dev/null || xdotool windowfocus "$GAME_WID"
  sleep 1
}
stop_game() {
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=
}
measure_cpu() {  # SECONDS; sets TICKS, CPU_MS, XVFB_MS
  local t0 n0 x0
  t0=$(cpu_ticks "$GAME_PID"); n0=$(cpu_ns "$GAME_PID"); x0=$(cpu_ns "$XVFB_PID")
  sleep "$1"
  TICKS=$(( $(cpu_ticks "$GAME_PID") - t0 ))
  CPU_MS=$(awk -v a="$n0" -v b="$(cpu_ns "$GAME_PID")" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')
  XVFB_MS=$(awk -v a="$x0" -v b="$(cpu_ns "$XVFB_PID")" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')
}

echo "== CPU at rest, $SECONDS_CPU s" >&2
start_game
sleep 1
measure_cpu "$SECONDS_CPU"
report "idle CPU over ${SECONDS_CPU} s, clock ticks" "$TICKS" ticks "0"
report "idle CPU over ${SECONDS_CPU} s, on-CPU time" "$CPU_MS" ms "-"
stop_game

# --- Delivered ticks ------------------------------------------------------------
# The game's own window in-process (window_harness), and beside it the ticks
# a bare precise QTimer gets in the minimal window (qt_floor): what the
# platform delivers.
echo "== delivered ticks, $TICK_SECONDS s at each interval" >&2
"$HARNESS" ticks "$TICK_SECONDS" 300 50 10 1 >"$WORK/ticks" 2>"$WORK/harness.log"
"$FLOOR" ticks "$TICK_SECONDS" 300 50 10 1 >"$WORK/floor" 2>>"$WORK/harness.log"
for interval in 300 50 10 1; do
  rate=$(grep "^interval_${interval}ms.ticks_per_second=" "$WORK/ticks" | cut -d= -f2)
  bare=$(grep "^ticks_${interval}ms.ticks_per_second=" "$WORK/floor" | cut -d= -f2)
  cpu=$(grep "^interval_${interval}ms.cpu_ms_per_10s=" "$WORK/ticks" | cut -d= -f2)
  bare_cpu=$(grep "^ticks_${interval}ms.cpu_ms_per_10s=" "$WORK/floor" | cut -d= -f2)
  paints=$(grep "^interval_${interval}ms.paint_events_per_tick=" "$WORK/ticks" | cut -d= -f2)
  report "player's game at $interval ms: ticks a second" "$rate" "/s" "what the platform delivers: $bare"
  report "  CPU per 10 s (bare timer's)" "$cpu" ms "- ($bare_cpu); paint events a tick $paints"
done

# --- A fast demo against Qt's floor -----------------------------------------
# A fast demo's tick must show a moved block and a new score. The cheapest
# such repaint Qt can do here is one opaque block-sized fill and a fixed
# label's new text (qt_floor block-and-label); the goal is a demo at or
# below it. The load of a shared machine moves these figures by up to a
# third from one 10 s to the next, so the game's demo (started from the
# keyboard), the demo in the harness and the floor take turns, DEMO_ROUNDS
# rounds, and their medians are compared.
fast_demo_in_game() {  # sets TICKS, CPU_MS, XVFB_MS
  # A demo that ends within the measurement opens its game-over box and
  # stops; such a run is thrown away and the demo started again.
  local attempt windows
  for attempt in 1 2 3; do
    start_game
    xdotool key --delay 150 alt+o Up Right Return  # Options > Demo > Fast
    sleep 1
    measure_cpu "$SECONDS_CPU"
    windows=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | wc -l)
    stop_game
    [ "$windows" -eq 1 ] && return 0
    echo "   the demo ended during the measurement; again" >&2
  done
}
median_of() { sort -g "$1" | awk '{ v[NR] = $1 } END {
  if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== fast demo and Qt's floor, $DEMO_ROUNDS rounds of $SECONDS_CPU s each" >&2
: >"$WORK/demo.game"; : >"$WORK/demo.xvfb"; : >"$WORK/demo.harness"; : >"$WORK/demo.floor"
: >"$WORK/demo.counter"
for round in $(seq "$DEMO_ROUNDS"); do
  fast_demo_in_game
  echo "$CPU_MS" >>"$WORK/demo.game"
  echo "$XVFB_MS" >>"$WORK/demo.xvfb"
  "$HARNESS" fast-demo "$SECONDS_CPU" >"$WORK/demo" 2>>"$WORK/harness.log"
  grep '^fast_demo.cpu_ms_per_10s=' "$WORK/demo" | cut -d= -f2 >>"$WORK/demo.harness"
  "$FLOOR" block-and-label "$SECONDS_CPU" 50 >"$WORK/floor.block-and-label" 2>>"$WORK/harness.log"
  grep cpu_ms_per_10s "$WORK/floor.block-and-label" | cut -d= -f2 >>"$WORK/demo.floor"
  "$FLOOR" block-and-counter "$SECONDS_CPU" 50 >"$WORK/floor.block-and-counter" 2>>"$WORK/harness.log"
  grep cpu_ms_per_10s "$WORK/floor.block-and-counter" | cut -d= -f2 >>"$WORK/demo.counter"
  echo "   round $round: game $CPU_MS ms, harness $(tail -n 1 "$WORK/demo.harness") ms," \
    "floor $(tail -n 1 "$WORK/demo.floor") ms, floor with the counter's label $(tail -n 1 "$WORK/demo.counter") ms" >&2
done
demo_game=$(median_of "$WORK/demo.game")
demo_harness=$(median_of "$WORK/demo.harness")
demo_floor=$(median_of "$WORK/demo.floor")
report "fast demo CPU over ${SECONDS_CPU} s, on-CPU time, median" "$demo_game" ms "<= the floor"
report "  (the X server meanwhile)" "$(median_of "$WORK/demo.xvfb")" ms "-"
report "fast demo in the harness: CPU per 10 s, median" "$demo_harness" ms "<= the floor"
report "  paint events per tick" "$(grep '^fast_demo.paint_events_per_tick=' "$WORK/demo" | cut -d= -f2)" "" "-"
grep '^fast_demo.paint\.' "$WORK/demo" | sed 's/^fast_demo.paint./    paints of /' || true
report "Qt floor at 50 ms, block-and-label: CPU per 10 s, median" "$demo_floor" ms "-"
report "fast demo against the floor" "$(ratio "$demo_game" "$demo_floor")" x "<= 1.00"
report "fast demo in the harness against the floor" "$(ratio "$demo_harness" "$demo_floor")" x "<= 1.00"
# The same floor with the label drawn as the game's counters are (their font,
# centred, boxed): what the score's own look adds.
report "Qt floor, block-and-counter (the game's label): median" "$(median_of "$WORK/demo.counter")" ms "-"
# Beneath the floor: a bare timer, and the block's fill alone.
for mode in ticks block; do
  "$FLOOR" "$mode" "$TICK_SECONDS" 50 >"$WORK/floor.$mode" 2>>"$WORK/harness.log"
  report "Qt floor at 50 ms, $mode: CPU per 10 s" "$(grep cpu_ms_per_10s "$WORK/floor.$mode" | cut -d= -f2)" ms "-"
done

# --- Key to screen ----------------------------------------------------------------
echo "== key to screen, $PRESSES presses" >&2
"$PROBE" key-latency "$PRESSES" "$GAME" >"$WORK/keys" 2>>"$WORK/probe.log"
report "key to screen, median" "$(grep '^key_to_screen_ms_median=' "$WORK/keys" | cut -d= -f2)" ms "<= 16"
report "key to screen, worst of $PRESSES" "$(grep '^key_to_screen_ms_max=' "$WORK/keys" | cut -d= -f2)" ms "<= 16"

echo "== machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')" >&2
