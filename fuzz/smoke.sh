#!/usr/bin/env bash
# Runs each fuzzer of a build tree (BUILD_DIR/fuzz_NAME) for a few seconds from its seed
# corpus fuzz/corpus/NAME, at most JOBS at once. New inputs and crash reproducers stay in
# BUILD_DIR/smoke/NAME.
# usage: fuzz/smoke.sh BUILD_DIR SECONDS JOBS
set -u
dir=$1
seconds=$2
jobs=$3
here=$(cd "$(dirname "$0")" && pwd)
names=()
for binary in "$dir"/fuzz_*; do
    [ -x "$binary" ] && names+=("${binary##*/fuzz_}")
done
if [ ${#names[@]} = 0 ]; then
    echo "fuzz-smoke: no fuzzers in $dir"
    exit 1
fi
set -- "${names[@]}"
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

run_one() {
    local name=$1 work="$dir/smoke/$1"
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/artifacts"
    "$dir/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$work/artifacts/" "$work/corpus" "$here/corpus/$name" \
        >"$work/log" 2>&1
    echo $? >"$work/status"
}
export -f run_one
export dir seconds here
printf '%s\n' "$@" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

failed=0
for name in "$@"; do
    work="$dir/smoke/$name"
    status=$(cat "$work/status" 2>/dev/null || echo 1)
    if [ "$status" = 0 ]; then
        runs=$(grep -o 'Done [0-9]* runs' "$work/log" | tail -1)
        echo "fuzz $name: ok (${runs:-no run count})"
    else
        failed=$((failed + 1))
        echo "fuzz $name: FAILED (status $status), log $work/log"
        grep -m1 -A12 -E '^==[0-9]+==ERROR|runtime error|deadly signal' "$work/log" | sed 's/^/    /'
        ls "$work/artifacts" | sed "s|^|    reproduce: $dir/fuzz_$name $work/artifacts/|"
    fi
done
[ "$failed" = 0 ]
