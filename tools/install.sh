#!/usr/bin/env bash
# Builds the program's Debian package and installs it with apt-get, which brings what it needs to run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" --target tavorin tavorin_templates
rm -f "$root"/build/tavorin_*.deb
(cd "$root/build" && cpack -G DEB)

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "$root"/build/tavorin_*.deb
