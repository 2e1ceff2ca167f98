#!/usr/bin/env bash
# `soma puzzle` of each figure of the library, one process each, timed with hyperfine when it
# is installed, else by a loop of runs and the shell's clock; a figure without solutions is
# timed all the same (it is told so and leaves status 1). Run from the repository's root:
#
#   bench/puzzle_library.sh [SOMA] [RUNS]      # SOMA: build/release/bin/soma, RUNS: 20
set -uo pipefail

soma=${1:-build/release/bin/soma}
runs=${2:-20}

if command -v hyperfine >/dev/null; then
  hyperfine -N -i -w 2 -r "$runs" -L figure "$(ls figures/*.txt | paste -sd,)" \
    "$soma puzzle {figure}"
  exit 0
fi

# Without hyperfine: the mean of RUNS runs of each figure, in milliseconds.
total_start=$(date +%s%N)
for figure in figures/*.txt; do
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$soma" puzzle "$figure" >/dev/null 2>&1; done
  end=$(date +%s%N)
  echo "$figure: $(echo "scale=1; ($end - $start) / $runs / 1000000" | bc) ms"
done
total_end=$(date +%s%N)
echo "every figure once: $(echo "scale=1; ($total_end - $total_start) / $runs / 1000000" | bc) ms"
