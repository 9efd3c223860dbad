#!/usr/bin/env bash
# Sets everything up, builds, and runs every test twice: a normal build and a
# build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

scripts/setup.sh build
scripts/setup.sh build-asan -DQV_SANITIZE=ON -DQV_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Runs one build's tests into a log; the failed ones are reported again at the
# end, where a log's tail shows them.
run() {
  local dir=$1
  echo "== tests ($2)"
  rm -f "$dir/Testing/Temporary/LastTestsFailed.log"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" 2>&1 | tee "$dir/tests.log"
  return "${PIPESTATUS[0]}"
}

# The failed tests of one build and the output ctest printed for each.
report() {
  local dir=$1
  [ -s "$dir/Testing/Temporary/LastTestsFailed.log" ] || return 0
  echo "== failed in $dir:"
  cat "$dir/Testing/Temporary/LastTestsFailed.log"
  awk '/Test +#[0-9]+:/ { shown = /\*\*\*/ } /^ +Start +[0-9]+:/ { shown = 0 } shown' \
    "$dir/tests.log" | tail -n 150
}

status=0
run build "normal build" || status=1
run build-asan "sanitizer build" || status=1
report build
report build-asan
exit $status
