# Shared by ./scripts/play and ./scripts/test (sourced, not run): install the
# Debian packages that are missing, then configure and build incrementally.
# Everything here is quick when the machine is already set up: dpkg-query
# answers in milliseconds, and apt-get runs only when a package is missing.

HUESTACK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building, playing and testing need on Debian 12.
HUESTACK_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick libxcb1-dev
  openbox xfwm4 dbus-daemon wmctrl weston qt6-wayland
  fonts-comic-neue fonts-liberation2
  librsvg2-bin desktop-file-utils appstream dpkg-dev file
)

huestack_say() { printf 'huestack: %s\n' "$*"; }
huestack_die() { printf 'huestack: %s\n' "$*" >&2; exit 1; }

huestack_jobs() { nproc 2>/dev/null || echo 2; }

# Prints the packages of HUESTACK_PACKAGES that are not installed, one a line.
huestack_missing_packages() {
  local installed p
  installed=$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${HUESTACK_PACKAGES[@]}" 2>/dev/null |
    awk '$2 == "ii" { print $1 }')
  for p in "${HUESTACK_PACKAGES[@]}"; do
    grep -qxF "$p" <<<"$installed" || printf '%s\n' "$p"
  done
}

huestack_install_missing() {
  command -v dpkg-query >/dev/null ||
    huestack_die "this set-up is for Debian 12 (no dpkg-query found); install the packages named in scripts/common.sh by hand."
  local missing
  mapfile -t missing < <(huestack_missing_packages)
  [ "${#missing[@]}" -eq 0 ] && return 0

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
