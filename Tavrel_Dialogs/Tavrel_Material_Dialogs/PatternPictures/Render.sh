#!/usr/bin/env bash
# Renders the 36 pattern pictures (Picture00.png .. Picture35.png, 120 x 48) with Debian's povray
# from PatternPictures.pov. Run once by hand when the pictures change; the PNGs are committed.
set -euo pipefail
cd "$(dirname "$0")"
# A small density file for the density-file sample: 8 x 8 x 8 voxels of a ramp with a checker.
{
  printf '\x00\x08\x00\x08\x00\x08'
  for z in 0 1 2 3 4 5 6 7; do for y in 0 1 2 3 4 5 6 7; do for x in 0 1 2 3 4 5 6 7; do
    v=$(( (x * 28 + ((x + y + z) % 2) * 60) % 256 ))
    printf "\\x$(printf '%02x' "$v")"
  done; done; done
} > Sample.df3
for p in $(seq 0 35); do
  name=$(printf 'Picture%02d.png' "$p")
  povray -D -V +W120 +H48 +A0.1 +FN8 Declare=P="$p" +IPatternPictures.pov +O"$name" \
    >/dev/null 2>"Render.log" || { cat Render.log; exit 1; }
done
rm -f Sample.df3 Render.log
