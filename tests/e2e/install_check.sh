#!/usr/bin/env bash
# The set-up's check of the package list against copies of this machine's
# package database: with the database as it is it passes; with one package
# taken out (the core fonts a bare X server lacks, which the message box
# needs) it fails and names it, so CI notices a machine without them.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script="$CRESTWING_SOURCE_DIR/scripts/install-deps.sh"
database="${DPKG_ADMINDIR:-/var/lib/dpkg}/status"
mkdir "$work/machine" "$work/bare"
cp "$database" "$work/machine/status"
# Every entry but the package's (entries are separated by blank lines).
awk -v RS= -v ORS='\n\n' '!/(^|\n)Package: xfonts-base\n/' "$database" > "$work/bare/status"

DPKG_ADMINDIR="$work/machine" bash "$script" --check > "$work/machine.out" 2>&1 ||
  fail "the check fails on this machine: $(cat "$work/machine.out")"
if DPKG_ADMINDIR="$work/bare" bash "$script" --check > "$work/bare.out" 2>&1; then
  fail "the check passes without xfonts-base: $(cat "$work/bare.out")"
fi
grep -q "^missing packages: .*\bxfonts-base\b" "$work/bare.out" ||
  fail "the check does not name xfonts-base: $(cat "$work/bare.out")"
echo "PASS"
