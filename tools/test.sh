#!/usr/bin/env bash
# Builds everything and runs every test: the full build under a virtual display, its placement and key
# tests again with a window manager on it, then the headless libraries again under AddressSanitizer and
# UBSan.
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
failed_lists="$(mktemp -d)"
trap 'rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$failed_lists"' EXIT
rcs=()
# run_tests NAME BUILD [ctest options...] -- [command the ctest run goes under...]: keeps the run's exit
# code and the names of the tests that failed in it, for the summary at the end.
run_tests() {
  local name=$1 build=$2
  shift 2
  local options=()
  while (($#)) && [[ $1 != -- ]]; do options+=("$1"); shift; done
  shift
  rm -f "$build/Testing/Temporary/LastTestsFailed.log"
  local rc=0
  "$@" ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 "${options[@]}" || rc=$?
  if [[ -s $build/Testing/Temporary/LastTestsFailed.log ]]; then
    cp "$build/Testing/Temporary/LastTestsFailed.log" "$failed_lists/$name"
  fi
  rcs+=("$name $rc")
}
display=(xvfb-run -a -s '-screen 0 1600x1200x24 -noreset')
run_tests display "$root/build" -LE wm -- "${display[@]}"
# The placement and key tests once more, with a window manager framing, placing and focusing the
# windows as on a user's desktop.
run_tests window-manager "$root/build" -L wm -- "${display[@]}" bash "$root/tools/with-window-manager.sh"
run_tests sanitizer "$root/build-asan" -- env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
# Only the end of a long run may be read back, so each run's failures are named again last.
status=0
for run in "${rcs[@]}"; do
  set -- $run
  if (($2 != 0)); then
    status=1
    echo "The $1 tests ended with exit code $2."
    if [[ -s $failed_lists/$1 ]]; then sed 's/^/  failed: /' "$failed_lists/$1"; fi
  fi
done
exit "$status"
