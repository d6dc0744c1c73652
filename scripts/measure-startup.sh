#!/usr/bin/env bash
# Measures the program under Xvfb against DevService: the time from starting the process to its first window on
# screen (median of N runs), the resident memory once it has been idle for a while, and a screenshot of the start
# window.
#   scripts/measure-startup.sh [runs] [screenshot.png]
#   scripts/measure-startup.sh --compare [runs]   alternates the program with a bare Qt window (bench/startup),
#                                                 prints both medians and their ratio
set -euo pipefail
cd "$(dirname "$0")/.."
compare=false
if [ "${1:-}" = "--compare" ]; then
  compare=true
  shift
fi
runs="${1:-10}"
screenshot="${2:-build/run/start-window.png}"

run_dir="$PWD/build/run/measure"
rm -rf "$run_dir"
mkdir -p "$run_dir"
export XDG_DATA_HOME="$run_dir/data" XDG_CONFIG_HOME="$run_dir/config" XDG_CACHE_HOME="$run_dir/cache"
export XDG_STATE_HOME="$run_dir/state"
# A runtime folder of its own: in a shared one (/tmp/runtime-$USER when none is set) the program would hand its start
# to another program's instance that happens to run there, and never show a window.
export XDG_RUNTIME_DIR="$run_dir/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

bare="$run_dir/BareWindow"
if $compare; then
  # shellcheck disable=SC2046
  g++ -O2 -fPIC bench/startup/bare_window.cpp -o "$bare" $(pkg-config --cflags --libs Qt6Widgets)
fi

build/DevService/DevService --port 0 >"$run_dir/devservice.log" 2>&1 &
service_pid=$!
# Other programs on a shared machine start their own X servers: each run picks its own range of displays.
display=$((97 + $$ % 400))
while [ -e "/tmp/.X${display}-lock" ]; do display=$((display + 1)); done
# -noreset: by default the server resets whenever its last client leaves, which here happens between runs and
# between the polls below, and each reset recompiles the keymap; a program connecting meanwhile waits for it. A
# desktop session always has clients connected, so its server never does that.
Xvfb ":$display" -screen 0 1440x900x24 -nolisten tcp -noreset >"$run_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill "$service_pid" "$xvfb_pid" 2>/dev/null || true' EXIT
export DISPLAY=":$display"
until grep -q '^CA file: ' "$run_dir/devservice.log" 2>/dev/null; do sleep 0.05; done
until xwininfo -root >/dev/null 2>&1; do sleep 0.05; done
export VELKOR_SERVICE_URL=$(sed -n 's/^DevService listening on //p' "$run_dir/devservice.log")
export VELKOR_CA_FILE=$(sed -n 's/^CA file: //p' "$run_dir/devservice.log")

# A top-level window of the given class, mapped.
window_shown() {
  local id
  id=$(xwininfo -root -tree 2>/dev/null | awk -v class="\"$1\": (\"$1\" \"$1\")" 'index($0, class) {print $1; exit}')
  [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Starts a program and waits for its window: the milliseconds in $elapsed, the process in $pid.
time_to_window() {
  local class=$1 log=$2
  shift 2
  local start end
  start=$(date +%s%N)
  "$@" >"$log" 2>&1 &
  pid=$!
  until window_shown "$class"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$class ended before showing its window; its output:" >&2
      cat "$log" >&2
      exit 1
    fi
    sleep 0.002
  done
  end=$(date +%s%N)
  elapsed=$(((end - start) / 1000000))
  # Shared libraries mapped by the time the window is up.
  libraries=$(awk '$6 ~ /\.so/ {print $6}' "/proc/$pid/maps" 2>/dev/null | sort -u | wc -l)
}

median() {
  local sorted n
  sorted=($(printf '%s\n' "$@" | sort -n))
  n=${#sorted[@]}
  if ((n % 2)); then echo "${sorted[$((n / 2))]}"; else echo $(((sorted[n / 2 - 1] + sorted[n / 2]) / 2)); fi
}

stop() {
  kill "$1"
  wait "$1" 2>/dev/null || true
}

times=()
bare_times=()
for i in $(seq 1 "$runs"); do
  if $compare; then
    time_to_window BareWindow "$run_dir/bare-$i.log" "$bare"
    bare_times+=("$elapsed")
    bare_libraries=$libraries
    stop "$pid"
  fi
  time_to_window Velkor "$run_dir/velkor-$i.log" build/Velkor
  times+=("$elapsed")
  program_libraries=$libraries
  if [ "$i" -lt "$runs" ]; then
    stop "$pid"
  fi
done
program_median=$(median "${times[@]}")
echo "start-up to first window (ms): ${times[*]}"
echo "median: $program_median ms over ${#times[@]} runs (nproc $(nproc))"
echo "shared libraries mapped at the first window: $program_libraries"
if $compare; then
  bare_median=$(median "${bare_times[@]}")
  echo "bare Qt window (ms): ${bare_times[*]}"
  echo "bare median: $bare_median ms"
  echo "bare shared libraries mapped at its window: $bare_libraries"
  echo "ratio: $(awk -v a="$program_median" -v b="$bare_median" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
fi

# The last run stays up: idle memory, then a picture of what it shows.
sleep 10
echo "resident memory after 10 s idle: $(awk '/VmRSS/ {print $2, $3}' /proc/$pid/status)"
mkdir -p "$(dirname "$screenshot")"
import -window root "$screenshot"
echo "screenshot: $screenshot"
stop "$pid"
