#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (in build-fuzz) and runs each in turn for the
# given number of seconds on one core:
#
#     bash scripts/fuzz.sh [SECONDS] [TARGET...]      (default: 600 seconds, every target)
#
# A target is named by its seed corpus folder under tests/fuzz/corpus (state, ...). libFuzzer
# reads that seed corpus and keeps the inputs it finds in build-fuzz/corpus/TARGET; an input that
# breaks the target is written to build-fuzz/crashes/TARGET/ and the script exits with an error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift $(( $# > 0 ? 1 : 0 ))

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for corpus in "$root"/tests/fuzz/corpus/*/; do
    targets+=("$(basename "$corpus")")
  done
fi

bash "$root/scripts/setup.sh"

CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DRIVETFALL_FUZZ=ON -DRIVETFALL_BUILD_BENCH=OFF
cmake --build "$root/build-fuzz" --target "${targets[@]/#/rivetfall_fuzz_}"

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer

for target in "${targets[@]}"; do
  echo "== fuzzing $target for $seconds s"
  found="$root/build-fuzz/corpus/$target"
  crashes="$root/build-fuzz/crashes/$target"
  mkdir -p "$found" "$crashes"

  options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/")
  if [ -f "$root/tests/fuzz/$target.dict" ]; then
    options+=(-dict="$root/tests/fuzz/$target.dict")
  fi

  "$root/build-fuzz/tests/fuzz/rivetfall_fuzz_$target" "${options[@]}" "$found" "$root/tests/fuzz/corpus/$target"
done
