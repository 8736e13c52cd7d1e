#!/usr/bin/env bash
# Measures Quorlin against coreutils' md5sum on this machine and prints a table. Each figure is a
# ratio of runs made side by side in the same session (alternating, median of several), since
# absolute times on a shared machine drift.
#
#   ./bench/run-benchmarks.sh            # installs what is missing, builds (Release), measures
#   RUNS=5 ./bench/run-benchmarks.sh     # more runs per figure
#   ONLY=report ./bench/run-benchmarks.sh  # only the reading back of a year (report)
#   ONLY=orders ./bench/run-benchmarks.sh  # only a year with orders against the same year without
#   ONLY=preview ./bench/run-benchmarks.sh # only the preview of a year in the window (X11 under Xvfb)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${RUNS:-3}

./scripts/install-deps.sh bench
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORLIN_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j"$(nproc)" >/dev/null
cli=$root/build/bench/src/cli/quorlin-cli
startup=$root/build/bench/bench/quorlin_startup_benchmark
preview=$root/build/bench/bench/quorlin_preview_benchmark

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config TZ=Europe/Berlin

# "seconds peak-KB CPU-seconds" of one run of a command (CPU: user + system, every thread).
measure() {
    /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$@" >/dev/null 2>&1 || true
    tail -1 "$work/time" | awk '{printf "%s %s %.2f\n", $1, $2, $3 + $4}'
}
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
column() { awk -v c="$1" '{print $c}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

echo "Machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GiB", $2/1048576}' /proc/meminfo), $(uname -sr)"
echo "CPU: $(awk -F: '/model name/ {print $2; exit}' /proc/cpuinfo | sed 's/^ *//')"
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# --- Reading a year back: report beside md5sum over the same files --------------------------------
# The year (365 files, 1.7 GB) is generated once into build/bench-year and kept there between
# runs: generating it takes longer than reading it back. Both read the files from the page cache.
measure_report() {
    local year=$root/build/bench-year
    if [[ ! -f $year/complete ]]; then
        rm -rf "$year"
        mkdir -p "$year/media" "$year/schedule"
        printf 'a.ts\t3\nb.ts\t3\nc.ts\t4\n' >"$year/media/media.duration"
        for ad in a b c; do echo "$ad" >"$year/media/$ad.ts"; done
        XDG_CONFIG_HOME=$year/config "$cli" generate --zone-id 0295 --period 10 --spot 10 --day-offset 6 \
            --time-zone +01:00 --first 2018-01-01 --last 2018-12-31 --schedule "$year/schedule/x.sch" \
            "$year/media/a.ts" "$year/media/b.ts" "$year/media/c.ts" >/dev/null
        touch "$year/complete"
    fi
    local schedules=("$year"/schedule/*.sch)
    report_files=${#schedules[@]}
    report_size=$(du -sh "$year/schedule" | cut -f1)
    cat "${schedules[@]}" >/dev/null
    report_status=0
    "$cli" report "${schedules[@]}" >/dev/null 2>"$work/report.err" || report_status=$?
    : >"$work/report.quorlin"; : >"$work/report.md5sum"
    for _ in $(seq "$runs"); do
        measure md5sum "${schedules[@]}" >>"$work/report.md5sum"
        measure "$cli" report "${schedules[@]}" >>"$work/report.quorlin"
    done
    report_s=$(column 1 <"$work/report.quorlin" | median)
    report_md5sum_s=$(column 1 <"$work/report.md5sum" | median)
    report_ratio=$(ratio "$report_s" "$report_md5sum_s")
    report_cpu_s=$(column 3 <"$work/report.quorlin" | median)
    report_md5sum_cpu_s=$(column 3 <"$work/report.md5sum" | median)
    report_cpu_ratio=$(ratio "$report_cpu_s" "$report_md5sum_cpu_s")
    report_kb=$(column 2 <"$work/report.quorlin" | sort -n | tail -1)
}
report_rows() {
    printf '| Reading the year back: report of %s files (%s) | %s s | md5sum %s s | %s times md5sum | at most 1.5 |\n' "$report_files" "$report_size" "$report_s" "$report_md5sum_s" "$report_ratio"
    printf '| CPU time of that report (user + system, all threads) | %s s | md5sum %s s | %s times md5sum'"'"'s CPU | (for comparison) |\n' "$report_cpu_s" "$report_md5sum_cpu_s" "$report_cpu_ratio"
    printf '| Peak memory of that report | %s KB | | | at most 64 MB whatever the number of files |\n' "$report_kb"
    [[ $report_status -eq 0 ]] || printf '| (report found problems in the year: exit %s, %s) | | | | |\n' "$report_status" "$(head -1 "$work/report.err")"
}
# --- Orders: a year with 30 ordered ads beside 20 in the rotation, against the same year with no
# rules at all (--no-rules), both as a dry run and durable. daily=100 each; a third of the orders
# keep to daytime hours, a fifth share two groups.
measure_orders() {
    local year=$work/orders
    mkdir -p "$year/media" "$year/schedule"
    : >"$year/media/media.duration"; : >"$year/media/media.rules"
    local ads=()
    for i in $(seq 1 50); do
        local name
        name=$(printf 'ad%02d.ts' "$i")
        echo "$name" >"$year/media/$name"
        printf '%s\t%s\n' "$name" $((i % 3 + 1)) >>"$year/media/media.duration"
        if ((i <= 30)); then
            local line="$name"$'\t'"daily=100"
            ((i % 3 == 0)) && line+=$'\t'"hours=06:00-22:00"
            ((i % 5 == 0)) && line+=$'\t'"group=g$((i % 2))"
            printf '%s\n' "$line" >>"$year/media/media.rules"
        fi
        ads+=("$year/media/$name")
    done
    local run=("$cli" generate --zone-id 0295 --period 10 --spot 10 --day-offset 6 --time-zone +01:00
               --first 2018-01-01 --last 2018-12-31 --schedule "$year/schedule/x.sch")
    : >"$work/orders.dry"; : >"$work/orders.plain-dry"; : >"$work/orders.durable"; : >"$work/orders.plain"
    for _ in $(seq "$runs"); do
        measure "${run[@]}" --dry-run "${ads[@]}" >>"$work/orders.dry"
        measure "${run[@]}" --dry-run --no-rules "${ads[@]}" >>"$work/orders.plain-dry"
        rm -f "$year"/schedule/*; sync
        measure "${run[@]}" "${ads[@]}" >>"$work/orders.durable"
        rm -f "$year"/schedule/*; sync
        measure "${run[@]}" --no-rules "${ads[@]}" >>"$work/orders.plain"
    done
    rm -rf "$year"
    orders_dry_s=$(column 1 <"$work/orders.dry" | median)
    orders_plain_dry_s=$(column 1 <"$work/orders.plain-dry" | median)
    orders_dry_ratio=$(ratio "$orders_dry_s" "$orders_plain_dry_s")
    orders_s=$(column 1 <"$work/orders.durable" | median)
    orders_plain_s=$(column 1 <"$work/orders.plain" | median)
    orders_ratio=$(ratio "$orders_s" "$orders_plain_s")
}
orders_rows() {
    printf '| A year with 30 orders of daily=100 beside 20 ads in rotation, generate --dry-run | %s s | the same without rules %s s | %s times | at most 3 |\n' "$orders_dry_s" "$orders_plain_dry_s" "$orders_dry_ratio"
    printf '| The same year, durable generate | %s s | the same without rules %s s | %s times | at most 1.1 |\n' "$orders_s" "$orders_plain_s" "$orders_ratio"
}
# --- The preview of a year in the window: three ads, and fifty with thirty orders -----------------
# One X server for every run, so that its own start is not counted. Each line of the benchmark is
# "plan run first-paint next-day before-KB peak-KB after-KB" (bench/PreviewBenchmark.cpp).
platform="offscreen platform"
start_xvfb() {
    if [[ -z "${xvfb:-}" ]] && command -v Xvfb >/dev/null; then
        Xvfb -displayfd 3 -screen 0 1280x800x24 3>"$work/display" 2>/dev/null &
        xvfb=$!
        for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
        export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
        platform="X11 (Xvfb)"
    elif [[ -z "${xvfb:-}" ]]; then
        export QT_QPA_PLATFORM=offscreen
    fi
}
measure_preview() {
    local kind
    for kind in plain orders; do
        : >"$work/preview.$kind"
        for _ in $(seq "$runs"); do
            "$preview" "$kind" 2>/dev/null | tail -1 >>"$work/preview.$kind" || true
        done
        [[ -s "$work/preview.$kind" ]] || continue
        local f="$work/preview.$kind"
        printf -v "preview_${kind}_plan_ms" '%s' "$(column 1 <"$f" | median)"
        printf -v "preview_${kind}_run_ms" '%s' "$(column 2 <"$f" | median)"
        printf -v "preview_${kind}_paint_ms" '%s' "$(column 3 <"$f" | median)"
        printf -v "preview_${kind}_next_ms" '%s' "$(column 4 <"$f" | sort -n | tail -1)"
        printf -v "preview_${kind}_peak_kb" '%s' "$(column 6 <"$f" | sort -n | tail -1)"
        local before after
        before=$(column 5 <"$f" | median)
        after=$(column 7 <"$f" | median)
        printf -v "preview_${kind}_kept_kb" '%s' "$(awk -v a="$after" -v b="$before" 'BEGIN {print a - b}')"
    done
}
preview_rows() {
    local kind label
    for kind in plain orders; do
        if [[ $kind == plain ]]; then label="three ads"; else label="fifty ads, thirty ordered"; fi
        local plan="preview_${kind}_plan_ms" run="preview_${kind}_run_ms" paint="preview_${kind}_paint_ms"
        local next="preview_${kind}_next_ms" peak="preview_${kind}_peak_kb" kept="preview_${kind}_kept_kb"
        local times
        times=$(awk -v a="${!paint:-0}" -v b="${!plan:-0}" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "n/a"}')
        printf '| Preview of the year, %s: first paint, the first day drawn and every tab filled (%s) | %s ms (the run %s ms) | the plan alone %s ms | %s times the plan | at most 2 |\n' \
            "$label" "$platform" "${!paint:-n/a}" "${!run:-n/a}" "${!plan:-n/a}" "$times"
        printf '| The same, the next day drawn after Alt+Right (slowest of the runs) | %s ms | | | at most 100 ms |\n' "${!next:-n/a}"
        printf '| The same: peak memory / kept once the window closed | %s KB / %s KB | | | kept at most 5 MB |\n' "${!peak:-n/a}" "${!kept:-n/a}"
    done
}
if [[ ${ONLY:-} == preview ]]; then
    start_xvfb
    measure_preview
    [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null || true
    printf '| Measure | Quorlin | Reference | Figure | Goal |\n|---|---|---|---|---|\n'
    preview_rows
    exit 0
fi

if [[ ${ONLY:-} == orders ]]; then
    measure_orders
    printf '| Measure | Quorlin | Reference | Figure | Goal |\n|---|---|---|---|---|\n'
    orders_rows
    exit 0
fi

if [[ ${ONLY:-} == report ]]; then
    measure_report
    printf '| Measure | Quorlin | Reference | Figure | Goal |\n|---|---|---|---|---|\n'
    report_rows
    exit 0
fi

# --- 1. MD5 of a large file in the page cache ---------------------------------------------------
head -c 1073741824 /dev/urandom >"$work/large.ts"
head -c 134217728 /dev/urandom >"$work/small.ts"
cat "$work/large.ts" >/dev/null
: >"$work/md5.quorlin"; : >"$work/md5.md5sum"
for _ in $(seq "$runs"); do
    measure md5sum "$work/large.ts" >>"$work/md5.md5sum"
    measure "$cli" md5 "$work/large.ts" >>"$work/md5.quorlin"
done
md5sum_s=$(column 1 <"$work/md5.md5sum" | median)
quorlin_s=$(column 1 <"$work/md5.quorlin" | median)
large_kb=$(column 2 <"$work/md5.quorlin" | sort -n | tail -1)
small_kb=$(measure "$cli" md5 "$work/small.ts" | column 2)
md5_ratio=$(ratio "$md5sum_s" "$quorlin_s")
rm -f "$work/large.ts" "$work/small.ts"

# --- 1b. Eight 128 MiB files in the page cache, hashed several at a time ----------------------
mkdir -p "$work/eight"
for i in 1 2 3 4 5 6 7 8; do head -c 134217728 /dev/urandom >"$work/eight/f$i.ts"; done
cat "$work"/eight/*.ts >/dev/null
: >"$work/eight.quorlin"; : >"$work/eight.md5sum"; : >"$work/eight.xargs"
for _ in $(seq "$runs"); do
    measure md5sum "$work"/eight/*.ts >>"$work/eight.md5sum"
    measure sh -c "printf '%s\\0' '$work'/eight/*.ts | xargs -0 -n 1 -P $(nproc) md5sum" >>"$work/eight.xargs"
    measure "$cli" md5 "$work"/eight/*.ts >>"$work/eight.quorlin"
done
eight_md5sum_s=$(column 1 <"$work/eight.md5sum" | median)
eight_xargs_s=$(column 1 <"$work/eight.xargs" | median)
eight_s=$(column 1 <"$work/eight.quorlin" | median)
eight_kb=$(column 2 <"$work/eight.quorlin" | sort -n | tail -1)
eight_ratio=$(ratio "$eight_md5sum_s" "$eight_s")
eight_xargs_ratio=$(ratio "$eight_xargs_s" "$eight_s")
rm -rf "$work/eight"

# --- 2. A year of schedules at a 10-second period ------------------------------------------------
mkdir -p "$work/media" "$work/schedule"
printf 'a.ts\t3\nb.ts\t3\nc.ts\t4\n' >"$work/media/media.duration"
for ad in a b c; do echo "$ad" >"$work/media/$ad.ts"; done
generate=("$cli" generate --zone-id 0295 --period 10 --spot 10 --day-offset 6 --time-zone +01:00
          --first 2018-01-01 --last 2018-12-31 --schedule "$work/schedule/x.sch"
          "$work/media/a.ts" "$work/media/b.ts" "$work/media/c.ts")
: >"$work/year.quorlin"; : >"$work/year.md5sum"; : >"$work/year.nosync"; : >"$work/year.copy"
: >"$work/year.dry"
for _ in $(seq "$runs"); do
    # The dry run of the same year writes nothing: its table against the durable run beside it.
    measure "$cli" generate --dry-run "${generate[@]:2}" >>"$work/year.dry"
    rm -f "$work"/schedule/*; sync
    measure "${generate[@]}" >>"$work/year.quorlin"
    measure sh -c "md5sum '$work'/schedule/*.sch" >>"$work/year.md5sum"
    # The other floor: the same bytes copied and made durable, from the page cache as ours are.
    sync
    measure sh -c "cat '$work'/schedule/*.sch | dd of='$work/copy' bs=1M conv=fdatasync status=none" >>"$work/year.copy"
    rm -f "$work/copy"
    if command -v eatmydata >/dev/null; then
        rm -f "$work"/schedule/*; sync
        measure eatmydata "${generate[@]}" >>"$work/year.nosync"
    fi
done
files=$(find "$work/schedule" -name '*.sch' | wc -l)
size=$(du -sh "$work/schedule" | cut -f1)
year_s=$(column 1 <"$work/year.quorlin" | median)
year_md5sum_s=$(column 1 <"$work/year.md5sum" | median)
year_ratio=$(ratio "$year_s" "$year_md5sum_s")
year_copy_s=$(column 1 <"$work/year.copy" | median)
year_floor_s=$(awk -v a="$year_md5sum_s" -v b="$year_copy_s" 'BEGIN {print (a > b ? a : b)}')
year_floor_ratio=$(ratio "$year_s" "$year_floor_s")
year_kb=$(column 2 <"$work/year.quorlin" | sort -n | tail -1)
# CPU time drifts far less than wall time on a busy machine: the work done, whoever waited.
year_cpu_s=$(column 3 <"$work/year.quorlin" | median)
year_md5sum_cpu_s=$(column 3 <"$work/year.md5sum" | median)
year_cpu_ratio=$(ratio "$year_cpu_s" "$year_md5sum_cpu_s")
year_dry_s=$(column 1 <"$work/year.dry" | median)
year_dry_cpu_s=$(column 3 <"$work/year.dry" | median)
year_dry_kb=$(column 2 <"$work/year.dry" | sort -n | tail -1)
year_dry_ratio=$(ratio "$year_dry_s" "$year_s")
# The dry run's table is the airtime that report reads back from the files the durable run wrote.
"$cli" generate --dry-run "${generate[@]:2}" >"$work/dry.txt" 2>/dev/null || true
"$cli" report "$work"/schedule/*.sch >"$work/report.txt" 2>/dev/null || true
dry_same=$(cmp -s "$work/dry.txt" "$work/report.txt" && echo "the same bytes" || echo "DIFFERENT")
nosync_ratio="n/a"
if [[ -s "$work/year.nosync" ]]; then
    nosync_s=$(column 1 <"$work/year.nosync" | median)
    nosync_ratio=$(ratio "$nosync_s" "$year_md5sum_s")
fi
disk=$(dd if=/dev/zero of="$work/disk" bs=1M count=512 conv=fdatasync 2>&1 | awk -F, '/copied/ {print $NF}' | sed 's/^ *//')
rm -f "$work/disk"

measure_report
measure_orders

# --- 3. The desktop program's start --------------------------------------------------------------
start_ms="n/a"; start_kb="n/a"
if [[ -x "$startup" && -x "$preview" ]]; then
    start_xvfb
    "$startup" >/dev/null 2>&1 || true  # once to warm the caches
    : >"$work/startup"
    for _ in $(seq "$runs"); do
        QUORLIN_BENCH_START_NS=$(date +%s%N) "$startup" 2>/dev/null | tail -1 >>"$work/startup" || true
    done
    start_ms=$(column 1 <"$work/startup" | median)
    start_kb=$(column 2 <"$work/startup" | sort -n | tail -1)

    # --- 4. The preview of the year in the window ------------------------------------------------
    measure_preview
    [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null || true
fi

printf '| Measure | Quorlin | Reference | Figure | Goal |\n'
printf '|---|---|---|---|---|\n'
printf '| MD5 of 1 GiB in the page cache | %s s | md5sum %s s | %s of md5sum'"'"'s throughput | at least 0.95 |\n' "$quorlin_s" "$md5sum_s" "$md5_ratio"
printf '| Peak memory of that MD5 (1 GiB / 128 MiB file) | %s / %s KB | | | under 16 MB whatever the size |\n' "$large_kb" "$small_kb"
printf '| MD5 of eight 128 MiB files in the page cache | %s s | md5sum %s s | %s times md5sum'"'"'s throughput | at least 1.7 on 2 cores |\n' "$eight_s" "$eight_md5sum_s" "$eight_ratio"
printf '| The same eight files | %s s | xargs -P %s md5sum %s s | %s of its throughput | at least 0.95 |\n' "$eight_s" "$(nproc)" "$eight_xargs_s" "$eight_xargs_ratio"
printf '| Peak memory of the eight-file MD5 | %s KB | | | |\n' "$eight_kb"
printf '| A year of schedules (%s files, %s), durable | %s s | floor %s s (md5sum %s s, durable copy %s s) | %s times the floor | at most 1.15 |\n' "$files" "$size" "$year_s" "$year_floor_s" "$year_md5sum_s" "$year_copy_s" "$year_floor_ratio"
printf '| The same year against md5sum alone | | | %s times md5sum | (the earlier measure) |\n' "$year_ratio"
printf '| The same year with syncing disabled (eatmydata) | | | %s times md5sum | (for comparison) |\n' "$nosync_ratio"
printf '| CPU time of the durable year (user + system, all threads) | %s s | md5sum %s s | %s times md5sum'"'"'s CPU | (for comparison) |\n' "$year_cpu_s" "$year_md5sum_cpu_s" "$year_cpu_ratio"
printf '| Peak memory of the year run | %s KB | | | |\n' "$year_kb"
printf '| The same year, generate --dry-run | %s s (CPU %s s) | durable generate %s s | %s times the durable run | at most 0.5 |\n' "$year_dry_s" "$year_dry_cpu_s" "$year_s" "$year_dry_ratio"
printf '| Peak memory of the dry run | %s KB | | | at most 32 MB |\n' "$year_dry_kb"
printf '| The dry run'"'"'s table against report over the written files | | | %s | the same bytes |\n' "$dry_same"
report_rows
orders_rows
printf '| Desktop start to first painted window (%s) | %s ms | | | under 300 ms |\n' "$platform" "$start_ms"
printf '| Desktop peak memory at that moment | %s KB | | | under 60 MB |\n' "$start_kb"
preview_rows
echo
echo "Disk write with fdatasync on this machine: $disk"
