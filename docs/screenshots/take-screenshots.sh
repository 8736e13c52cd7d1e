#!/usr/bin/env bash
# Takes the README's screenshots of the real windows under Xvfb, with openbox for the frames.
# Needs: xvfb, openbox, xdotool, imagemagick; and a built tree (build/src/ui/quorlin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../../build/src/ui/quorlin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work"/config/Tavicor-ORX "$work"/ftp/{cfg_srv,logs_tech,logs_ad,schedule,files}
printf 'spring-promo.ts\t30\nbakery-jingle.ts\t20\ncity-council.ts\t45\n' >"$work/ftp/files/media.duration"
for name in spring-promo bakery-jingle city-council; do head -c 100000 /dev/urandom >"$work/ftp/files/$name.ts"; done
url='ftp://morvant:morvant@192.168.1.10:21/x'
printf '%s\n%s\n%s\n' "$url" "$url" "$url" >"$work/ftp/spl_0001_conf.xml"
printf '%s\n%s\n' "$url" "$url" >"$work/ftp/cfg_srv/0295_cfg.xml"
printf '%s\n%s\n' "$url" "$url" >"$work/ftp/cfg_srv/0296_cfg.xml"
cat >"$work/config/Tavicor-ORX/quorlin.conf" <<CONF
[Quorlin]
Period=3600
SpotDuration=60
DayOffset=6
TimeOffsetIndex=17
ZoneID=0295
IP=192.168.1.10
SchedulePath=$work/ftp/schedule/x.sch
MediaPath=$work/ftp/files/*.ts
CONF

cat >"$work/session.sh" <<SESSION
#!/usr/bin/env bash
export XDG_CONFIG_HOME=$work/config TZ=Europe/Moscow
openbox 2>/dev/null & sleep 1
"$program" & pid=\$!
sleep 2
wid=\$(xdotool search --onlyvisible --name "^Quorlin\$" | head -1)
eval \$(xdotool getwindowgeometry --shell \$wid); Y=\$((Y - 20))   # openbox reports the client 20 px low
click() { xdotool mousemove \$((X + \$1)) \$((Y + \$2)) click 1; sleep 1.5; }
click 477 192                       # Add...
xdotool type --delay 20 '"spring-promo.ts" "bakery-jingle.ts" "city-council.ts"'; xdotool key Return; sleep 2
click 100 236                       # the second row
xdotool mousemove 10 10; sleep 0.5
import -frame -window \$wid "$here/main-window.png"
click 492 24                        # Init...
cwid=\$(xdotool search --onlyvisible --name "^Dialog\$" | head -1)
eval \$(xdotool getwindowgeometry --shell \$cwid); Y=\$((Y - 20))
click 270 183                       # Check
xdotool key Return; sleep 1         # the report
xdotool mousemove 10 10; sleep 0.5
import -frame -window \$cwid "$here/check-dialog.png"
xdotool key Escape; sleep 1; xdotool key Escape; sleep 1
kill \$pid 2>/dev/null || true
SESSION
chmod +x "$work/session.sh"
xvfb-run -s "-screen 0 1280x800x24" "$work/session.sh"
