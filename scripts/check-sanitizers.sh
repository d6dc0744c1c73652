#!/usr/bin/env bash
# Sanitizer builds and time-boxed fuzzing; CI runs it after ./test.sh. A finding (a warning in a tier's build, a
# failing test under a sanitizer, a sanitizer report, a test program past its own time bound or ended by any signal
# but this step's own deadline stop, a fuzz target that crashed or ended otherwise than by finishing or by that
# stop) fails the run; running out of time does not, but whatever did not run is named on the last lines.
#
# Two build folders:
#   build-asan  clang-16, AddressSanitizer + UndefinedBehaviorSanitizer with libFuzzer's coverage: the tests run
#               from it and the fuzz targets link against the same libraries. Crashes are kept in fuzz-findings/.
#   build-tsan  gcc, ThreadSanitizer, over the threaded parts only.
#
# The tiers run in the order of what they protect per minute: ThreadSanitizer first, as only it sees a race and its
# core and threaded tiers build little, then AddressSanitizer over the same parts and the parsers of outside input,
# then the larger module tiers and what is left. Qt views and the feedback portal stay out (Qt WebEngine's own
# allocator mismatch is not ours, and the views hold no logic of their own); the loopback runs of the module tiers
# draw their windows offscreen only because the session under test needs them.
#   tsan-core      the dispatch layer, the engine stand-in and its broker
#   tsan-threaded  the bridge, rooms, HTTP client, simulated device, logging and analytics queues, the platform
#                  layer's watchers and X selection reader, the shell, the crash monitor, the sign-in's loopback
#                  listener
#   asan-core      as tsan-core
#   asan-threaded  as tsan-threaded
#   fuzz-core      the engine's wire, the broker, local lines, stored logs, JSON and decryption
#   tsan-modules   the control session, input, clipboard (with files) and transfer engine, and their loopback runs
#   asan-modules   as tsan-modules, with the X selection reader
#   asan-rest      the protocol decoders and the storage and helper layers
#   fuzz-rest      every other fuzz target
#
# Each test program runs whole, under a time bound of its own: VELKOR_SANITIZER_PROGRAM_SECONDS stretched by the
# sanitizer's slowdown and by the machine's load over its online cores, as the tests' own waits are, and never past
# the deadline. The script writes each program's status itself and reads the log of every program it started,
# whether it ended, failed, was killed, reached its bound or was stopped by the deadline.
#
# Time budget: with a deadline (VELKOR_CI_DEADLINE, set by .ci/run), a tier starts only when its estimate fits in
# the time left, and every build, test and fuzz step is stopped at the deadline. The estimate counts the objects
# the tier still has to compile, at the seconds per object measured so far in this run (a cold figure until the
# first build has been timed), so a warm ccache lets more tiers in.
#
# ccache: an object of the clang folder takes about 0.4 MB before compression, so even both folders built whole add
# well under 1 GB to the cache; beside the normal build, that leaves ccache's default 5 GB room enough, and the
# script leaves the cache's size alone.
#
# Settings (environment):
#   VELKOR_SANITIZER_TIERS            the tiers to run, in order                         (all, as above)
#   VELKOR_SANITIZER_JOBS             parallel compile, test and fuzz jobs               (nproc)
#   VELKOR_FUZZ_SECONDS               run time of each fuzz target                       (20)
#   VELKOR_CI_DEADLINE                when everything must have ended (epoch seconds)    (none: no limit)
#   VELKOR_SANITIZER_OBJECT_SECONDS   compile seconds per object before one is measured  (13)
#   VELKOR_SANITIZER_PROGRAM_SECONDS  a test program's own bound before stretching       (100)
#
# The functions can be sourced (tests/scripts/sanitizer_step_test.sh does): nothing runs then.
# shellcheck disable=SC2016,SC2017 # the inner scripts expand their own arguments; fuzz batches round up
set -euo pipefail

tiers=${VELKOR_SANITIZER_TIERS:-tsan-core tsan-threaded asan-core asan-threaded fuzz-core tsan-modules asan-modules asan-rest fuzz-rest}
jobs=${VELKOR_SANITIZER_JOBS:-$(nproc 2>/dev/null || echo 2)}
fuzz_seconds=${VELKOR_FUZZ_SECONDS:-20}
deadline=${VELKOR_CI_DEADLINE:-}
object_seconds=${VELKOR_SANITIZER_OBJECT_SECONDS:-13}
program_seconds=${VELKOR_SANITIZER_PROGRAM_SECONDS:-100}
started=$(date +%s)

core_tests=(platform_tests quarn_engine_tests quarn_tests signal_broker_tests)
# Every test program whose code under test starts threads of its own beyond the dispatch layer's (a watcher, a
# reader, a listener, a worker of its own) is in the threaded or the module tiers; those that build the control
# window (the X selection reader's, the transfer window's against the engine double) go with the modules, whose
# build they share, so that the threaded tiers stay small enough for a small machine.
threaded_tests=(
  bridge_tests rooms_tests network_tests sim_device_tests log_tests morvith_tests pindle_tests
  network_integration_tests room_integration_tests platform_linux_tests platform_linux_unit_tests
  x11_selection_reader_tests shell_tests
  tools_tests dravin_tests login_tests control_event_tests
)
modules_tests=(
  control_session_tests input_tests clipboard_tests clipboard_file_tests filetransfer_engine_tests
  control_session_integration_tests input_integration_tests clipboard_integration_tests
  clipboard_file_integration_tests filetransfer_integration_tests filetransfer_engine_double_tests
)
# The clipboard's X11 program starts X clients with QProcess, whose start ThreadSanitizer does not follow: the test
# process itself is then taken for the child of a multi-threaded fork ("starting new threads after multi-threaded
# fork is not supported"), and with die_after_fork=0 what follows are reports on the main thread's own stack drawn
# from that confused state, not races. It runs under AddressSanitizer only; the X selection reader's threads run
# under ThreadSanitizer in a program of their own (x11_selection_reader_tests).
asan_modules_tests=("${modules_tests[@]}" clipboard_x11_tests)
rest_tests=(proto_tests common_tests storage_tests helper_tests devservice_tests)
fuzz_core=(quarn_wire_fuzzer broker_fuzzer local_lines_fuzzer stored_logs json_decode aes_decrypt)
# Seconds the test programs of a tier take to run on two cores, for the estimate.
declare -A test_seconds=([asan-core]=120 [tsan-core]=190 [asan-threaded]=240 [tsan-threaded]=380 [asan-modules]=180
  [tsan-modules]=440 [asan-rest]=90 [fake]=5)
# The sanitizer's slowdown, by which the tests' waits and a program's own bound stretch.
declare -A slowdown=([build-asan]=3 [build-tsan]=6)
symbolizer=/usr/lib/llvm-16/bin/llvm-symbolizer
loadavg=/proc/loadavg

not_run=()
findings=()

say() { printf '== %s (%ds)\n' "$*" $(($(date +%s) - started)); }

# Seconds left before the deadline, less a minute for the summary; a large number without a deadline.
time_left() {
  if [ -z "$deadline" ]; then echo 1000000; else echo $((deadline - $(date +%s) - 60)); fi
}

# Runs a command, stopped (with everything it started) when the time is up; 124 then.
bounded() {
  local left
  left=$(time_left)
  [ "$left" -gt 0 ] || return 124
  timeout -k 15 "$left" "$@"
}

# The machine's load average over its online cores, at least 1: how much slower than on an idle machine a program
# runs. The tests' own waits stretch by the same rule (Platform/TestMainLoop.cpp). Not the cores of the run's CPU
# mask: the load is the whole machine's and spreads over all of its cores, and a 2-core run on a machine loaded by
# others would otherwise get bounds longer than its whole budget, so that a hang showed only as "not run for time".
load_stretch() {
  local cores load
  cores=$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 1)
  load=$(cut -d' ' -f1 "$loadavg" 2>/dev/null || echo 0)
  awk -v load="$load" -v cores="$cores" \
    'BEGIN { stretch = cores > 0 ? load / cores : 1; if (stretch < 1) stretch = 1; printf "%.2f\n", stretch }'
}

# A test program's own bound: the base stretched by the sanitizer's slowdown and by the load.
program_bound() { # slowdown
  awk -v base="$program_seconds" -v factor="$1" -v stretch="$(load_stretch)" \
    'BEGIN { printf "%d\n", base * factor * stretch + 0.5 }'
}

install_clang() {
  command -v clang++-16 >/dev/null && [ -x "$symbolizer" ] &&
    [ -n "$(find /usr/lib/llvm-16 -name 'libclang_rt.fuzzer*.a' -print -quit 2>/dev/null)" ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # Debian's clang-14 cannot compile std::source_location against libstdc++ 12. llvm-16 holds the symbolizer that
  # names the functions and lines of a report's stack.
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 \
    clang-16 libclang-rt-16-dev llvm-16
}

configure() { # folder, extra cmake arguments...
  local folder=$1
  shift
  [ -f "$folder/build.ninja" ] && return 0
  mkdir -p "$folder"
  # -O1: the sanitizers need no more, and it compiles markedly faster than the release build's -O2.
  bounded cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DVELKOR_BUILD_BENCH=OFF -DVELKOR_WARNINGS_AS_ERRORS=OFF "$@" \
    >"$folder/configure.log" 2>&1 || {
    local status=$?
    rm -f "$folder/build.ninja"
    [ $status -eq 124 ] && return 124
    cat "$folder/configure.log"
    exit 1
  }
}

configure_asan() {
  [ -f build-asan/build.ninja ] && return 0
  [ "$(time_left)" -gt 0 ] || return 124
  install_clang
  # RapidJSON offsets its null stack pointer before the first allocation: pointer-overflow stays off.
  local flags="-fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=pointer-overflow"
  flags+=" -fno-sanitize-recover=undefined -shared-libsan"
  # The shared runtime: the engine and the modules are shared libraries linked with --no-undefined.
  local link runtime
  runtime=$(clang++-16 -print-runtime-dir)
  link="-shared-libsan -Wl,-rpath,$runtime"
  CC=clang-16 CXX=clang++-16 configure build-asan -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$link" -DCMAKE_SHARED_LINKER_FLAGS="$link"
}

configure_tsan() {
  local flags="-fsanitize=thread"
  configure build-tsan -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$flags"
}

# Objects the targets still need in a configured folder.
objects_to_build() { # folder, targets...
  local folder=$1
  shift
  ninja -C "$folder" -t inputs "$@" 2>/dev/null | grep '\.o$' | sort -u | while read -r object; do
    [ -e "$folder/$object" ] || echo "$object"
  done | wc -l
}

# Builds the targets, learning the seconds per object for the next estimates; 124 when the time ran out. The
# build's output is kept in the folder, and a warning in it is a finding: the normal build makes every warning an
# error, and each tier says what its build printed.
build() { # tier, folder, targets...
  local tier=$1 folder=$2
  shift 2
  local objects before status=0 log="$folder/build-$tier.log" warnings
  objects=$(objects_to_build "$folder" "$@")
  before=$(date +%s)
  bounded cmake --build "$folder" --parallel "$jobs" --target "$@" 2>&1 | tee "$log" || status=$?
  if [ $status -eq 0 ] && [ "$objects" -ge 20 ]; then
    object_seconds=$(((($(date +%s) - before) * jobs + objects - 1) / objects))
    [ "$object_seconds" -ge 1 ] || object_seconds=1
  fi
  [ $status -eq 0 ] || return $status
  warnings=$(grep -E ": warning: " "$log" | sort -u)
  if [ -z "$warnings" ]; then
    echo "$tier: built with no warning ($objects objects compiled)"
  else
    echo "$tier: the build printed these warnings:"
    echo "$warnings"
    findings+=("$tier: build warnings (log $log)")
  fi
}

# True when a tier's estimate fits in the time left; otherwise the tier is noted as not run. Before its folder is
# configured, the objects are counted in the normal build (a fuzz target compiles what its replay program does).
fits() { # tier, folder, run seconds, what the tier runs, targets...
  local tier=$1 folder=$2 run=$3 what=$4
  shift 4
  local objects=400 estimate
  if [ -f "$folder/build.ninja" ]; then
    objects=$(objects_to_build "$folder" "$@")
  elif [ -f build/build.ninja ]; then
    objects=$(ninja -C build -t inputs "${@/%_fuzzer/_replay}" 2>/dev/null | grep '\.o$' | sort -u | wc -l)
    run=$((run + 90))
  fi
  estimate=$((objects * object_seconds / jobs + run + 30))
  if [ "$estimate" -le "$(time_left)" ]; then return 0; fi
  echo "$tier: needs about ${estimate}s (${objects} objects), $(time_left)s left; not started"
  not_run+=("$tier ($what)")
  return 1
}

# Runs one test program under its own bound, cut to the time left, and writes its status: passed, "exit N",
# "killed by SIGNAME", "bound Ns" (it reached its own bound) or deadline (stopped with the time left). Only a stop by
# this step's own timer counts as either of the last two: timeout says on its own stream when it sent a signal, so a
# program killed by someone else (the kernel's out-of-memory killer) or one that exits 124 itself is told apart.
# The log is read afterwards.
run_program() { # path, log folder, own bound, wrapper words...
  local path=$1 logs=$2 bound=$3
  shift 3
  local name left limit=$bound status=0 outcome
  name=$(basename "$path")
  left=$(time_left)
  if [ "$left" -le 0 ]; then
    echo deadline >"$logs/$name.status"
    return 0
  fi
  [ "$left" -ge "$bound" ] || limit=$left
  # The deliberate-fault suites and death tests check our fault handlers, which the sanitizers replace with their own.
  timeout --verbose -k 10 "$limit" sh -c 'exec 2>&1; exec "$@"' sh "$@" "$path" --gtest_brief=1 \
    --gtest_filter="-*Crash.*:*DeathTest*" >"$logs/$name.log" 2>"$logs/$name.stop" </dev/null || status=$?
  if [ $status -eq 0 ]; then
    outcome=passed
  elif grep -q "sending signal" "$logs/$name.stop"; then
    if [ "$limit" -eq "$bound" ]; then outcome="bound ${bound}s"; else outcome=deadline; fi
  elif [ $status -gt 128 ]; then
    outcome="killed by SIG$(kill -l $((status - 128)) 2>/dev/null || echo $((status - 128)))"
  else
    outcome="exit $status"
  fi
  echo "$outcome" >"$logs/$name.status"
  echo "$outcome  $name"
}

# A sanitizer report or a failed test in a log.
log_shows_finding() { # log
  grep -qE "ERROR: (Address|Thread|Leak)Sanitizer|WARNING: ThreadSanitizer|SUMMARY: (Address|Thread|UndefinedBehavior)Sanitizer|runtime error:|\[  FAILED  \]" "$1"
}

# Runs each test program whole, side by side, and reads every log of a program that was started.
run_tests() { # tier, folder, wrapper words (one string, may be empty), programs...
  local tier=$1 folder=$2 wrapper=$3
  shift 3
  local logs="$folder/sanitizer-logs/$tier" program path bound
  local -a wrapper_words=()
  read -r -a wrapper_words <<<"$wrapper"
  rm -rf "$logs"
  mkdir -p "$logs"
  bound=$(program_bound "${slowdown[$folder]:-1}")
  echo "$tier: each program within ${bound}s; left out under the sanitizers: the deliberate-fault suites (*Crash.*) and death tests"
  local -a paths=()
  for program in "$@"; do
    path=$(find "$folder/tests" -type f -name "$program" -perm -u+x -print -quit 2>/dev/null)
    if [ -z "$path" ]; then
      echo "missing test program: $program"
      findings+=("$tier: $program missing")
    else
      paths+=("$path")
    fi
  done
  export QT_QPA_PLATFORM=offscreen
  local running=0
  for path in "${paths[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
    run_program "$path" "$logs" "$bound" "${wrapper_words[@]}" &
    running=$((running + 1))
  done
  wait || true
  local failed=() unfinished=() name outcome
  for path in "${paths[@]}"; do
    name=$(basename "$path")
    outcome=$(cat "$logs/$name.status" 2>/dev/null || echo deadline)
    if [ -f "$logs/$name.log" ] && log_shows_finding "$logs/$name.log"; then
      failed+=("$name")
      [ "$outcome" = passed ] || outcome="$outcome, with a finding in its log"
      echo "$outcome" >"$logs/$name.status"
    elif [ "$outcome" = deadline ]; then
      unfinished+=("$name")
    elif [ "$outcome" != passed ]; then
      failed+=("$name")
    fi
  done
  for name in "${failed[@]}"; do
    echo "---- $logs/$name.log ($(cat "$logs/$name.status"))"
    tail -n 80 "$logs/$name.log"
  done
  for name in "${failed[@]}"; do
    findings+=("$tier: $name ($(cat "$logs/$name.status"); log $logs/$name.log)")
  done
  [ ${#unfinished[@]} -eq 0 ] || not_run+=("$tier, stopped by the deadline (${unfinished[*]})")
}

tests_tier() { # tier, folder, configure function, wrapper, programs...
  local tier=$1 folder=$2 configure_with=$3 wrapper=$4
  shift 4
  local what="$*" status=0
  fits "$tier" "$folder" "${test_seconds[$tier]:-300}" "$what" "$@" || return 0
  say "$tier: configure"
  $configure_with || status=$?
  if [ $status -ne 0 ]; then
    not_run+=("$tier, stopped by the deadline while configuring ($what)")
    return
  fi
  say "$tier: build"
  build "$tier" "$folder" "$@" || status=$?
  if [ $status -eq 124 ]; then
    not_run+=("$tier, stopped by the deadline while building ($what)")
    return
  elif [ $status -ne 0 ]; then
    echo "$tier: the build failed"
    exit 1
  fi
  say "$tier: tests"
  local scale=${slowdown[$folder]:-1}
  if [ "$folder" = build-tsan ]; then
    # gcc 12's TSan cannot map its shadow with the address randomisation of recent kernels. Qt is not instrumented
    # and its mutexes are bare futexes, so an allocation handed between two of Qt's own threads (its image-scaling
    # pool, its D-Bus thread) looks like a race: the allocator calls made from such a library are not checked. Every
    # access our code makes, Qt's data included, still is.
    # The tests' bounds on waiting for other threads stretch with the sanitizer's slowdown (and with the load).
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1 VELKOR_TEST_WAIT_SCALE=$scale \
      run_tests "$tier" "$folder" "$wrapper setarch $(uname -m) -R" "$@"
  else
    # Leaks are not looked for: the engine's tables and other process-long objects are kept on purpose. A system
    # library's own overread is suppressed by name (scripts/asan-suppressions.txt).
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1:suppressions=$root/scripts/asan-suppressions.txt \
      ASAN_SYMBOLIZER_PATH=$symbolizer UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:external_symbolizer_path=$symbolizer \
      VELKOR_TEST_WAIT_SCALE=$scale run_tests "$tier" "$folder" "$wrapper" "$@"
  fi
}

fuzz_tier() { # tier (fuzz-core: the core set; fuzz-rest: the others)
  local tier=$1 status=0 manifest=build-asan/fuzz-targets.txt
  [ -f "$manifest" ] || manifest=build/fuzz-targets.txt
  if [ ! -f "$manifest" ]; then
    manifest=build-asan/fuzz-targets.txt
    configure_asan || {
      not_run+=("$tier, stopped by the deadline while configuring")
      return
    }
  fi
  local names=() corpora=() name corpus
  while read -r name corpus; do
    local core=no
    [[ " ${fuzz_core[*]} " == *" $name "* ]] && core=yes
    if { [ "$tier" = fuzz-core ] && [ $core = yes ]; } || { [ "$tier" = fuzz-rest ] && [ $core = no ]; }; then
      names+=("$name")
      corpora+=("$corpus")
    fi
  done <"$manifest"
  [ ${#names[@]} -gt 0 ] || return 0
  local targets=("${names[@]/%/_fuzzer}")
  local run=$(((${#names[@]} + jobs - 1) / jobs * (fuzz_seconds + 5)))
  fits "$tier" build-asan "$run" "${names[*]}" "${targets[@]}" || return 0
  say "$tier: configure"
  configure_asan || status=$?
  if [ $status -ne 0 ]; then
    not_run+=("$tier, stopped by the deadline while configuring (${names[*]})")
    return
  fi
  say "$tier: build"
  build "$tier" build-asan "${targets[@]}" || status=$?
  if [ $status -eq 124 ]; then
    not_run+=("$tier, stopped by the deadline while building (${names[*]})")
    return
  elif [ $status -ne 0 ]; then
    echo "$tier: the build failed"
    exit 1
  fi

  say "$tier: fuzzing ${#names[@]} targets, ${fuzz_seconds}s each"
  local findings_dir="$root/fuzz-findings" work="$root/build-asan/fuzz-work/$tier" i
  rm -rf "$work"
  mkdir -p "$findings_dir" "$work"
  local running=0
  for i in "${!names[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
    # libFuzzer's link puts libstdc++ ahead of the shared ASan runtime; allocations still reach the runtime.
    ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 ASAN_SYMBOLIZER_PATH=$symbolizer \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:external_symbolizer_path=$symbolizer \
      run_fuzzer "$work" "$findings_dir" "${names[$i]}" "${corpora[$i]}" &
    running=$((running + 1))
  done
  wait || true
  # Every log is read, whether its target ended, was killed or was stopped.
  local failed=() unfinished=() outcome
  for name in "${names[@]}"; do
    outcome=$(cat "$work/$name.status" 2>/dev/null || echo deadline)
    if [ -f "$work/$name.log" ] && grep -qE "ERROR: |runtime error:|Test unit written to" "$work/$name.log"; then
      [ "$outcome" = passed ] || outcome="$outcome, with a finding in its log"
      echo "$outcome" >"$work/$name.status"
      failed+=("$name")
    elif [ "$outcome" = deadline ]; then
      unfinished+=("$name")
    elif [ "$outcome" != passed ]; then
      failed+=("$name")
    fi
  done
  for name in "${failed[@]}"; do
    echo "---- $work/$name.log ($(cat "$work/$name.status"))"
    tail -n 60 "$work/$name.log"
  done
  [ ${#failed[@]} -eq 0 ] || echo "crashing inputs are in $findings_dir"
  for name in "${failed[@]}"; do
    findings+=("$tier: $name ($(cat "$work/$name.status"); log $work/$name.log)")
  done
  [ ${#unfinished[@]} -eq 0 ] || not_run+=("$tier, stopped by the deadline (${unfinished[*]})")
}

# Runs one fuzz target on a copy of its seeds (what the fuzzer adds stays out of the repository), cut to the time
# left, and writes its status as run_program does: passed, "exit N", "killed by SIGNAME" or deadline. Only this
# step's own stop counts as the deadline: a target killed by someone else (the out-of-memory killer) or one that
# exits 124 itself is told apart by timeout's own line. A crash, a timeout or an out-of-memory leaves an input and
# an error line in the log.
run_fuzzer() { # work folder, findings folder, name, corpus
  local work=$1 findings_dir=$2 name=$3 corpus=$4
  local program left status=0 outcome rate
  left=$(time_left)
  if [ "$left" -le 0 ]; then
    echo deadline >"$work/$name.status"
    return 0
  fi
  program=$(find build-asan/fuzz -type f -name "${name}_fuzzer" -perm -u+x -print -quit 2>/dev/null)
  if [ -z "$program" ]; then
    echo "missing" >"$work/$name.status"
    echo "missing  $name"
    return 0
  fi
  mkdir -p "$work/$name"
  cp -r "$corpus"/. "$work/$name"/
  timeout --verbose -k 10 "$left" sh -c 'exec 2>&1; exec "$@"' sh "$program" -max_total_time="$fuzz_seconds" \
    -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings_dir/$name-" "$work/$name" \
    >"$work/$name.log" 2>"$work/$name.stop" </dev/null || status=$?
  if grep -q "sending signal" "$work/$name.stop"; then
    outcome=deadline
  elif [ $status -eq 0 ] && grep -q "^Done [0-9]* runs" "$work/$name.log"; then
    outcome=passed
  elif [ $status -gt 128 ]; then
    outcome="killed by SIG$(kill -l $((status - 128)) 2>/dev/null || echo $((status - 128)))"
  else
    outcome="exit $status"
  fi
  echo "$outcome" >"$work/$name.status"
  rate=$(sed -n "s/^stat::average_exec_per_sec: *//p" "$work/$name.log" | tail -n 1)
  if [ "$outcome" = passed ]; then echo "passed  $name  ${rate:-?} exec/s"; else echo "$outcome  $name"; fi
}

# The last lines: what did not run for time, then the findings; 1 when there is a finding.
summarize() {
  local summary
  if [ ${#not_run[@]} -gt 0 ]; then
    summary=$(printf '%s; ' "${not_run[@]}")
    echo "######## SANITIZER STEPS NOT RUN FOR TIME ########"
    printf '  %s\n' "${not_run[@]}"
    echo "##################################################"
    say "not run in this budget: ${summary%; }"
  fi
  if [ ${#findings[@]} -gt 0 ]; then
    summary=$(printf '%s; ' "${findings[@]}")
    say "sanitizer findings: ${summary%; }"
    return 1
  fi
  say "sanitizers: no finding"
}

main() {
  cd "$(dirname "${BASH_SOURCE[0]}")/.."
  root=$(pwd)
  # A fresh clone elsewhere still finds the sanitizer objects of an earlier run: paths are made relative and the
  # folder left out of the hash (the -g1 debug lines serve only the sanitizers' stack traces).
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true

  [ -z "$deadline" ] || say "sanitizers: $(time_left)s left for this step, $jobs jobs"
  local tier
  for tier in $tiers; do
    case $tier in
    asan-core) tests_tier "$tier" build-asan configure_asan "" "${core_tests[@]}" ;;
    asan-threaded) tests_tier "$tier" build-asan configure_asan "" "${threaded_tests[@]}" ;;
    asan-modules) tests_tier "$tier" build-asan configure_asan "" "${asan_modules_tests[@]}" ;;
    asan-rest) tests_tier "$tier" build-asan configure_asan "" "${rest_tests[@]}" ;;
    tsan-core) tests_tier "$tier" build-tsan configure_tsan "" "${core_tests[@]}" ;;
    tsan-threaded) tests_tier "$tier" build-tsan configure_tsan "" "${threaded_tests[@]}" ;;
    tsan-modules) tests_tier "$tier" build-tsan configure_tsan "" "${modules_tests[@]}" ;;
    fuzz-core | fuzz-rest) fuzz_tier "$tier" ;;
    *)
      echo "unknown tier: $tier"
      exit 2
      ;;
    esac
  done
  summarize
}

root=$(pwd)
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  main "$@"
fi
