#!/usr/bin/env bash
# Every installed theme icon is a square PNG of its folder's size with a
# transparent ground and the face on it: yellow in the middle, a black eye,
# the red mouth. Points are on the face's 32-unit grid.
#   icons.sh PREFIX
set -uo pipefail
prefix=${1:?usage: icons.sh PREFIX}
icons=$prefix/share/icons/hicolor
id=io.github.huestack.Huestack

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
command -v convert >/dev/null || fail "ImageMagick's convert is not installed (./scripts/test installs it)"

# name unit_x unit_y RRGGBBAA
probes=(
  "corner 0 0 00000000"
  "middle 16 16 FFFF00FF"
  "left-eye 11 11 000000FF"
  "mouth 16 22 FF0000FF"
)

for size in 16 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no $png"
  format="%m %w %h %[channels]"
  points=()
  for probe in "${probes[@]}"; do
    read -r name ux uy want <<<"$probe"
    x=$(( ux * size / 32 )); y=$(( uy * size / 32 ))
    format+=" %[hex:p{$x,$y}]"
    points+=("$name:$x,$y:$want")
  done
  read -r -a got < <(convert "$png" -format "$format\n" info: 2>/dev/null) || fail "convert cannot read $png"
  [ "${got[*]:0:4}" = "PNG $size $size srgba" ] ||
    fail "$png is ${got[*]:0:4}, not a ${size}x$size PNG with alpha"
  for i in "${!points[@]}"; do
    IFS=: read -r name at want <<<"${points[i]}"
    [ "${got[i + 4]}" = "$want" ] || fail "$png: $name at $at is ${got[i + 4]}, not $want"
  done
done

grep -q '<svg' "$icons/scalable/apps/$id.svg" || fail "the scalable icon is not an SVG"
echo "PASS: the icon at 16, 32, 48, 64, 128 and 256 pixels and as SVG"
