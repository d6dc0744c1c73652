#!/usr/bin/env bash
# Starts DevService (the local stand-in of the service, with its demo account) and the program against it, under
# Xvfb when there is no display. DevService stops when the program ends.
#
# VELKOR_DEVSERVICE_OPTIONS adds options to DevService's command line (build/DevService/DevService --help lists
# them), and VELKOR_PROGRAM starts another copy of the program than build/Velkor. An update, for instance, is
# tried as a user meets it with an installed copy that DevService offers a newer release of:
#   cmake --install build --prefix /tmp/velkor-try
#   VELKOR_PROGRAM=/tmp/velkor-try/bin/Velkor VELKOR_DEVSERVICE_OPTIONS="--offer-update /tmp/velkor-try" scripts/start.sh
# Six desktops to control at once, or a device copy of 10,000 files (Ctrl+Alt+Shift+F in its picture):
#   VELKOR_DEVSERVICE_OPTIONS="--desktops 6" scripts/start.sh
#   VELKOR_DEVSERVICE_OPTIONS="--copy-files 10000" scripts/start.sh
set -euo pipefail
cd "$(dirname "$0")/.."

run_dir="build/run"
mkdir -p "$run_dir"
service_log="$run_dir/devservice.log"

program="${VELKOR_PROGRAM:-build/Velkor}"
read -r -a extra_options <<<"${VELKOR_DEVSERVICE_OPTIONS:-}"
# The simulated desktops show two screens, so that a control window has its screen tabs to try; an option of
# VELKOR_DEVSERVICE_OPTIONS comes later and wins ("--screens 1").
stand_options=(--screens 2)

build/DevService/DevService --port 0 --state "$run_dir/devservice-state.json" --simulate-devices \
  "${stand_options[@]}" ${extra_options[@]+"${extra_options[@]}"} >"$service_log" 2>&1 &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true' EXIT

address=""
ca_file=""
for _ in $(seq 1 100); do
  address=$(sed -n 's/^DevService listening on //p' "$service_log")
  ca_file=$(sed -n 's/^CA file: //p' "$service_log")
  [ -n "$address" ] && [ -n "$ca_file" ] && break
  if ! kill -0 "$service_pid" 2>/dev/null; then
    cat "$service_log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$address" ]; then
  echo "DevService did not start" >&2
  exit 1
fi
echo "DevService at $address"

export VELKOR_SERVICE_URL="$address"
export VELKOR_CA_FILE="$ca_file"
# The sign-in opens the browser through xdg-open; this stand-in signs the demo user in with the local service.
export BROWSER="$PWD/scripts/signin-browser.sh"
# Whether the program this script started runs, or the updater replacing it (it names the program among its
# arguments): an update ends the program, and the updater starts it anew. Both carry this run's mark in their
# environment, so another copy of the same build (another user's, another display's) is not waited for.
run_mark="$$-$RANDOM$RANDOM"
export VELKOR_START_RUN="$run_mark"
program_runs() {
  local target process running
  target=$(readlink -f "$program")
  for process in /proc/[0-9]*; do
    running=$(readlink "$process/exe" 2>/dev/null) || continue
    if [ "$running" != "$target" ] && [ "$(basename "$running")" != VelkorUpdater ]; then
      continue
    fi
    tr '\0' '\n' <"$process/environ" 2>/dev/null | grep -qxF "VELKOR_START_RUN=$run_mark" || continue
    [ "$running" = "$target" ] && return 0
    if tr '\0' '\n' <"$process/cmdline" 2>/dev/null | grep -qxF "$target"; then
      return 0
    fi
  done
  return 1
}

status=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1440x900x24" "$program" "$@" || status=$?
else
  "$program" "$@" || status=$?
fi
# The service stays while an update and the program it started run.
while program_runs; do
  sleep 1
done
exit "$status"
