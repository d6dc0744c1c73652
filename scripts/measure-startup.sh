#!/usr/bin/env bash
# Measures the program under Xvfb against DevService: the time from starting the process to its first window on
# screen (median of N runs), the resident memory once it has been idle for a while, and a screenshot of the start
# window. Usage: scripts/measure-startup.sh [runs] [screenshot.png]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
screenshot="${2:-build/run/start-window.png}"

run_dir="$PWD/build/run/measure"
rm -rf "$run_dir"
mkdir -p "$run_dir"
export XDG_DATA_HOME="$run_dir/data" XDG_CONFIG_HOME="$run_dir/config" XDG_CACHE_HOME="$run_dir/cache"
unset XDG_RUNTIME_DIR

build/DevService/DevService --port 0 >"$run_dir/devservice.log" 2>&1 &
service_pid=$!
Xvfb :97 -screen 0 1440x900x24 -nolisten tcp >"$run_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill "$service_pid" "$xvfb_pid" 2>/dev/null || true' EXIT
export DISPLAY=:97
until grep -q '^CA file: ' "$run_dir/devservice.log" 2>/dev/null; do sleep 0.05; done
until xwininfo -root >/dev/null 2>&1; do sleep 0.05; done
export VELKOR_SERVICE_URL=$(sed -n 's/^DevService listening on //p' "$run_dir/devservice.log")
export VELKOR_CA_FILE=$(sed -n 's/^CA file: //p' "$run_dir/devservice.log")

# The program's top-level window (class "Velkor"), mapped.
window_shown() {
  local id
  id=$(xwininfo -root -tree 2>/dev/null | awk '/"Velkor": \("Velkor" "Velkor"\)/ {print $1; exit}')
  [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'
}

times=()
for i in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  build/Velkor >"$run_dir/velkor-$i.log" 2>&1 &
  pid=$!
  until window_shown; do sleep 0.002; done
  end=$(date +%s%N)
  times+=($(((end - start) / 1000000)))
  if [ "$i" -lt "$runs" ]; then
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  fi
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
n=${#sorted[@]}
if ((n % 2)); then median=${sorted[$((n / 2))]}; else median=$(((sorted[n / 2 - 1] + sorted[n / 2]) / 2)); fi
echo "start-up to first window (ms): ${times[*]}"
echo "median: $median ms over $n runs (nproc $(nproc))"

# The last run stays up: idle memory, then a picture of what it shows.
sleep 10
echo "resident memory after 10 s idle: $(awk '/VmRSS/ {print $2, $3}' /proc/$pid/status)"
mkdir -p "$(dirname "$screenshot")"
import -window root "$screenshot"
echo "screenshot: $screenshot"
kill "$pid"
wait "$pid" 2>/dev/null || true
