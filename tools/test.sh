#!/usr/bin/env bash
# Builds everything and runs every test: the full build under a virtual display,
# then the headless libraries again under AddressSanitizer and UBSan.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/setup.sh"
jobs="$(nproc)"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$jobs"

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTAVORIN_HEADLESS_ONLY=ON -DTAVORIN_SANITIZE=ON
cmake --build "$root/build-asan" -j "$jobs"

export GDK_BACKEND=x11
# Tests never touch the real per-user folders (settings, and the desktop's file types).
export XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_DATA_HOME="$(mktemp -d)"
trap 'rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"' EXIT
rm -f "$root"/build{,-asan}/Testing/Temporary/LastTestsFailed.log
display_rc=0
xvfb-run -a -s '-screen 0 1600x1200x24 -noreset' \
  ctest --test-dir "$root/build" --output-on-failure -j "$jobs" --timeout 600 || display_rc=$?
asan_rc=0
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" --timeout 600 || asan_rc=$?
# Only the end of a long run may be read back, so each run's failures are named again last.
for run in "build $display_rc" "build-asan $asan_rc"; do
  set -- $run
  if (($2 != 0)); then
    echo "The tests in $1 ended with exit code $2."
    failed="$root/$1/Testing/Temporary/LastTestsFailed.log"
    if [[ -s $failed ]]; then sed 's/^/  failed: /' "$failed"; fi
  fi
done
((display_rc == 0 && asan_rc == 0))
