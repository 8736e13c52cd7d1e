#!/usr/bin/env bash
# The Windows leg: cross-builds Quorlin for 64-bit Windows (build/win64, with ccache where there
# is one), runs every test executable under Wine (the window tests on Qt's offscreen platform) and,
# given a Linux quorlin-cli, checks that quorlin-cli.exe writes the same schedules byte for byte.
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
for test in quorlin_core_tests quorlin_app_tests quorlin_cli_tests quorlin_ui_tests; do
    exe=$build/tests/$test.exe
    [[ -f $exe ]] || continue
    log=$build/tests/$test.wine.log
    echo "== $test under Wine"
    if wine "$exe" --gtest_brief=1 >"$log" 2>&1; then
        grep -E '^\[  (PASSED|SKIPPED) ' "$log" || true
    else
        failed+=("$test")
        grep -E '^\[  (FAILED|PASSED|SKIPPED) |Failure|Expected|Which is|Value of|  Actual' "$log" | head -n 200 || tail -n 50 "$log"
    fi
done
echo "Tests under Wine: $((SECONDS - start)) s"

if [[ -n $reference ]]; then
    echo "== quorlin-cli.exe against the Linux build"
    ./scripts/windows/compare-generate.sh "$reference" "$build/src/cli/quorlin-cli.exe" || failed+=(compare-generate)
fi
wineserver -k 2>/dev/null || true

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "Windows leg FAILED: ${failed[*]} (logs in $build/tests/*.wine.log)"
    exit 1
fi
echo "Windows leg passed"
