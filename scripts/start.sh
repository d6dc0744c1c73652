#!/usr/bin/env bash
# Starts the program from build/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a build/Velkor "$@"
fi
exec build/Velkor "$@"
