#!/usr/bin/env bash
# The Windows leg: cross-builds Quorlin for 64-bit Windows (build/win64, with ccache where there
# is one), runs every test executable under Wine (the window tests on Qt's offscreen platform),
# checks what quorlin-cli.exe prints in a console and redirected, and, given a Linux quorlin-cli,
# checks that quorlin-cli.exe writes the same schedules byte for byte.
#
#   scripts/windows/test.sh [--compare-with path/to/linux/quorlin-cli]
#
# Exits 3 when there is no dependency prefix (see env.sh and build-deps.sh).
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$(dirname "$0")/wine-env.sh"
cd "$QUORLIN_ROOT"

reference=
case "${1:-}" in
    --compare-with) reference=$(realpath "${2:?--compare-with needs the Linux quorlin-cli}") ;;
    "") ;;
    *) echo "usage: $0 [--compare-with path/to/linux/quorlin-cli]" >&2; exit 2 ;;
esac

build=build/win64
start=$SECONDS
./scripts/windows/build.sh "$build"
echo "Windows build: $((SECONDS - start)) s"

quorlin_find_win64_prefix
quorlin_prepare_wine
export QT_QPA_PLATFORM=offscreen
# The Wine prefix is the tests' own: tests that store settings in the registry may run.
export QUORLIN_TEST_SCRATCH_REGISTRY=1
start=$SECONDS
failed=()
# Three lines of runs side by side: most of a run under Wine is waiting (process start, the
# wineserver, the tests' own waits), not the processor. The long logic suite runs in two shards;
# the settings, command-line and window suites one after another, since the last two both use
# the program's own registry key.
# The programs a test starts (quorlin-cli) take their zone from the TZ that Wine starts the test
# with, not from the Windows environment the test gives them: the suites run in Moscow's, the zone
# tests/cli/CliProcess.h gives every run of quorlin-cli. Tests of other zones pin their own.
# A shard runs in about two minutes; one that hangs (a test waiting for ever) is stopped long
# before CI's own limit, and its log's last test started is the one that hung.
suite_seconds=${QUORLIN_WINE_SUITE_SECONDS:-900}
run_suite() {  # test shard shards: runs one shard of one suite, its output in a log of its own
    local exe=$build/tests/$1.exe log=$build/tests/$1.$2.wine.log
    [[ -f $exe ]] || return 0
    TZ=Europe/Moscow GTEST_TOTAL_SHARDS=$3 GTEST_SHARD_INDEX=$2 timeout -k 10 "$suite_seconds" wine "$exe" \
        >"$log" 2>&1
}
report_suite() {  # test shard status
    local log=$build/tests/$1.$2.wine.log
    [[ -f $log ]] || return 0
    echo "== $1 under Wine (shard $2)"
    if [[ $3 -eq 0 ]]; then
        grep -E '^\[  (PASSED|SKIPPED) +\] [0-9]+ tests?' "$log" || true
    elif [[ $3 -eq 124 || $3 -eq 137 ]]; then
        failed+=("$1")
        echo "stopped after $suite_seconds s, in: $(grep -E '^\[ RUN      \]' "$log" | tail -n 1)"
    else
        failed+=("$1")
        grep -E '^\[  (FAILED|PASSED|SKIPPED) |Failure|Expected|Which is|Value of|  Actual' "$log" | head -n 200 || tail -n 50 "$log"
    fi
}
rm -f "$build"/tests/*.wine.log "$build"/tests/*.wine.status
lines=("quorlin_core_tests:0:2" "quorlin_core_tests:1:2" "quorlin_app_tests:0:1 quorlin_cli_tests:0:1 quorlin_ui_tests:0:1")
pids=()
for line in "${lines[@]}"; do
    (
        for run in $line; do
            IFS=: read -r test shard shards <<<"$run"
            status=0
            run_suite "$test" "$shard" "$shards" || status=$?
            echo "$status" >"$build/tests/$test.$shard.wine.status"
        done
    ) &
    pids+=("$!")
done
wait "${pids[@]}" || true
for line in "${lines[@]}"; do
    for run in $line; do
        IFS=: read -r test shard _ <<<"$run"
        [[ -f $build/tests/$test.$shard.wine.status ]] || continue
        report_suite "$test" "$shard" "$(cat "$build/tests/$test.$shard.wine.status")"
    done
done
echo "Tests under Wine: $((SECONDS - start)) s"

if [[ -n $reference ]]; then
    echo "== quorlin-cli.exe against the Linux build"
    ./scripts/windows/compare-generate.sh "$reference" "$build/src/cli/quorlin-cli.exe" || failed+=(compare-generate)
fi

# In a real console (Wine makes one of a terminal) a name out of ASCII must come out as it is, and
# redirected to a file it must stay UTF-8. Bytes written to the console as they are would show in
# its code page instead ("cafÃ©").
echo "== quorlin-cli.exe in a console and redirected"
console_dir=$(mktemp -d)
# The message, then its details indented on the next line: the name again and the system's reason.
# (Wine's console draws the indent as a cursor move, which the filter above takes out.)
expected="Can't calculate MD5 from file 'missing-café.ts'"
details="missing-café.ts: "
cli=$QUORLIN_ROOT/$build/src/cli/quorlin-cli.exe
# The file is missing on purpose: the exit status is 1, the message is what is compared.
in_console=$(cd "$console_dir" && script -qc "wine '$cli' md5 'missing-café.ts'" /dev/null </dev/null |
    tr -d '\r' | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' || true)
redirected=$(cd "$console_dir" && wine "$cli" md5 'missing-café.ts' 2>&1 >/dev/null || true)
rm -rf "$console_dir"
message_and_details() {  # the output as the expected message and details, or nothing
    local first second
    first=$(sed -n 1p <<<"$1")
    second=$(sed -n 2p <<<"$1" | sed 's/^ *//')
    [[ $first == "$expected" && $second == "$details"* && $(wc -l <<<"$1") -eq 2 ]]
}
message_and_details "$in_console" || { echo "in a console: $in_console"; failed+=(console); }
message_and_details "$redirected" || { echo "redirected: $redirected"; failed+=(redirected-output); }
wineserver -k 2>/dev/null || true

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "Windows leg FAILED: ${failed[*]} (logs in $build/tests/*.wine.log)"
    exit 1
fi
echo "Windows leg passed"
