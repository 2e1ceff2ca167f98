#!/usr/bin/env bash
# Writes the catalogue of known figures (docs/identity.md), sorted by code, then name:
# - the figure library: one line per figures/NAME.txt, its code as `soma identify` gives it and
#   its counts as `soma count --distinct` measures them;
# - every figure of the 2x3x5 and 2x4x4 boxes, named BOX-RANK (RANK: its line in the output of
#   `soma census BOX`), with the census's counts, which take these boxes about two seconds;
# - the puzzles of web/puzzles.txt (one-solution figures of the 3x3x4, 2x3x6 and 2x2x9 boxes,
#   whose censuses take minutes to hours), as that file has them.
#
#   scripts/make-catalogue.sh SOMA > catalogue/catalogue.txt     # write it anew
#   scripts/make-catalogue.sh SOMA --check catalogue/catalogue.txt
#
# SOMA is the built program (build/release/bin/soma). With --check, nothing is written: the
# fresh catalogue is compared with the file, and a difference is shown and fails, so that a
# figure added to the library, a change of its counts or of the code, or of the census's
# figures, ranks or counts, is not left out of it. Run from the repository's root, or give
# FIGURES (default figures) as the last argument; PUZZLES (default web/puzzles.txt) and JOBS
# (the census's threads, default 8) from the environment.
set -euo pipefail

soma=$1
shift
check=""
if [ "${1:-}" = "--check" ]; then
  check=$2
  shift 2
fi
figures=${1:-figures}
puzzles=${PUZZLES:-web/puzzles.txt}
jobs=${JOBS:-8}
census_boxes=(2x3x5 2x4x4)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

catalogue() {
  cat <<'HEADER'
# The catalogue of known figures: soma identify names a figure found here (docs/identity.md).
# One line per figure, sorted by code, then name; fields one space apart:
#   code name solutions distinct source
# counts for one full set of pieces; source library: figures/NAME.txt; source census-BOX:
# the figure of line RANK of `soma census BOX`, named BOX-RANK (every figure of 2x3x5 and
# 2x4x4, and the one-solution puzzles of web/puzzles.txt from 3x3x4, 2x3x6 and 2x2x9).
# Made by scripts/make-catalogue.sh; do not edit by hand.
HEADER
  # The identities are read without a catalogue, so that the old one plays no part.
  jq -r -n \
    --slurpfile identities <("$soma" identify --json --catalogue /dev/null "$figures"/*.txt) \
    --slurpfile counts <("$soma" count --distinct --json "$figures"/*.txt) \
    '[$identities, $counts] | transpose[]
     | if .[0].file != .[1].file then error("the two lists disagree") else . end
     | "\(.[0].code) \(.[0].file.text | sub(".*/"; "") | sub("\\.txt$"; ""))"
       + " \(.[1].solutions) \(.[1].distinct) library"' >"$scratch/lines"
  for box in "${census_boxes[@]}"; do
    # Written to a file first, so that a census that fails stops the script (set -e).
    "$soma" census "$box" --jobs "$jobs" >"$scratch/census-$box.jsonl" 2>"$scratch/census.err" ||
      { cat "$scratch/census.err" >&2; exit 1; }
    # The figure lines come first and the summary last: a figure's rank is its line's number.
    jq -r 'select(has("cells")) | "\(.code) \(.solutions) \(.distinct)"' \
      "$scratch/census-$box.jsonl" |
      awk -v box="$box" '{ print $1, box "-" NR, $2, $3, "census-" box }' >>"$scratch/lines"
  done
  grep -v -e '^#' -e '^$' "$puzzles" >>"$scratch/lines"
  LC_ALL=C sort "$scratch/lines"
}

if [ -z "$check" ]; then
  catalogue
  exit 0
fi
if ! diff -u "$check" <(catalogue); then
  echo "$check is not up to date with $figures/: run scripts/make-catalogue.sh $soma > $check" >&2
  exit 1
fi
