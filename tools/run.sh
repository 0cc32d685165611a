#!/usr/bin/env bash
# Builds the program and starts it. Needs a display (DISPLAY or WAYLAND_DISPLAY).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" --target tavorin
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display: run this from a desktop session (or under xvfb-run)." >&2
  exit 1
fi
exec "$root/build/stage/bin/tavorin" "$@"
