#!/usr/bin/env bash
# Runs a command on the display named by DISPLAY with a window manager (openbox) placing, framing and
# focusing its windows, as on a user's desktop; the command's exit code is this script's.
set -euo pipefail
if (($# == 0)); then
  echo "usage: $0 command [args...]" >&2
  exit 2
fi
work="$(mktemp -d)"
ready="$work/ready"
mkfifo "$ready"
# The manager says it has taken the screen by running its start-up command.
openbox --sm-disable --startup "sh -c 'echo up > \"$ready\"'" >"$work/openbox.log" 2>&1 &
manager=$!
stop() {
  kill "$manager" 2>/dev/null || true
  wait "$manager" 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT
# Opened read-write, the pipe never blocks its opening: a manager that ends first is seen instead.
exec 3<>"$ready"
until read -r -t 1 -u 3 _; do
  if ! kill -0 "$manager" 2>/dev/null; then
    echo "The window manager did not start:" >&2
    cat "$work/openbox.log" >&2
    exit 1
  fi
done
exec 3<&-
rc=0
"$@" || rc=$?
exit "$rc"
