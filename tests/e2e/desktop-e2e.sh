#!/usr/bin/env bash
# Drives the real desktop program under a real X server (Xvfb) with the keyboard and the mouse, as
# an operator would: Add... two media files through the real file dialog, Generate three days,
# leave "All done !!!" open past the progress window's delay and dismiss it with Enter, refuse an
# empty Zone ID the same way, close with Escape, then check the schedules, the companions
# (against md5sum) and the stored settings. Then start it again: the ad list is back without being
# hashed again, a last date typed is that date, and Escape in the progress window stops a long
# Generate with every day a whole pair.
#
# Usage: desktop-e2e.sh PROGRAM [openbox|none]
# The second argument picks the window manager (default: none). A screenshot of every step is
# taken; on failure they are kept and their folder is named, on success they are removed unless
# QUORLIN_E2E_SHOTS names a folder to copy them to.
set -euo pipefail

program=$(realpath "${1:?usage: $0 PROGRAM [openbox|none]}")
wm=${2:-none}
work=$(mktemp -d)
shots=$work/screenshots
mkdir -p "$shots" "$work/config/Tavicor-ORX" "$work/media" "$work/schedule"
pids=()
step=0

cleanup() {
    local status=$?
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if [[ $status -ne 0 ]]; then
        kept=$(mktemp -d "${TMPDIR:-/tmp}/quorlin-e2e-XXXXXX")
        cp -r "$shots" "$work/program.log" "$kept/" 2>/dev/null || true
        echo "desktop-e2e ($wm): FAILED; screenshots and the program's output kept in $kept" >&2
    elif [[ -n "${QUORLIN_E2E_SHOTS:-}" ]]; then
        mkdir -p "$QUORLIN_E2E_SHOTS" && cp "$shots"/*.png "$QUORLIN_E2E_SHOTS/"
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    shot "failure"
    echo "desktop-e2e ($wm): $*" >&2
    exit 1
}

shot() {
    step=$((step + 1))
    import -window root "$shots/$(printf '%02d' "$step")-$1.png" 2>/dev/null || true
}

# Polls a condition (a shell command) every 0.1 s for up to the given seconds.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local tries=$((seconds * 10))
    until "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [[ $tries -gt 0 ]] || fail "timed out waiting for $what"
        sleep 0.1
    done
}

visible_windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null | sort; }
focused() { xdotool getwindowfocus 2>/dev/null; }
# Without a window manager the focus falls back to the root window when a dialog closes; keys
# then go to the window under the pointer, as they do for a person.
focused_is() { [[ "$(focused)" == "$1" ]]; }
focused_is_not() { local f; f=$(focused) && [[ -n "$f" && "$f" != "$1" ]]; }
quorlin_windows() { visible_windows '^Quorlin$' | wc -l; }
count_is() { [[ "$(quorlin_windows)" -eq "$1" ]]; }

# Clicks a point of the main window given in its template's dialog units (405 x 222).
click_at() {
    local x=$(( $1 * main_w / 405 )) y=$(( $2 * main_h / 222 ))
    xdotool mousemove --window "$main" "$x" "$y" click 1
}

# The program's window takes a message box's answer only while the box is the focused window.
answer_box_with_enter() {
    local what=$1
    wait_for 10 "the box: $what" focused_is_not "$main"
    local box
    box=$(focused)
    sleep 1.5  # longer than the progress window's delay
    shot "$what"
    [[ "$(focused)" == "$box" ]] || fail "$what: the box lost the focus"
    count_is 2 || fail "$what: $(quorlin_windows) windows named Quorlin are shown, not the window and its box"
    xdotool key Return
    wait_for 10 "$what to close" count_is 1
}

# --- The operator's folders and stored settings ----------------------------------------------
printf 'spring-promo.ts\t30\nbakery-jingle.ts\t20\n' >"$work/media/media.duration"
head -c 300000 /dev/urandom >"$work/media/spring-promo.ts"
head -c 200000 /dev/urandom >"$work/media/bakery-jingle.ts"
cat >"$work/config/Tavicor-ORX/quorlin.conf" <<CONF
[Quorlin]
Period=3600
SpotDuration=60
ZoneID=0295
SchedulePath=$work/schedule/x.sch
MediaPath=$work/media/*.ts
CONF

# --- X server, window manager, program ---------------------------------------------------------
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
[[ "$DISPLAY" != ":" ]] || fail "Xvfb did not start"
if [[ "$wm" == openbox ]]; then
    openbox >"$work/wm.log" 2>&1 &
    pids+=($!)
    wait_for 20 "openbox" bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
fi

start_program() {
    (cd "$work/media" && XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb LANG=C LC_ALL=C exec "$program") >>"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    wait_for 20 "the main window" count_is 1
    main=$(visible_windows '^Quorlin$')
    wait_for 10 "the main window to take the focus" focused_is "$main"
    eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/main_/; s/main_WIDTH/main_w/; s/main_HEIGHT/main_h/')"
}
start_program
shot "started"

# --- Add... two media files through the real file dialog ---------------------------------------
click_at 272 110  # Add...
wait_for 10 "the file dialog" xdotool search --onlyvisible --name '^Add media files$'
sleep 0.5  # the dialog lists its folder
xdotool type --delay 30 '"spring-promo.ts" "bakery-jingle.ts"'
shot "file-dialog"
xdotool key Return
wait_for 20 "the file dialog to close" bash -c "! xdotool search --onlyvisible --name '^Add media files\$'"
shot "added"

# --- Generate three days -----------------------------------------------------------------------
# The last date: today plus two days, picked in the calendar that the picker's arrow opens.
program_windows() { xdotool search --onlyvisible --class quorlin 2>/dev/null | wc -l; }
program_windows_are() { [[ "$(program_windows)" -eq "$1" ]]; }
click_at 175 31
wait_for 10 "the calendar" program_windows_are 2
xdotool key Right Right Return
wait_for 10 "the calendar to close" program_windows_are 1
shot "three-days"
click_at 326 75  # Generate
answer_box_with_enter "all-done"
for offset in 0 1 2; do
    day=$(date -d "+$offset days" +%Y%m%d)
    schedule=$work/schedule/$day-0295-VORN-1.sch
    [[ -s "$schedule" ]] || fail "no schedule for $day: $(ls "$work/schedule")"
    [[ "$(cat "${schedule%.sch}.md5")" == "$(md5sum "$schedule" | cut -c1-32)" ]] || fail "the companion of $schedule"
    grep -q 'spring-promo.ts' "$schedule" && grep -q 'bakery-jingle.ts' "$schedule" || fail "$schedule lacks the ads"
done
[[ $(ls "$work/schedule" | wc -l) -eq 6 ]] || fail "unexpected files: $(ls "$work/schedule")"
for name in spring-promo bakery-jingle; do
    [[ "$(cat "$work/media/$name.md5")" == "$(md5sum "$work/media/$name.ts" | cut -c1-32)" ]] || fail "the companion of $name.ts"
done

# --- An empty Zone ID is refused ---------------------------------------------------------------
click_at 62 14  # Zone ID
xdotool key ctrl+a BackSpace
click_at 326 75  # Generate
answer_box_with_enter "empty-zone-id"
[[ $(ls "$work/schedule" | wc -l) -eq 6 ]] || fail "a refused Generate wrote files"
xdotool type --delay 30 "0296"  # the refusal left the focus in the Zone ID field
shot "zone-id-0296"

# --- Escape closes the program and the settings are stored --------------------------------------
xdotool key Escape
wait_for 10 "the program to end" bash -c "! kill -0 $program_pid"
stored=$work/config/Tavicor-ORX/quorlin.conf
grep -qx 'ZoneID=0296' "$stored" || fail "stored ZoneID: $(cat "$stored")"
grep -qx "MediaPath=$work/media/\\*.ts" "$stored" || fail "stored MediaPath: $(cat "$stored")"
grep -qx "SchedulePath=$work/schedule/$(date +%Y%m%d)-0296-VORN-1.sch" "$stored" || fail "stored SchedulePath: $(cat "$stored")"
grep -qx 'Period=3600' "$stored" || fail "stored Period: $(cat "$stored")"
grep -qx "AdList\\\\1\\\\Path=$work/media/spring-promo.ts" "$stored" || fail "stored ad list: $(cat "$stored")"

# --- The ad list is there again at the next start, and nothing is hashed again -----------------
companions_before=$(stat -c '%n %Y %s' "$work/media/"*.md5)
start_program
shot "restarted"
# Generate is enabled only while the list has rows: its "All done !!!" shows the list came back.
click_at 326 75  # Generate
answer_box_with_enter "all-done-after-restart"
today=$(date +%Y%m%d)
grep -q 'spring-promo.ts' "$work/schedule/$today-0296-VORN-1.sch" || fail "the restored list did not reach the schedule"
[[ "$(stat -c '%n %Y %s' "$work/media/"*.md5)" == "$companions_before" ]] || fail "restoring the list hashed the media again"

# --- A date typed into the last date field is that date -----------------------------------------
click_at 140 31  # the last date's text
xdotool key ctrl+a BackSpace
xdotool type --delay 30 "$(date -d '+1 day' '+%-d %b %Y')"
shot "typed-last-date"
click_at 326 75  # Generate
answer_box_with_enter "all-done-typed-date"
tomorrow=$(date -d '+1 day' +%Y%m%d)
[[ -s "$work/schedule/$tomorrow-0296-VORN-1.sch" ]] || fail "no schedule for the typed last date: $(ls "$work/schedule")"
[[ ! -e "$work/schedule/$(date -d '+2 days' +%Y%m%d)-0296-VORN-1.sch" ]] || fail "a day past the typed last date was written"

# --- Escape in the progress window stops a long Generate between days ---------------------------
click_at 140 31
xdotool key ctrl+a BackSpace
# Thirty years: more days than the run can write before the progress window shows and takes the
# key, however fast the machine.
xdotool type --delay 30 "$(date -d '+30 years' '+%-d %b %Y')"
click_at 326 75  # Generate
wait_for 20 "the progress window" count_is 2
wait_for 10 "the progress window to take the focus" focused_is_not "$main"
shot "progress"
xdotool key Escape
answer_box_with_enter "stopped"
written=$(ls "$work/schedule" | grep -c -- '-0296-VORN-1\.sch$')
[[ $written -gt 2 && $written -lt 10000 ]] || fail "Escape did not stop the run: $written days of 0296 written"
for schedule in "$work/schedule/"*-0296-VORN-1.sch; do
    [[ "$(cat "${schedule%.sch}.md5")" == "$(md5sum "$schedule" | cut -c1-32)" ]] || fail "the companion of $schedule"
done
! ls -A "$work/schedule" | grep -q '\.tmp$' || fail "a temporary file was left: $(ls -A "$work/schedule")"
xdotool key Escape
wait_for 10 "the program to end" bash -c "! kill -0 $program_pid"
echo "desktop-e2e ($wm): passed"
