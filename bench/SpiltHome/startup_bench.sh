#!/usr/bin/env bash
# Start-up with a stored token: time from launching the program to the home window shown, and to the device list
# filled, over N runs (default 10) under Xvfb, in a scratch home folder. Prints each run and the medians.
# Needs a build with the benchmarks (build/bench/store_demo_user).
# The program keeps its log under XDG_STATE_HOME.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs="${1:-10}"
scratch="$(mktemp -d)"
export HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" XDG_STATE_HOME="$scratch/state"
export TZ=UTC
# A runtime folder of its own: in a shared one another instance of the program could take the start.
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS

build/DevService/DevService --port 0 >"$scratch/devservice.log" 2>&1 &
service_pid=$!
# One X server for every run, so its own start is not counted.
display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1440x900x24 >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
cleanup() {
  kill "$service_pid" "$xvfb_pid" 2>/dev/null || true
  wait "$service_pid" "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
for _ in $(seq 1 100); do
  grep -q "^CA file: " "$scratch/devservice.log" && break
  sleep 0.1
done
export VELKOR_SERVICE_URL="$(sed -n 's/^DevService listening on //p' "$scratch/devservice.log")"
export VELKOR_CA_FILE="$(sed -n 's/^CA file: //p' "$scratch/devservice.log")"
build/bench/store_demo_user
sleep 1

ms_of() { date -d "$1" +%s%3N; }
shown=()
filled=()
home=()
for run in $(seq 1 "$runs"); do
  rm -rf "$XDG_STATE_HOME"/Velkor/*/Logs
  start=$(date +%s%3N)
  build/Velkor >/dev/null 2>&1 &
  pid=$!
  log_shown="" log_filled=""
  for _ in $(seq 1 200); do
    log_shown=$(cat "$XDG_STATE_HOME"/Velkor/*/Logs/*.log 2>/dev/null | grep -m1 "Start-up: first window shown" | cut -c2-24 || true)
    log_filled=$(cat "$XDG_STATE_HOME"/Velkor/*/Logs/*.log 2>/dev/null | grep -m1 "全局-埋点-上报设备列表展示事件" | cut -c2-24 || true)
    log_home=$(cat "$XDG_STATE_HOME"/Velkor/*/Logs/*.log 2>/dev/null | grep -m1 "信令-创建房间-创建房间前" | cut -c2-24 || true)
    [ -n "$log_shown" ] && [ -n "$log_filled" ] && break
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -z "$log_shown" ] || [ -z "$log_filled" ]; then
    echo "run $run: no home window or no device list" >&2
    continue
  fi
  shown+=($(( $(ms_of "$log_shown") - start )))
  filled+=($(( $(ms_of "$log_filled") - start )))
  home+=($(( $(ms_of "$log_shown") - $(ms_of "$log_home") )))
  echo "run $run: home window shown after ${shown[-1]} ms (${home[-1]} ms of them from its creation)," \
       "device list filled after ${filled[-1]} ms"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
echo "median: home window shown $(median "${shown[@]}") ms (from its creation $(median "${home[@]}") ms)," \
     "device list filled $(median "${filled[@]}") ms"
