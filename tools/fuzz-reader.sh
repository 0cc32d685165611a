#!/usr/bin/env bash
# Fuzzes the document reader for a bounded time: builds the libFuzzer target with clang (ASan, UBSan,
# coverage) in a build folder of its own and runs it from the seed files and the known bad files.
# Inputs that crash, hang or exhaust memory are copied to tests/data/fuzz-regressions/, where the normal
# tests (DocFileDamageTest) read every one of them.
#
#   tools/fuzz-reader.sh [seconds]        default 120; TAVORIN_FUZZ_BUILD overrides the build folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-120}
build=${TAVORIN_FUZZ_BUILD:-$root/build-fuzz}
regressions=$root/tests/data/fuzz-regressions

cc=$(command -v clang)
cxx=$(command -v clang++)
# cmake answers a compiler path that differs from its cache (clang through ccache or not) by
# starting afresh without the options given, so such a cache goes first.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=$cxx\$" "$build/CMakeCache.txt"; then
  rm -f "$build/CMakeCache.txt"
fi
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DTAVORIN_HEADLESS_ONLY=ON -DTAVORIN_FUZZ=ON >/dev/null
cmake --build "$build" --target docfile_reader_fuzz -j4

corpus=$build/fuzz-corpus
artifacts=$build/fuzz-artifacts
mkdir -p "$corpus" "$artifacts"
cp -n "$root"/tests/data/fuzz-seeds/* "$corpus"/ 2>/dev/null || true

# One worker in fork mode, so that a finding is kept and the run goes on for the time asked.
status=0
"$build/tests/docfile_reader_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
  -artifact_prefix="$artifacts/" "$corpus" "$regressions" || status=$?

found=0
for input in "$artifacts"/crash-* "$artifacts"/timeout-* "$artifacts"/oom-* "$artifacts"/leak-*; do
  [ -e "$input" ] || continue
  cp "$input" "$regressions/"
  rm "$input"
  found=$((found + 1))
done
if [ "$found" -gt 0 ]; then
  echo "fuzz-reader: $found input(s) added to tests/data/fuzz-regressions/" >&2
  exit 1
fi
exit "$status"
