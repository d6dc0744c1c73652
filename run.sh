#!/usr/bin/env bash
# Installs what is missing, builds, and starts Velkor (under Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
exec scripts/start.sh "$@"
