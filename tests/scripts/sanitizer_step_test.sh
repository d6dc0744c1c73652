#!/usr/bin/env bash
# The sanitizer step's own functions on a fake tier of tiny programs: what it reads in the logs, what fails the run
# and what is only named as not run for time.
# Usage: sanitizer_step_test.sh <scripts/check-sanitizers.sh>
# shellcheck disable=SC1090,SC1091,SC2016,SC2034,SC2317 # the step's script is sourced, the settings are its
# variables, and its functions are replaced by ones it calls
set -uo pipefail
script=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
mkdir -p fake/tests

program() { # name, body
  printf '#!/bin/sh\n%s\n' "$2" >"fake/tests/$1"
  chmod +x "fake/tests/$1"
}
program passes 'echo "[  PASSED  ] 1 test."'
program fails_then_hangs 'echo "[  FAILED  ] Fake.FailsFirst"; exec sleep 1000'
program hangs_quietly 'exec sleep 1000'
program reports_then_passes 'echo "==1==ERROR: AddressSanitizer: heap-use-after-free"; exit 0'
program exits_badly 'exit 3'
program killed_early 'echo "[  PASSED  ] 1 test."; kill -9 $$'
program exits_124 'exit 124'

failures=0
# Runs the fake tier in a shell of its own; $1 a name, $2 the settings, then the programs. Prints the step's output.
step() {
  local settings=$1
  shift
  (
    source "$script"
    eval "$settings"
    run_tests fake fake "" "$@"
    summarize
  ) >"$work/out" 2>&1
  echo $? >"$work/status"
}
expect() { # case, status wanted, pattern that must be in the output
  local status
  status=$(cat "$work/status")
  if [ "$status" != "$2" ] || ! grep -qE -- "$3" "$work/out"; then
    echo "FAILED: $1 (status $status, wanted $2 and /$3/)"
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
  else
    echo "passed: $1"
  fi
}

# The deadline falls 3 s from now (the step keeps a minute for its summary); the programs' own bound is far off.
near_deadline='deadline=$(($(date +%s) + 63)); program_seconds=1000'

step "$near_deadline" passes fails_then_hangs
expect "a program that fails and then hangs past the deadline fails the run, its log named" 1 \
  "sanitizer findings: fake: fails_then_hangs \(deadline, with a finding in its log; log fake/sanitizer-logs/fake/fails_then_hangs.log\)"

step "$near_deadline" passes hangs_quietly
expect "a quiet program stopped by the deadline is named and does not fail the run" 0 \
  "not run in this budget: fake, stopped by the deadline \(hangs_quietly\)"

# Killed by someone else (the kernel's out-of-memory killer sends SIGKILL), or ending with timeout's own status,
# with less time left than the bound: findings all the same, named with how they ended.
step "$near_deadline" passes killed_early exits_124
expect "a program killed by SIGKILL or exiting 124 itself fails the run, however little time is left" 1 \
  "fake: killed_early \(killed by SIGKILL; log fake/sanitizer-logs/fake/killed_early.log\).*fake: exits_124 \(exit 124; log "

# A 2-core run on a 15-core machine that others load: the bound follows the load over the machine's cores, so a
# program that hangs reaches it well before the deadline (5 s away) and fails the run.
echo "14.90 12.00 9.00 9/900 1000" >"$work/loadavg"
step 'deadline=$(($(date +%s) + 65)); program_seconds=1; loadavg=$work/loadavg; nproc() { echo 2; }
      getconf() { echo 15; }' passes hangs_quietly
expect "on a 2-core mask of a loaded machine a program that hangs fails the run" 1 \
  "sanitizer findings: fake: hangs_quietly \(bound 1s; log "

step 'program_seconds=2' passes hangs_quietly
expect "a program past its own bound fails the run" 1 "sanitizer findings: fake: hangs_quietly \(bound [0-9]+s; log "

step 'program_seconds=100' passes reports_then_passes exits_badly
expect "a sanitizer report in the log of a program that passed fails the run" 1 \
  "fake: reports_then_passes \(passed; log .*fake: exits_badly \(exit 3; log "

step 'program_seconds=100' passes
expect "a tier whose programs pass" 0 "sanitizers: no finding"

# A tier the time does not reach: named, and the run does not fail for it.
(
  source "$script"
  deadline=$(($(date +%s) - 1))
  tests_tier fake fake false "" passes
  summarize
) >"$work/out" 2>&1
echo $? >"$work/status"
expect "a tier not reached for time is named and does not fail the run" 0 "not run in this budget: fake \(passes\)"

# A tier's build: a warning it prints is a finding, and a clean build says so.
tier_build() { # what the build prints
  local printed=$1
  (
    source "$script"
    fits() { return 0; }
    objects_to_build() { echo 1; }
    bounded() { "$@"; }
    cmake() { echo "$printed"; }
    tests_tier fake fake true "" passes
    summarize
  ) >"$work/out" 2>&1
  echo $? >"$work/status"
}
tier_build "src/a.cpp:3:9: warning: unused variable 'x' [-Wunused-variable]"
expect "a warning in a tier's build fails the run" 1 \
  "sanitizer findings: fake: build warnings \(log fake/build-fake.log\)"
tier_build "[1/1] Linking CXX executable passes"
expect "a tier whose build prints no warning says so" 0 "fake: built with no warning"

# A fuzz tier of tiny fuzz targets, run through the step's own fuzz tier with its build taken as done.
mkdir -p build-asan/fuzz seeds
: >build-asan/build.ninja
fuzzer() { # name, body
  printf '#!/bin/sh\n%s\n' "$2" >"build-asan/fuzz/$1_fuzzer"
  chmod +x "build-asan/fuzz/$1_fuzzer"
}
fuzzer finishes 'echo "Done 5 runs in 1 second(s)"; echo "stat::average_exec_per_sec: 5"'
fuzzer hangs 'exec sleep 1000'
fuzzer killed_quietly 'kill -9 $$'
fuzzer exits_124 'exit 124'
fuzzer crashes 'echo "==1==ERROR: AddressSanitizer: heap-buffer-overflow"; exit 1'
fuzz_step() { # settings, targets...
  local settings=$1
  shift
  printf '%s seeds\n' "$@" >build-asan/fuzz-targets.txt
  (
    source "$script"
    eval "$settings"
    fits() { return 0; }
    configure_asan() { return 0; }
    build() { return 0; }
    fuzz_tier fuzz-rest
    summarize
  ) >"$work/out" 2>&1
  echo $? >"$work/status"
}

fuzz_step "$near_deadline" finishes hangs
expect "a quiet fuzz target stopped by the deadline is named and does not fail the run" 0 \
  "not run in this budget: fuzz-rest, stopped by the deadline \(hangs\)"

# The out-of-memory killer ends a fuzzer with SIGKILL and prints nothing; one may exit with timeout's own status.
fuzz_step "$near_deadline" finishes killed_quietly exits_124 crashes
expect "a fuzz target killed quietly, exiting 124 itself or crashing fails the run, however little time is left" 1 \
  "sanitizer findings: fuzz-rest: killed_quietly \(killed by SIGKILL; log [^)]*\); fuzz-rest: exits_124 \(exit 124; log [^)]*\); fuzz-rest: crashes \(exit 1, with a finding"

fuzz_step 'fuzz_seconds=1' finishes
expect "a fuzz tier whose targets finish" 0 "sanitizers: no finding"

[ "$failures" -eq 0 ]
