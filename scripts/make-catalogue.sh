#!/usr/bin/env bash
# Writes the catalogue of known figures (docs/identity.md) for the figure library: one line per
# figures/NAME.txt, its code as `soma identify` gives it and its counts as `soma count
# --distinct` measures them, sorted by code, then name.
#
#   scripts/make-catalogue.sh SOMA > catalogue/catalogue.txt     # write it anew
#   scripts/make-catalogue.sh SOMA --check catalogue/catalogue.txt
#
# SOMA is the built program (build/release/bin/soma). With --check, nothing is written: the
# fresh catalogue is compared with the file, and a difference is shown and fails, so that a
# figure added to the library, or a change of its counts or of the code, is not left out of it.
# Run from the repository's root, or give FIGURES (default figures) as the last argument.
set -euo pipefail

soma=$1
shift
check=""
if [ "${1:-}" = "--check" ]; then
  check=$2
  shift 2
fi
figures=${1:-figures}

catalogue() {
  cat <<'HEADER'
# The catalogue of known figures: soma identify names a figure found here (docs/identity.md).
# One line per figure, sorted by code, then name; fields one space apart:
#   code name solutions distinct source
# counts for one full set of pieces; source library: figures/NAME.txt.
# Made by scripts/make-catalogue.sh from figures/; do not edit by hand.
HEADER
  # The identities are read without a catalogue, so that the old one plays no part.
  jq -r -n \
    --slurpfile identities <("$soma" identify --json --catalogue /dev/null "$figures"/*.txt) \
    --slurpfile counts <("$soma" count --distinct --json "$figures"/*.txt) \
    '[$identities, $counts] | transpose[]
     | if .[0].file != .[1].file then error("the two lists disagree") else . end
     | "\(.[0].code) \(.[0].file.text | sub(".*/"; "") | sub("\\.txt$"; ""))"
       + " \(.[1].solutions) \(.[1].distinct) library"' |
    LC_ALL=C sort
}

if [ -z "$check" ]; then
  catalogue
  exit 0
fi
if ! diff -u "$check" <(catalogue); then
  echo "$check is not up to date with $figures/: run scripts/make-catalogue.sh $soma > $check" >&2
  exit 1
fi
