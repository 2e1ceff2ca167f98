#!/usr/bin/env bash
# The census's counts against `soma count` run on each figure in its own process, and the
# speed of both: takes every STEP-th figure line of a census file, writes its cells to a
# figure file, counts it with `soma count --distinct --json` (one process per figure, on one
# core) and compares the solutions and distinct solutions with the census line's; then says
# how many figures a second that makes, beside the census's own rate. Run from the
# repository's root:
#
#   bench/census_per_process.sh CENSUS.jsonl [STEP] [SOMA]   # STEP: 1, SOMA: build/release/bin/soma
set -euo pipefail

census=$1
step=${2:-1}
soma=${3:-build/release/bin/soma}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sample, one figure file and its expected "solutions distinct" per line.
python3 - "$census" "$step" "$work" <<'PY'
import json, sys
census, step, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]
with open(census) as lines, open(work + "/expected", "w") as expected:
    n = 0
    for number, line in enumerate(lines):
        figure = json.loads(line)
        if "code" not in figure or number % step != 0:
            continue
        n += 1
        with open(f"{work}/{n}.txt", "w") as out:
            out.writelines(f"{x},{y},{z}\n" for x, y, z in figure["cells"])
        expected.write(f"{n} {figure['solutions']} {figure['distinct']} {figure['code']}\n")
PY

figures=$(wc -l <"$work/expected")
start=$(date +%s%N)
mismatches=0
while read -r n solutions distinct code; do
  got=$("$soma" count --distinct --json "$work/$n.txt")
  if [[ $got != *"\"distinct\":$distinct,"* || $got != *"\"solutions\":$solutions,"* ]]; then
    echo "$code: census $solutions solutions, $distinct distinct; count: $got" >&2
    mismatches=$((mismatches + 1))
  fi
done <"$work/expected"
end=$(date +%s%N)
ms=$(((end - start) / 1000000))
echo "$figures figures counted one process each: $mismatches differ from the census"
echo "$ms ms: $(echo "scale=1; $figures * 1000 / $ms" | bc) figures a second on one core"
