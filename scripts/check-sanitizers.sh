#!/usr/bin/env bash
# Sanitizer builds and time-boxed fuzzing; CI runs it after ./test.sh. Any finding fails the run.
#
#   asan  gcc, AddressSanitizer + UndefinedBehaviorSanitizer, into build-asan/
#   tsan  gcc, ThreadSanitizer, into build-tsan/
#   fuzz  clang-16 libFuzzer (with ASan + UBSan) over every fuzz target, into build-fuzz/; crashes are kept in
#         fuzz-findings/
#
# The sanitizers look at the threaded parts and the parsers of outside input. Always: the dispatch layer, the engine
# stand-in and its broker. When the run is young enough (a warm cache): the bridge, logging, the analytics queues,
# the simulated device, the rooms, the HTTP client and the protocol and reply decoders too. Qt views and the
# feedback portal are left out (Qt WebEngine's own allocator mismatch is not ours, and the views hold no logic of
# their own). The fuzz targets of the engine's wire, the broker, local lines, stored logs and the foundation
# always run; the others (their libraries take longest to build) with the extended sets.
#
# Settings (environment):
#   VELKOR_SANITIZER_STEPS   the steps to run, in order
#                            (asan tsan fuzz fuzz-extended asan-extended tsan-extended)
#   VELKOR_SANITIZER_JOBS    parallel compile and test jobs          (nproc)
#   VELKOR_FUZZ_SECONDS      run time of each fuzz target            (20)
#   VELKOR_CI_STARTED        when the whole run began (epoch seconds) (now)
#   VELKOR_EXTENDED_BEFORE   the extended sets run only before this many seconds into the run (1800)
#   VELKOR_ASAN_TESTS, VELKOR_TSAN_TESTS, VELKOR_FUZZ_TARGETS
#                            narrower sets for a run by hand; each program left out is named in the output
set -euo pipefail
cd "$(dirname "$0")/.."

steps=${VELKOR_SANITIZER_STEPS:-asan tsan fuzz fuzz-extended asan-extended tsan-extended}
jobs=${VELKOR_SANITIZER_JOBS:-$(nproc 2>/dev/null || echo 2)}
fuzz_seconds=${VELKOR_FUZZ_SECONDS:-20}
root=$(pwd)
started=$(date +%s)

# The core sets always run. The extended sets follow only while the run is still young enough for them to fit
# (a cold cache on two cores cannot build everything in time); what is left out is named.
asan_tests=(platform_tests quarn_engine_tests quarn_tests signal_broker_tests)
asan_extended=(
  bridge_tests log_tests morvith_tests pindle_tests sim_device_tests rooms_tests network_tests proto_tests
  network_integration_tests room_integration_tests
)
tsan_tests=(platform_tests quarn_engine_tests quarn_tests signal_broker_tests)
tsan_extended=(
  bridge_tests log_tests morvith_tests pindle_tests sim_device_tests rooms_tests network_integration_tests
)
# Fuzz targets whose libraries build quickly; the others are the extended fuzz set.
fuzz_core=(quarn_wire_fuzzer broker_fuzzer local_lines_fuzzer stored_logs json_decode aes_decrypt)
# Seconds since the start of the run (VELKOR_CI_STARTED, set by .ci/run) after which the extended sets are left out.
run_started=${VELKOR_CI_STARTED:-$started}
extended_before=${VELKOR_EXTENDED_BEFORE:-1800}

narrow() { # list name, chosen programs (space-separated)
  local -n list=$1
  local chosen=" $2 " kept=()
  for program in "${list[@]}"; do
    if [[ "$chosen" == *" $program "* ]]; then kept+=("$program"); else echo "left out by hand: $program"; fi
  done
  list=("${kept[@]}")
}
[ -n "${VELKOR_ASAN_TESTS:-}" ] && narrow asan_tests "$VELKOR_ASAN_TESTS" && narrow asan_extended "$VELKOR_ASAN_TESTS"
[ -n "${VELKOR_TSAN_TESTS:-}" ] && narrow tsan_tests "$VELKOR_TSAN_TESTS" && narrow tsan_extended "$VELKOR_TSAN_TESTS"
[ -n "${VELKOR_FUZZ_TARGETS:-}" ] && read -r -a fuzz_only <<<"$VELKOR_FUZZ_TARGETS"

say() { printf '== %s (%ds)\n' "$*" $(($(date +%s) - started)); }

install_clang() {
  command -v clang++-16 >/dev/null && [ -n "$(find /usr/lib/llvm-16 -name 'libclang_rt.fuzzer*.a' -print -quit 2>/dev/null)" ] &&
    return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # Debian's clang-14 cannot compile std::source_location against libstdc++ 12.
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 \
    clang-16 libclang-rt-16-dev
}

configure() { # folder, extra cmake arguments...
  local folder=$1
  shift
  [ -f "$folder/build.ninja" ] && return 0
  mkdir -p "$folder"
  cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKOR_BUILD_BENCH=OFF \
    -DVELKOR_WARNINGS_AS_ERRORS=OFF "$@" >"$folder/configure.log" 2>&1 || {
    cat "$folder/configure.log"
    return 1
  }
}

# Runs each test program whole, side by side; a program that fails has its output shown.
run_tests() { # folder, wrapper (may be empty), programs...
  local folder=$1 wrapper=$2
  shift 2
  local logs="$folder/sanitizer-logs"
  rm -rf "$logs"
  mkdir -p "$logs"
  local failed=0
  for program in "$@"; do
    local path
    path=$(find "$folder/tests" -type f -name "$program" -perm -u+x -print -quit)
    if [ -z "$path" ]; then
      echo "missing test program: $program"
      failed=1
      continue
    fi
    printf '%s\n' "$path"
  done >"$logs/programs"
  [ "$failed" -eq 0 ] || return 1
  export QT_QPA_PLATFORM=offscreen
  if ! xargs -P "$jobs" -I{} sh -c '
      program="$1"; wrapper="$2"; log="$3/$(basename "$1").log"
      if $wrapper "$program" --gtest_brief=1 >"$log" 2>&1; then echo "passed  $(basename "$program")";
      else echo "FAILED  $(basename "$program")"; exit 1; fi' _ {} "$wrapper" "$logs" <"$logs/programs"; then
    for log in "$logs"/*.log; do
      if grep -qE 'ERROR: (Address|Thread|Leak)Sanitizer|WARNING: ThreadSanitizer|runtime error:|\[  FAILED  \]' "$log"; then
        echo "---- $log"
        tail -n 80 "$log"
      fi
    done
    return 1
  fi
}

# True when an extended set still fits; otherwise says what is left out.
extended_fits() { # set name...
  local elapsed=$(($(date +%s) - run_started))
  if [ "$elapsed" -lt "$extended_before" ]; then return 0; fi
  echo "left out to stay within the time budget (${elapsed}s into the run): $*"
  return 1
}

step_asan() {
  local tests=("$@")
  [ $# -gt 0 ] || tests=("${asan_tests[@]}")
  say "ASan + UBSan build"
  local flags="-g1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  configure build-asan -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
  cmake --build build-asan --parallel "$jobs" --target "${tests[@]}"
  say "ASan + UBSan tests"
  # Leaks are not looked for: the engine's tables and other process-long objects are kept on purpose.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run_tests build-asan "" "${tests[@]}"
}

step_tsan() {
  local tests=("$@")
  [ $# -gt 0 ] || tests=("${tsan_tests[@]}")
  say "TSan build"
  configure build-tsan -DCMAKE_CXX_FLAGS="-g1 -fsanitize=thread" -DCMAKE_C_FLAGS="-g1 -fsanitize=thread" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread"
  cmake --build build-tsan --parallel "$jobs" --target "${tests[@]}"
  say "TSan tests"
  # gcc 12's TSan cannot map its shadow with the address randomisation of recent kernels.
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    run_tests build-tsan "setarch $(uname -m) -R" "${tests[@]}"
}

step_fuzz() { # core | extended
  local tier=$1
  say "libFuzzer build ($tier)"
  install_clang
  # RapidJSON offsets its null stack pointer before the first allocation: pointer-overflow stays off.
  local flags="-g1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=pointer-overflow -fno-sanitize-recover=undefined"
  CC=clang-16 CXX=clang++-16 configure build-fuzz -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags"
  local targets=() selected=build-fuzz/fuzz-selected.txt
  : >"$selected"
  while read -r name corpus; do
    local core=no
    [[ " ${fuzz_core[*]} " == *" $name "* ]] && core=yes
    if { [ "$tier" = core ] && [ $core = no ]; } || { [ "$tier" = extended ] && [ $core = yes ]; }; then
      continue
    fi
    if [ -n "${fuzz_only+x}" ] && [[ " ${fuzz_only[*]} " != *" $name "* ]]; then
      echo "left out by VELKOR_FUZZ_TARGETS: $name"
      continue
    fi
    targets+=("${name}_fuzzer")
    printf '%s %s\n' "$name" "$corpus" >>"$selected"
  done <build-fuzz/fuzz-targets.txt
  [ ${#targets[@]} -gt 0 ] || return 0
  cmake --build build-fuzz --parallel "$jobs" --target "${targets[@]}"

  say "fuzzing ${#targets[@]} targets, ${fuzz_seconds}s each"
  local findings="$root/fuzz-findings" work="$root/build-fuzz/fuzz-work"
  mkdir -p "$findings" "$work"
  # Each target's seeds are copied: what the fuzzer adds stays out of the repository.
  cp "$selected" "$work/list"
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  if ! xargs -P "$jobs" -L 1 sh -c '
      work="$1"; findings="$2"; seconds="$3"; name="$4"; corpus="$5"
      program=$(find build-fuzz/fuzz -type f -name "${name}_fuzzer" -perm -u+x -print -quit)
      rm -rf "$work/$name"; mkdir -p "$work/$name"; cp -r "$corpus"/. "$work/$name"/
      if "$program" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
          -artifact_prefix="$findings/$name-" "$work/$name" >"$work/$name.log" 2>&1; then
        rate=$(sed -n "s/^stat::average_exec_per_sec: *//p" "$work/$name.log" | tail -n 1)
        echo "passed  $name  ${rate:-?} exec/s"
      else
        echo "FAILED  $name"; tail -n 60 "$work/$name.log"; exit 1
      fi' _ "$work" "$findings" "$fuzz_seconds" <"$work/list"; then
    echo "crashing inputs are in $findings"
    return 1
  fi
}

for step in $steps; do
  case $step in
  asan) step_asan ;;
  tsan) step_tsan ;;
  fuzz) step_fuzz core ;;
  fuzz-extended)
    if extended_fits "the fuzz targets outside: ${fuzz_core[*]}"; then step_fuzz extended; fi
    ;;
  asan-extended)
    if [ ${#asan_extended[@]} -gt 0 ] && extended_fits "${asan_extended[@]}"; then step_asan "${asan_extended[@]}"; fi
    ;;
  tsan-extended)
    if [ ${#tsan_extended[@]} -gt 0 ] && extended_fits "${tsan_extended[@]}"; then step_tsan "${tsan_extended[@]}"; fi
    ;;
  *)
    echo "unknown step: $step"
    exit 2
    ;;
  esac
done
say "sanitizers: no finding"
