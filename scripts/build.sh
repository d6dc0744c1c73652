#!/usr/bin/env bash
# Configures and builds into build/. Shared by run.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
# Wake-on-LAN packets of local runs and of the tests stay on this machine.
loopback_wake="-DVELKOR_WAKE_ON_LAN_BROADCAST=127.0.0.1"
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "$loopback_wake" "$@"
elif ! grep -qx 'VELKOR_WAKE_ON_LAN_BROADCAST:STRING=127.0.0.1' build/CMakeCache.txt; then
  cmake -S . -B build "$loopback_wake"
fi
cmake --build build --parallel "$jobs"
