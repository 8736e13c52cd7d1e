#!/usr/bin/env bash
# Runs "generate" of a Linux quorlin-cli and of quorlin-cli.exe under Wine on the same inputs in
# the same time zone, and compares every file written (schedules and MD5 companions) byte for byte.
# The Linux program takes the zone from TZ; the Windows one from the system's zone, which under
# Wine follows the TZ that the Wine process starts with.
#
#   scripts/windows/compare-generate.sh LINUX_CLI WINDOWS_CLI_EXE
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$(dirname "$0")/wine-env.sh"
linux_cli=$(realpath "$1")
windows_cli=$(realpath "$2")
quorlin_find_win64_prefix
quorlin_prepare_wine

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# zone | first | last | period | spot | day offset | suffix | media names, comma-separated | folder
# of the media. The media of "rules" have campaign rules beside them (media.rules), read as a run
# reads them, with a non-ASCII name among the ads and across the change to summer time.
cases=(
    "Europe/Moscow|2017-12-05|2017-12-05|3600|60|6|+03:00|a.ts,b.ts,c.ts|media"
    "Asia/Kathmandu|2018-06-30|2018-07-02|900|45|0|+05:45|a.ts,c.ts|media"
    "America/New_York|2018-03-10|2018-03-12|600|60|2|-05:00|b.ts,a.ts|media"
    "America/New_York|2018-11-03|2018-11-05|600|60|1|-05:00|c.ts|media"
    "Europe/Berlin|2018-03-24|2018-03-26|300|30|2|+01:00|a.ts,b.ts|media"
    "Europe/Berlin|2018-10-27|2018-10-29|300|30|2|+01:00|a.ts,b.ts|media"
    "Europe/Berlin|2018-03-25|2018-03-25|3600|60|0|+01:00|café é.ts,a.ts|media"
    "Europe/Berlin|2018-03-23|2018-03-26|1800|60|6|+01:00|a.ts,café é.ts,b.ts,c.ts|rules"
    # The clock's own offset, both changes in both hemispheres: each date-time's suffix the offset
    # in force then, from each system's own zone rules.
    "Europe/Berlin|2027-03-26|2027-03-29|1800|60|6|local|a.ts,b.ts|media"
    "Europe/Berlin|2027-10-29|2027-11-01|1800|60|0|local|a.ts,b.ts|media"
    "Australia/Sydney|2027-04-02|2027-04-05|1800|60|2|local|a.ts,c.ts|media"
    "Australia/Sydney|2027-10-01|2027-10-04|1800|60|6|local|a.ts,c.ts|media"
)

for folder in media rules; do
    mkdir -p "$work/$folder"
    printf 'a.ts\t30\nb.ts\t20\nc.ts\t45\ncafé é.ts\t15\n' >"$work/$folder/media.duration"
    for name in a.ts b.ts c.ts "café é.ts"; do
        printf '%s payload\n' "$name" >"$work/$folder/$name"
    done
done
printf '# the rules of the contracts\r\na.ts\thours=21:00-06:00,12:00-13:30\tgroup=x\tmax=9\r\ncafé é.ts\tdays=Fri-Sat\tgroup=X\r\nb.ts\tfrom=2018-03-24\tto=2018-03-25\r\n' \
    >"$work/rules/media.rules"

failures=0
n=0
for entry in "${cases[@]}"; do
    IFS='|' read -r zone first last period spot offset suffix names folder <<<"$entry"
    n=$((n + 1))
    for side in linux windows; do
        rm -rf "$work/home" && mkdir -p "$work/$side-$n" "$work/home"
        media=()
        IFS=, read -r -a listed <<<"$names"
        for name in "${listed[@]}"; do media+=("$work/$folder/$name"); done
        args=(generate --zone-id 0295 --period "$period" --spot "$spot" --day-offset "$offset"
              --time-zone "$suffix" --first "$first" --last "$last")
        if [[ $side == linux ]]; then
            TZ=$zone HOME="$work/home" XDG_CONFIG_HOME="$work/home" \
                "$linux_cli" "${args[@]}" --schedule "$work/$side-$n/x.sch" "${media[@]}" >"$work/$side-$n.out" 2>&1 || true
        else
            wargs=()
            for m in "${media[@]}"; do wargs+=("$(quorlin_winepath "$m")"); done

            TZ=$zone wine "$windows_cli" "${args[@]}" --schedule "$(quorlin_winepath "$work/$side-$n/x.sch")" \
                "${wargs[@]}" >"$work/$side-$n.out" 2>&1 || true
            wineserver -k 2>/dev/null || true  # the next case starts in its own zone
        fi
    done
    # Same bytes could also mean both sides ignored the rules: b.ts's flight leaves out the 23rd.
    if [[ $folder == rules ]] && { grep -q 'spotId="b.ts"' "$work/linux-$n"/20180323-*.sch ||
                                   ! grep -q 'spotId="b.ts"' "$work/linux-$n"/20180324-*.sch; }; then
        failures=$((failures + 1))
        echo "RULES NOT OBEYED: $zone $first..$last"
    fi
    if diff -r "$work/linux-$n" "$work/windows-$n" >/dev/null && [[ -n $(ls "$work/linux-$n") ]]; then
        echo "same: $zone $first..$last offset $offset, $folder ($(ls "$work/linux-$n" | wc -l) files)"
    else
        failures=$((failures + 1))
        echo "DIFFERENT: $zone $first..$last offset $offset"
        diff -r "$work/linux-$n" "$work/windows-$n" | head -n 20 || true
        head -n 5 "$work/linux-$n.out" "$work/windows-$n.out"
    fi
done
[[ $failures -eq 0 ]]
