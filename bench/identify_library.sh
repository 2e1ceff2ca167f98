#!/usr/bin/env bash
# `soma identify` of the whole figure library in one process, against `soma --version` (the
# program's start and nothing else), timed with hyperfine when it is installed, else by a loop
# of runs and the shell's clock. Run from the repository's root:
#
#   bench/identify_library.sh [SOMA] [RUNS]      # SOMA: build/release/bin/soma, RUNS: 200
set -euo pipefail

soma=${1:-build/release/bin/soma}
runs=${2:-200}
library=(figures/*.txt)

if command -v hyperfine >/dev/null; then
  hyperfine -N -w 20 -r "$runs" "$soma --version" "$soma identify ${library[*]}"
  exit 0
fi

# Without hyperfine: the mean of RUNS runs of each, in milliseconds.
mean() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
  end=$(date +%s%N)
  echo "scale=3; ($end - $start) / $runs / 1000000" | bc
}
echo "soma --version: $(mean "$soma" --version) ms"
echo "soma identify (${#library[@]} figures): $(mean "$soma" identify "${library[@]}") ms"
