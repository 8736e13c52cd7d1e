#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and runs each
# for a bounded time (FUZZ_SECONDS, 60 by default), two at a time, from the seed corpora in
# fuzz/corpus. Any crash, sanitizer report or broken invariant fails the run; the input that did it
# is left in build/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
targets=(media_duration config_address folder_check schedule_writer schedule_reader campaign_rules)

cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DQUORLIN_FUZZ=ON -DQUORLIN_BUILD_GUI=OFF -DQUORLIN_BUILD_TESTS=OFF >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target "${targets[@]/%/_fuzzer}"

mkdir -p build/fuzz/artifacts
run() {
    local target=$1 corpus
    corpus=$(mktemp -d)  # new inputs go here; the seeds in the repository stay as they are
    if build/fuzz/fuzz/"${target}_fuzzer" "$corpus" "fuzz/corpus/$target" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/${target}-" \
        >"build/fuzz/$target.log" 2>&1; then
        echo "$target: $(grep -E 'stat::number_of_executed_units' "build/fuzz/$target.log" | awk '{print $2}') runs, no finding"
    else
        echo "$target: FAILED"; tail -40 "build/fuzz/$target.log"; return 1
    fi
    rm -rf "$corpus"
}

status=0
pids=()
for target in "${targets[@]}"; do
    run "$target" & pids+=($!)
    if (( ${#pids[@]} >= $(nproc) )); then wait "${pids[0]}" || status=1; pids=("${pids[@]:1}"); fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
