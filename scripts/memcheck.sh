#!/usr/bin/env bash
# Runs the release program under Valgrind's memcheck over scripted sessions:
# every way a pass can end, and the end of input at each question. A session
# fails when memcheck reports any error or any leak (still-reachable blocks
# included), when the program exits with another status than 0, or when the
# output lacks the text that shows the session went the way it was meant to.
#
#   scripts/memcheck.sh [PROGRAM]
#
# PROGRAM defaults to build/release/bin/soma, which is built when missing.
# Logs of failed sessions are kept in build/memcheck/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"

program="${1:-$root/build/release/bin/soma}"
if [ ! -x "$program" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target soma
fi
program="$(realpath "$program")"
command -v valgrind >/dev/null || "$root/scripts/apt-install.sh" valgrind

logs="$root/build/memcheck"
mkdir -p "$logs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The figure files: those of the reader's seed corpus, under short names.
figures="$root/tests/fuzz/corpus/reader_fuzzer"
cp "$figures/cube.txt" "$work/cube.txt"
cp "$figures/three-solutions.txt" "$work/three.txt"
cp "$figures/cube-final-line-end.txt" "$work/bad.txt"
cp "$figures/cube-repeated-cell.txt" "$work/twentysix.txt"
cp "$figures/scattered.txt" "$work/scattered.txt"
cp "$figures/flat-no-solution.txt" "$work/flat.txt"
mkdir "$work/folder"

failures=0
# session NAME INPUT EXPECTED: EXPECTED must appear in standard output or error.
session() {
  local name="$1" input="$2" expected="$3"
  local log="$logs/$name.log" status=0 start end
  start=$(date +%s%N)
  (cd "$work" && printf '%s' "$input" |
    valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=all \
      --show-leak-kinds=all --suppressions="$root/scripts/memcheck.supp" --log-file="$log.valgrind" "$program" >"$log.out" 2>"$log.err") ||
    status=$?
  end=$(date +%s%N)
  local verdict=ok
  if [ "$status" -ne 0 ]; then
    verdict="FAILED (status $status)"
  elif ! grep -qF -- "$expected" "$log.out" "$log.err"; then
    verdict="FAILED (no \"$expected\" in the output)"
  fi
  printf '%-34s %6d ms  %s\n' "$name" $(((end - start) / 1000000)) "$verdict"
  if [ "$verdict" = ok ]; then
    rm -f "$log.valgrind" "$log.out" "$log.err"
  else
    failures=$((failures + 1))
    grep -E 'ERROR SUMMARY|definitely|indirectly|possibly|reachable|Invalid' "$log.valgrind" || true
  fi
}

total_start=$(date +%s)
session all-solutions-of-the-cube 'cube.txt o n n' 'trouve 11520 solutions'
session capped-search-with-display 'cube.txt n 3 o 2 o 0 4 3 n n' 'Couche 3'
session three-solutions-all-shown 'three.txt y y 1 y 2 y 3 n n' 'trouve 3 solutions'
session cap-of-one-shown 'cube.txt n 1 o n' 'Couche 1'
session malformed-file 'bad.txt n' 'File format not valid!'
session missing-then-directory 'missing.txt folder bad.txt n' "n'existe pas"
session endless-device '/dev/zero n' 'File format not valid!'
session refused-on-parity 'twentysix.txt n' 'parite est differente'
session no-piece-fits 'scattered.txt n 5 n' 'not a valid SOMA exact cover'
session no-solution 'flat.txt o n' "La structure n'a pas de solution!"
session another-figure 'cube.txt n 2 n y three.txt n 1 n n' 'trouve la solution'
session end-at-file-name '' 'resoudre :  '
session end-at-all-solutions 'cube.txt' "s'il y en a?"
session end-at-cap 'cube.txt n' 'au maximum?  '
session end-at-display 'cube.txt n 2' 'afficher une solution?'
session end-at-solution-number 'cube.txt n 2 o' 'voulez-vous afficher?  '
session end-at-another-figure 'bad.txt' 'autre structure?'
echo "Memcheck: $failures failed session(s), $(($(date +%s) - total_start)) s in all."
[ "$failures" -eq 0 ]
