#!/usr/bin/env bash
# One version everywhere: what --version prints (the CMake project's), the
# newest entry of debian/changelog (the package's version, and the date
# dpkg stamps every file with) and the newest release in the AppStream
# metadata, which software centres show.
#   versions.sh SOURCE_DIR PROJECT_VERSION
set -uo pipefail
src=${1:?usage: versions.sh SOURCE_DIR PROJECT_VERSION}
project=${2:?}

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
# "huestack (0.1.0) unstable; urgency=medium"
changelog=$(sed -nE '1s/^huestack \(([^)]+)\) .*/\1/p' "$src/debian/changelog")
[ -n "$changelog" ] || fail "debian/changelog does not begin with a huestack entry: $(head -n 1 "$src/debian/changelog")"
# The first <release version="..."> is the newest.
metainfo=$(grep -m1 -oE '<release version="[^"]+"' "$src/packaging/io.github.huestack.Huestack.metainfo.xml" |
  sed -E 's/.*"([^"]+)"/\1/')
[ "$changelog" = "$project" ] || fail "debian/changelog is at $changelog, the CMake project at $project"
[ "$metainfo" = "$project" ] || fail "the AppStream metadata's newest release is $metainfo, the CMake project's $project"
echo "PASS: version $project in CMake, debian/changelog and the AppStream metadata"
