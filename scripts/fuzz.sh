#!/usr/bin/env bash
# Builds the high-score fuzz target with clang's libFuzzer, AddressSanitizer and UBSan, and runs
# it on the kept corpus for a while.
#
#   scripts/fuzz.sh [SECONDS] [BUILD_DIR]     (either order; defaults: 60 and build-fuzz)
#
# New inputs the fuzzer finds go to BUILD_DIR/corpus. An input that breaks the target is copied
# into tests/fuzz/corpus/, so the ordinary tests replay it until the fault is mended.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=60
build="$root/build-fuzz"
for arg in "$@"; do
  if [[ "$arg" =~ ^[0-9]+$ ]]; then seconds="$arg"; else build="$arg"; fi
done

kept="$root/tests/fuzz/corpus"
mkdir -p "$build/corpus" "$build/artifacts"

# The target links only the Qt-free libraries of the rules; the build says which sources.
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= \
  -DCMAKE_CXX_FLAGS="-g -O1" -DPLINKAR_FUZZ=ON -DPLINKAR_TESTS=OFF -DPLINKAR_BENCH=OFF >/dev/null
cmake --build "$build" --target high_score_fuzz -j2

status=0
"$build/tests/fuzz/high_score_fuzz" "$build/corpus" "$kept" \
  -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/" || status=$?

if [ "$status" -ne 0 ]; then
  for found in "$build"/artifacts/*; do
    [ -e "$found" ] || continue
    cp "$found" "$kept/"
    echo "fuzz: kept $(basename "$found") in tests/fuzz/corpus/" >&2
  done
fi
exit "$status"
