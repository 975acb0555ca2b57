#!/bin/sh
# Runs every fuzz harness in build-fuzz/ for FUZZ_SECONDS seconds (default
# 60) each. New inputs go to build-fuzz/corpus/<harness>/, the committed
# seeds in fuzz/corpus/<harness>/ stay as they are, and a finding is kept in
# build-fuzz/findings/ and fails the run.
set -eu
cd "$(dirname "$0")/.."
# Absolute paths: the harnesses work in a directory of their own.
ROOT=$(pwd)
BUILD=$(cd "${FUZZ_BUILD_DIR:-build-fuzz}" && pwd)
SECONDS_EACH=${FUZZ_SECONDS:-60}
mkdir -p "$BUILD/findings"
status=0
for harness in "$BUILD"/fuzz_*; do
    [ -x "$harness" ] || continue
    name=${harness##*/fuzz_}
    mkdir -p "$BUILD/corpus/$name"
    echo "fuzzing $name for $SECONDS_EACH s"
    if ! "$harness" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
        -artifact_prefix="$BUILD/findings/$name-" \
        "$BUILD/corpus/$name" "$ROOT/fuzz/corpus/$name" >"$BUILD/fuzz-$name.log" 2>&1; then
        echo "FINDING in $name (log: $BUILD/fuzz-$name.log):" >&2
        grep -E "ERROR|SUMMARY|Test unit written" "$BUILD/fuzz-$name.log" >&2 || true
        status=1
    else
        grep -E "^stat::number_of_executed_units|^Done" "$BUILD/fuzz-$name.log" || true
    fi
done
exit $status
