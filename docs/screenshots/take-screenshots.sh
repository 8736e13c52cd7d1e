#!/usr/bin/env bash
# Takes the README's screenshots of the real windows under Xvfb, with openbox for the frames.
# The operator's folders are the usual /srv/ais ones: a scratch folder is mounted over /srv in a
# private mount namespace for the session, so nothing outside it is touched.
# Needs: root (for the namespace), xvfb, openbox, xdotool, x11-utils, imagemagick; and a built
# program (the first argument; build/dev/src/ui/quorlin by default).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../build/dev/src/ui/quorlin}")

if [[ "${QUORLIN_SCREENSHOT_NAMESPACE:-}" != 1 ]]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    QUORLIN_SCREENSHOT_NAMESPACE=1 SCRATCH=$scratch unshare -m bash -c \
        'mount --make-rprivate / && mount --bind "$SCRATCH" /srv && exec "$0" "$1"' "$0" "$program"
    exit
fi

root=/srv/ais
mkdir -p "$SCRATCH/config/Tavicor-ORX" "$root"/{cfg_srv,logs_tech,logs_ad,schedule,files,media}
printf 'spring-promo.ts\t30\nbakery-jingle.ts\t20\ncity-council.ts\t45\n' >"$root/media/media.duration"
for name in spring-promo bakery-jingle city-council; do head -c 100000 /dev/urandom >"$root/media/$name.ts"; done
# Rules that the list's rows show (rules, order), the rules dialog shows for the first ad, and the
# receipt names (a flight long over).
{
    printf 'spring-promo.ts\tfrom=2026-03-01\tto=2026-03-31\tdays=Mon-Fri\thours=06:00-10:00,16:00-19:00\tdaily=6\tgroup=sale\n'
    printf 'bakery-jingle.ts\tdays=Mon-Sat\thours=06:00-10:00\n'
    printf 'city-council.ts\tfrom=2020-01-01\tto=2020-12-31\n'
} >"$root/media/media.rules"
url='ftp://morvant:morvant@192.168.1.10:21/x'
printf '%s\n%s\n%s\n' "$url" "$url" "$url" >"$root/spl_0001_conf.xml"
printf '%s\n%s\n' "$url" "$url" >"$root/cfg_srv/0295_cfg.xml"
printf '%s\n%s\n' "$url" "$url" >"$root/cfg_srv/0296_cfg.xml"
cat >"$SCRATCH/config/Tavicor-ORX/quorlin.conf" <<CONF
[Quorlin]
Period=3600
SpotDuration=60
DayOffset=6
TimeOffsetIndex=17
ZoneID=0295
IP=192.168.1.10
SchedulePath=$root/schedule/x.sch
MediaPath=$root/media/*.ts
CONF

cat >"$SCRATCH/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
wait_for() {  # seconds, then a command that succeeds once the awaited thing is there
    local tries=$(($1 * 10)); shift
    until "$@" >/dev/null 2>&1; do tries=$((tries - 1)); [[ $tries -gt 0 ]] || { echo "timed out: $*" >&2; exit 1; }; sleep 0.1; done
}
window() { xdotool search --onlyvisible --name "$1" | head -1; }
# Clicks a point of a window given in its template's dialog units.
click() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --window "$1" $(($2 * WIDTH / $4)) $(($3 * HEIGHT / $5)) click 1
}
openbox >/dev/null 2>&1 &
wait_for 20 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
(cd /srv/ais/media && exec "$PROGRAM") &
wait_for 20 window '^Quorlin$'
main=$(window '^Quorlin$')
click "$main" 272 110 405 222                      # Add...
wait_for 10 window '^Add media files$'
sleep 0.5                                          # the dialog lists its folder
xdotool type --delay 20 '"spring-promo.ts" "bakery-jingle.ts" "city-council.ts"'
xdotool key Return
wait_for 10 bash -c "! xdotool search --onlyvisible --name '^Add media files$'"
click "$main" 100 136 405 222                      # the second row
xdotool mousemove 5 5
sleep 0.5                                          # the last repaint
import -frame -window "$main" "$OUT/main-window.png"
click "$main" 326 75 405 222                       # Generate
wait_for 20 bash -c "[[ \$(xdotool search --onlyvisible --name '^Quorlin\$' | wc -l) -eq 2 ]]"
box=$(xdotool search --onlyvisible --name '^Quorlin$' | grep -v "^$main\$" | head -1)
xdotool key Tab space                              # Show Details...
sleep 0.5
import -frame -window "$box" "$OUT/receipt.png"
xdotool key Escape
wait_for 10 bash -c "[[ \$(xdotool search --onlyvisible --name '^Quorlin\$' | wc -l) -eq 1 ]]"
click "$main" 282 14 405 222                       # Init...
wait_for 10 window '^Dialog$'
check=$(window '^Dialog$')
click "$check" 154 104 309 129                     # Check
wait_for 10 window '^Check FTP folder strusture$'
xdotool key Return                                 # the report
wait_for 10 bash -c "! xdotool search --onlyvisible --name '^Check FTP folder strusture$'"
xdotool mousemove 5 5
sleep 0.5
import -frame -window "$check" "$OUT/check-dialog.png"
xdotool key Escape
wait_for 10 bash -c "! xdotool search --onlyvisible --name '^Dialog$'"
# The campaign rules of the first ad, from a double-click on its row, as its line holds them.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --window "$main" 40 $((HEIGHT * 128 / 222)) click --repeat 2 --delay 80 1
wait_for 10 window '^Campaign rules$'
rules=$(window '^Campaign rules$')
xdotool mousemove 5 5
sleep 0.5
import -frame -window "$rules" "$OUT/campaign-rules.png"
xdotool key Escape
wait_for 10 bash -c "! xdotool search --onlyvisible --name '^Campaign rules$'"
xdotool key Escape
SESSION
chmod +x "$SCRATCH/session.sh"
XDG_CONFIG_HOME=$SCRATCH/config TZ=Europe/Moscow LANG=C LC_ALL=C PROGRAM=$program OUT=$here \
    xvfb-run -a -s "-screen 0 1280x800x24" "$SCRATCH/session.sh"

# The preview: a month of twenty ads, five of them with orders (one that its hours cannot hold),
# the others capped at 14 plays a day so that the nights are left to sell, kept as the desktop
# program keeps its list; at a 15-minute period and at 10 s.
mkdir -p "$SCRATCH/preview/Tavicor-ORX" "$root/spring"
ads=(spring-promo bakery-jingle city-council auto-house garden-centre fitness-club hotel-harbour
     jeweller cinema-palace lottery furniture-store optician pizzeria travel-agency zoo-shop
     bookshop dentist brewery bike-shop pet-food)
: >"$root/spring/media.duration"
kept=""
for i in "${!ads[@]}"; do
    printf '%s.ts\t%s\n' "${ads[$i]}" $(( i % 4 == 0 ? 10 : 10 + 5 * (i % 4) )) >>"$root/spring/media.duration"
    head -c 10000 /dev/urandom >"$root/spring/${ads[$i]}.ts"
    kept+="AdList\\$((i + 1))\\Path=$root/spring/${ads[$i]}.ts"$'\n'
done
printf '%s\n' 'bakery-jingle.ts	daily=12	hours=06:00-10:00' 'brewery.ts	total=200	from=2026-03-01	to=2026-03-20' \
    'cinema-palace.ts	daily=8	hours=18:00-23:00	days=Fri-Sun' 'hotel-harbour.ts	days=Sat-Sun	max=14' \
    'lottery.ts	daily=30	apart=0:20' 'jeweller.ts	daily=10	hours=12:00-12:59' \
    'zoo-shop.ts	to=2026-03-14	max=14' >"$root/spring/media.rules"
for ad in spring-promo city-council auto-house garden-centre fitness-club furniture-store optician pizzeria \
          travel-agency bookshop dentist bike-shop pet-food; do
    printf '%s.ts\tmax=14\n' "$ad" >>"$root/spring/media.rules"
done
cat >"$SCRATCH/preview/Tavicor-ORX/quorlin.conf" <<CONF
[Quorlin]
Period=900
SpotDuration=60
DayOffset=6
TimeOffsetIndex=17
ZoneID=0295
IP=192.168.1.10
SchedulePath=$root/schedule/x.sch
MediaPath=$root/spring/*.ts
AdList\\size=${#ads[@]}
$kept
CONF
cat >"$SCRATCH/preview.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
wait_for() {
    local tries=$(($1 * 10)); shift
    until "$@" >/dev/null 2>&1; do tries=$((tries - 1)); [[ $tries -gt 0 ]] || { echo "timed out: $*" >&2; exit 1; }; sleep 0.1; done
}
window() { xdotool search --onlyvisible --name "$1" | head -1; }
click() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --window "$1" $(($2 * WIDTH / $4)) $(($3 * HEIGHT / $5)) click 1
}
type_into() { click "$main" "$1" "$2" 405 222; xdotool key ctrl+a; xdotool type --delay 20 "$3"; xdotool key Tab; }
openbox >/dev/null 2>&1 &
wait_for 20 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
(cd /srv/ais/spring && exec "$PROGRAM") &
wait_for 20 window '^Quorlin$'
main=$(window '^Quorlin$')
type_into 60 27 2026-03-01                          # Date
type_into 130 27 2026-03-31                         # Last date
preview() {
    click "$main" 225 66 405 222                    # Preview...
    wait_for 20 bash -c "xdotool search --onlyvisible --name '^Quorlin$' | wc -l | grep -q 2"
    xdotool key Return                              # the notices
    wait_for 20 window '^Preview$'
    sleep 1
}
preview
shown=$(window '^Preview$')
xdotool mousemove 5 5
import -frame -window "$shown" "$OUT/preview.png"
xdotool key alt+l                                   # Plays by day
xdotool mousemove --window "$shown" 300 600 click 5 click 5 click 5
xdotool mousemove 5 5
sleep 0.5
import -frame -window "$shown" "$OUT/preview-plays.png"
xdotool key alt+i                                   # Inventory, its night hours in sight
xdotool mousemove --window "$shown" 500 600 click --repeat 12 7
xdotool mousemove 5 5
sleep 0.5
import -frame -window "$shown" "$OUT/preview-inventory.png"
xdotool key Escape
wait_for 10 bash -c "! xdotool search --onlyvisible --name '^Preview$'"
type_into 60 100 10                                 # Period
type_into 160 100 10                                # Spot
preview
shown=$(window '^Preview$')
xdotool key alt+Right alt+Right alt+Right alt+Right alt+Right   # a Friday
xdotool mousemove 5 5
sleep 0.5
import -frame -window "$shown" "$OUT/preview-10s.png"
xdotool key Escape
wait_for 10 bash -c "! xdotool search --onlyvisible --name '^Preview$'"
xdotool key Escape
SESSION
chmod +x "$SCRATCH/preview.sh"
XDG_CONFIG_HOME=$SCRATCH/preview TZ=Europe/Moscow LANG=C LC_ALL=C PROGRAM=$program OUT=$here \
    xvfb-run -a -s "-screen 0 1280x800x24" "$SCRATCH/preview.sh"
