#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz") and runs each of them, all at
# once, for a bounded time from the seed corpus in tests/fuzz/corpus/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS defaults to 10; TARGET defaults to every target. New inputs found go
# to build/fuzz/corpus/TARGET (the seed folders are only read), logs to
# build/fuzz/logs/TARGET.log, and a crashing, hanging or leaking input to
# build/fuzz/artifacts/TARGET/. The script fails when any target found one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"

seconds="${1:-10}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
  targets=(reader_fuzzer coordinate_fuzzer picture_fuzzer integer_fuzzer dialogue_fuzzer code_fuzzer)

# clang and its sanitizer and fuzzer runtime (Debian packages).
missing=()
command -v clang++ >/dev/null || missing+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null ||
  missing+=(libclang-rt-dev)
[ ${#missing[@]} -eq 0 ] || scripts/apt-install.sh "${missing[@]}"

cmake --preset fuzz >/dev/null
# Only the targets to run: the others need not build for these to be fuzzed.
cmake --build --preset fuzz --target "${targets[@]}"

max_len() {
  case "$1" in
    reader_fuzzer | coordinate_fuzzer) echo 4096 ;;
    # Long enough to cross a picture's longest line (1024 bytes).
    picture_fuzzer) echo 8192 ;;
    dialogue_fuzzer) echo 1024 ;;
    *) echo 256 ;;
  esac
}

build="$root/build/fuzz"
mkdir -p "$build/logs"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
  # Absolute paths throughout: the dialogue target changes its working folder.
  "$build/tests/fuzz/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$target")" \
    -dict="$root/tests/fuzz/$target.dict" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target/" \
    "$build/corpus/$target" "$root/tests/fuzz/corpus/$target" \
    </dev/null >"$build/logs/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    result="ok"
  else
    result="FAILED"
    status=1
  fi
  echo "== $target: $result"
  grep -E '^#[0-9]+[[:space:]]+DONE|^Done [0-9]+ runs|^stat::number_of_executed_units' \
    "$build/logs/$target.log" || true
  if [ "$result" = FAILED ]; then
    grep -E -A 30 '^==[0-9]+==|ERROR: libFuzzer|SUMMARY' "$build/logs/$target.log" | head -60 || true
    ls -l "$build/artifacts/$target/"
  fi
done
exit "$status"
