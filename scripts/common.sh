# Shared by ./scripts/play and ./scripts/test (sourced, not run): install the
# Debian packages that are missing, then configure and build incrementally.
# Everything here is quick when the machine is already set up: dpkg-query
# answers in milliseconds, and apt-get runs only when a package is missing.

HUESTACK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running the game needs on Debian 12 (./scripts/play):
# the compiler, CMake and Ninja, Qt's Widgets and the X library the window
# hints go through, and the fonts the game is laid out for (Comic Neue and
# Liberation Serif for the counters and the help text, DejaVu Sans, Debian's
# default sans-serif face, for menus, boxes and titles).
HUESTACK_PLAY_PACKAGES=(
  build-essential cmake ninja-build pkgconf qt6-base-dev libxcb1-dev
  fonts-comic-neue fonts-liberation2 fonts-dejavu-core
)
# What testing adds (./scripts/test, ./scripts/soak): everything the Debian
# package's build needs (the icons for an install are rendered with
# rsvg-convert), GoogleTest and Google Benchmark, a virtual X server and the
# tools that drive and look at it (xrandr among them, which makes two
# monitors of one screen), window managers and Wayland compositors
# (openbox, Xfce's xfwm4, GNOME's mutter, KDE's KWin with its Breeze frames,
# GNOME Shell with Xwayland, Weston), what plays keys and screenshots through
# GNOME Shell (python3-gi, gdbus, pgrep), python3 for the package's own test
# of the computer player's games, the desktop's validators, Debian's
# packaging tools and checkers (debhelper, lintian, hardening-check from
# devscripts), sudo for the README's install through sudo, and the
# accessibility bus with a client of it that reads the game as a screen
# reader does (at-spi2-core, gir1.2-atspi-2.0).
HUESTACK_TEST_PACKAGES=(
  "${HUESTACK_PLAY_PACKAGES[@]}"
  git librsvg2-bin libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick
  openbox xfwm4 dbus-daemon wmctrl weston qt6-wayland
  mutter kwin-x11 kwin-style-breeze gnome-shell xwayland python3-gi libglib2.0-bin procps python3
  desktop-file-utils appstream dpkg-dev file fontconfig
  debhelper devscripts lintian sudo
  at-spi2-core gir1.2-atspi-2.0
)
# What the quick loop needs (./scripts/test --quick), which runs no window
# manager, no X server and no package build: the game's packages, GoogleTest,
# the icons' renderer for the install tree, ImageMagick that reads the icons
# back, the desktop's validators of the launcher and the metadata, and
# python3 for the package's own test of the computer player's games.
HUESTACK_QUICK_PACKAGES=(
  "${HUESTACK_PLAY_PACKAGES[@]}"
  librsvg2-bin libgtest-dev libgmock-dev imagemagick desktop-file-utils appstream python3
)
# The set that huestack_install_missing installs: the test set unless a
# script asks for less.
HUESTACK_PACKAGES=("${HUESTACK_TEST_PACKAGES[@]}")

huestack_say() { printf 'huestack: %s\n' "$*"; }
huestack_die() { printf 'huestack: %s\n' "$*" >&2; exit 1; }

# How many jobs the builds and ctest run side by side: HUESTACK_JOBS, or
# one a core.
huestack_jobs() { echo "${HUESTACK_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# Prints the packages of HUESTACK_PACKAGES that are not installed, one a line.
# Safe under `set -euo pipefail`: dpkg-query exits 1 when it has never heard
# of one of the names (as on a fresh machine), and that must still leave the
# list of the missing ones, not an empty answer.
huestack_missing_packages() {
  local installed p
  installed=$({ dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${HUESTACK_PACKAGES[@]}" 2>/dev/null || true; } |
    awk '$2 == "ii" { print $1 }')
  for p in "${HUESTACK_PACKAGES[@]}"; do
    grep -qxF "$p" <<<"$installed" || printf '%s\n' "$p"
  done
}

huestack_install_missing() {
  command -v dpkg-query >/dev/null ||
    huestack_die "this set-up is for Debian 12 (no dpkg-query found); install the packages named in scripts/common.sh by hand."
  local missing list
  # Not a process substitution: a failure in here must stop the set-up.
  list=$(huestack_missing_packages) || huestack_die "cannot tell which packages are missing."
  [ -z "$list" ] && return 0
  mapfile -t missing <<<"$list"

  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || huestack_die "packages are missing (${missing[*]}) and sudo is not installed; run this as root once."
    as_root=(sudo)
  fi
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/huestack-apt.XXXXXX.log")
  huestack_say "installing ${missing[*]} (log: $log)"
  if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q >"$log" 2>&1 ||
     ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
         "${missing[@]}" >>"$log" 2>&1; then
    tail -n 20 "$log" >&2
    huestack_die "apt-get could not install ${missing[*]} (see $log)."
  fi
  rm -f "$log"
}

# huestack_configure DIR -DNAME=VALUE...
# Configures DIR when it has no cache yet or when a cached value differs from
# the one asked for; otherwise leaves it alone (the build re-runs CMake by
# itself when a CMakeLists.txt changes).
huestack_configure() {
  local dir=$1; shift
  local cache=$dir/CMakeCache.txt arg name value needed=0
  if [ ! -f "$cache" ]; then
    needed=1
  else
    for arg in "$@"; do
      name=${arg#-D}; value=${name#*=}; name=${name%%=*}
      grep -qxE "${name}:[A-Z]+=${value}" "$cache" || needed=1
    done
  fi
  [ "$needed" -eq 0 ] && return 0
  local generator=()
  if [ ! -f "$cache" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
  cmake -S "$HUESTACK_ROOT" -B "$dir" "${generator[@]}" "$@"
}

# huestack_build DIR [TARGET]: keeps going past a broken file, so that one
# failure does not hide the results of everything else.
huestack_build() {
  local dir=$1 target=() keep_going=(-k)
  [ -n "${2:-}" ] && target=(--target "$2")
  grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt" && keep_going=(-k 0)
  cmake --build "$dir" -j "$(huestack_jobs)" "${target[@]}" -- "${keep_going[@]}"
}

# The counts of the suites run so far, summed by huestack_run_suite and
# printed by huestack_report_counts.
HUESTACK_PASSED=0
HUESTACK_FAILED=0
HUESTACK_SKIPPED=0

# How many end-to-end tests run side by side: HUESTACK_E2E_JOBS, or two a
# job, 16 at most. They spend most of their time waiting (for a window, a
# manager, a game's timer), so they get slots of their own beside the other
# tests'; past 16 the longest of them sets the time, and only the load grows.
huestack_e2e_jobs() {
  local jobs=$(($(huestack_jobs) * 2))
  [ "$jobs" -le 16 ] || jobs=16
  echo "${HUESTACK_E2E_JOBS:-$jobs}"
}

# _huestack_count LOG: adds the counts of one ctest run's log; a run that did
# not finish counts as one failure.
_huestack_count() {
  local log=$1 dir=$2 line total bad idle
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -n "$line" ]; then
    total=${line##* out of }
    bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
    # ctest counts a skipped test among the passed ones; it lists it by name.
    idle=$(grep -cE '^[[:space:]]+[0-9]+ - .* \((Skipped|Disabled)\)$' "$log" || true)
    HUESTACK_PASSED=$((HUESTACK_PASSED + total - bad - idle))
    HUESTACK_FAILED=$((HUESTACK_FAILED + bad))
    HUESTACK_SKIPPED=$((HUESTACK_SKIPPED + idle))
  elif ! grep -q 'No tests were found' "$log"; then
    huestack_say "ctest in $dir did not finish"
    HUESTACK_FAILED=$((HUESTACK_FAILED + 1))
  fi
}

# huestack_run_suite DIR [CTEST_ARGS...]: builds DIR, runs its ctest (with
# the arguments given, e.g. a label) and adds the counts. A build that fails
# counts as one failure; its tests still run, so the rest is seen.
#
# The end-to-end tests (label e2e, but not the package's, which wait for the
# package build) run in a ctest of their own with huestack_e2e_jobs slots,
# beside the ctest of all the others with huestack_jobs: the one waits, the
# other computes. The others' log is shown when both are done.
huestack_run_suite() {
  local dir=$1; shift
  local log=$dir/ctest-last.log e2e_log=$dir/ctest-e2e-last.log names e2e_only pid
  if ! huestack_build "$dir"; then
    huestack_say "the build in $dir failed"
    HUESTACK_FAILED=$((HUESTACK_FAILED + 1))
  fi
  names=$(ctest --test-dir "$dir" -N "$@" -L '^e2e$' -LE '^packaging$' 2>/dev/null |
    sed -n 's/^ *Test *#[0-9]*: *//p' | paste -sd'|' -)
  if [ -z "$names" ]; then
    ctest --test-dir "$dir" --output-on-failure -j "$(huestack_jobs)" "$@" 2>&1 | tee "$log"
    _huestack_count "$log" "$dir"
    return
  fi
  e2e_only="^($names)\$"
  ctest --test-dir "$dir" --output-on-failure -j "$(huestack_jobs)" "$@" -E "$e2e_only" >"$log" 2>&1 &
  pid=$!
  huestack_say "the end-to-end tests in $dir, $(huestack_e2e_jobs) at a time; the others beside them (shown after them)"
  ctest --test-dir "$dir" --output-on-failure -j "$(huestack_e2e_jobs)" "$@" -R "$e2e_only" 2>&1 | tee "$e2e_log"
  wait "$pid"
  cat "$log"
  _huestack_count "$e2e_log" "$dir"
  _huestack_count "$log" "$dir"
}

# The closing line, "N passed, N failed" and ", N skipped" when some were;
# .ci/run reads it. Returns non-zero when anything failed.
huestack_report_counts() {
  if [ "$HUESTACK_SKIPPED" -gt 0 ]; then
    echo "$HUESTACK_PASSED passed, $HUESTACK_FAILED failed, $HUESTACK_SKIPPED skipped"
  else
    echo "$HUESTACK_PASSED passed, $HUESTACK_FAILED failed"
  fi
  [ "$HUESTACK_FAILED" -eq 0 ]
}

# The sanitizer build, as both test commands configure it: ASan and UBSan
# with the standard library's bounds checks, the window tests included, and
# the long soaks registered (label soak) for ./scripts/soak to run.
HUESTACK_ASAN_BUILD=$HUESTACK_ROOT/build-asan
huestack_configure_asan() {
  huestack_configure "$HUESTACK_ASAN_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHUESTACK_SANITIZE=ON \
    -DHUESTACK_SOAK=ON -DHUESTACK_BUILD_UI=ON -DBUILD_TESTING=ON
}
huestack_sanitizer_env() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$@"
}
