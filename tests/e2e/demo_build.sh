#!/usr/bin/env bash
# The demo-data builder as the build runs it: a second run writes the same
# bytes as the build's own Data folder, the 23 levels included (nothing in
# it depends on the time or the machine), and the game's pack reader,
# through the pack inspector, lists every sprite of the manifest.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
data="$CRESTWING_BUILD_DIR/game/Data"
manifest="$CRESTWING_SOURCE_DIR/tools/demo/manifest.tsv"
[ -f "$data/2DArt.kvt" ] || fail "no demo data in $data (the build's demo_data target writes it)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$CRESTWING_TOOLS/make_demo_data" "$work" --manifest "$manifest" || fail "the builder failed"
for file in 2DArt.kvt CrestwingSFX.kap Ferrul.jpg; do
  cmp -s "$data/$file" "$work/Data/$file" || fail "$file differs from the build's"
done
[ "$(ls "$work/Data" | wc -l)" = "4" ] || fail "the builder wrote other files: $(ls "$work/Data")"
[ "$(ls "$work/Data/Levels" | wc -l)" = "23" ] || fail "the builder wrote other levels: $(ls "$work/Data/Levels")"
for level in "$work"/Data/Levels/*; do
  cmp -s "$level" "$data/Levels/$(basename "$level")" || fail "$(basename "$level") differs from the build's"
done

rows=$(grep -cP '^(sprite|huge)\t' "$manifest")
listing=$("$CRESTWING_TOOLS/pack_inspect" "$data/2DArt.kvt")
first=$(head -n 1 <<< "$listing")
[ "$first" = "$rows sprites" ] || fail "the inspector lists $first, the manifest has $rows"
has() { grep -qF "$1" <<< "$listing"; }
has "sprite 'ship': 72 frames, 0 fps, plays once" || fail "the ship is not listed with 72 frames"
has "frame 0 'SBackTileable': 768 x 768, 24 bpp, jpeg, opaque" || fail "the menu background is not a JPEG record"
has "frame 0 'kesvlogo': 400 x 200, 24 bpp, jpeg, alpha map, anchor (-200, -100)" ||
  fail "the maker's logo is not a JPEG record with an alpha map"
has "frame 7 'Hole07': 128 x 48, 24 bpp, raw, alpha map, anchor (-64, -10)" || fail "the hole's frames are not listed"
if has "can't be read whole"; then fail "a record cannot be read whole"; fi

# Ferrul.jpg is a baseline JPEG (a start-of-frame 0 marker) of 800 x 600.
bytes=$(od -An -v -tx1 "$data/Ferrul.jpg" | tr -s ' \n' '  ') # each byte after a space
[ "${bytes:0:7}" = " ff d8 " ] || fail "Ferrul.jpg is no JPEG file"
grep -q " ff c0 " <<< "$bytes" || fail "Ferrul.jpg is not baseline"
[ "$(identify -format '%w x %h' "$data/Ferrul.jpg")" = "800 x 600" ] || fail "Ferrul.jpg is not 800 x 600"
echo "PASS"
