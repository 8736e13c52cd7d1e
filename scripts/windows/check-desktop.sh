#!/usr/bin/env bash
# Runs the cross-built desktop program under Wine on a virtual X display and walks through what
# only the real Windows code does: the main window opens, "About Quorlin..." in its system menu
# (Alt+Space) opens the About box, and closing the window stores the settings in the registry
# under HKEY_CURRENT_USER\Software\Tavicor-ORX\Quorlin\Quorlin. Screenshots go to $1 (default
# build/win64/screenshots) for a person to look at.
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$(dirname "$0")/wine-env.sh"
cd "$QUORLIN_ROOT"
shots=$(realpath -m "${1:-build/win64/screenshots}")
mkdir -p "$shots"
quorlin_find_win64_prefix
quorlin_prepare_wine
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "needs $tool (xvfb, xdotool, imagemagick)" >&2; exit 2; }
done

quorlin_start_xvfb 1280x800x24
xvfb=$QUORLIN_XVFB_PID
cleanup() {
    wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
sleep 2

key='HKCU\Software\Tavicor-ORX\Quorlin\Quorlin'
wine reg delete "$key" /f >/dev/null 2>&1 || true
unset QT_QPA_PLATFORM
wine build/win64/src/ui/Quorlin.exe >"$shots/quorlin.log" 2>&1 &

wait_for() {  # a window whose name matches $1
    local id=
    for _ in $(seq 60); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n1) && [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 1
    done
    return 1
}

main=$(wait_for '^Quorlin$') || { echo "the main window did not open" >&2; cat "$shots/quorlin.log" >&2; exit 1; }
sleep 2
import -window root "$shots/1-main-window.png"
echo "main window: $(xdotool getwindowgeometry "$main" | tr '\n' ' ')"

xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
xdotool key --window "$main" alt+space
sleep 2
import -window root "$shots/2-system-menu.png"
xdotool key Up Return  # the last item of the system menu
about=$(wait_for 'About') || { echo "the About box did not open" >&2; exit 1; }
sleep 1
import -window root "$shots/3-about-box.png"
echo "About box: $(xdotool getwindowname "$about")"
xdotool key --window "$about" Return
xdotool keyup Return
sleep 1

xdotool windowactivate "$main" 2>/dev/null || true
# Escape closes the main window, which stores the settings. Sent to a window, the key's release can
# go astray in Wine, which then takes Escape for held down and ends the next start in this prefix
# at once: the key is released explicitly, to whatever has the focus.
xdotool key --window "$main" Escape
xdotool keyup Escape
for _ in $(seq 30); do
    wine reg query "$key" >/dev/null 2>&1 && break
    sleep 1
done
wine reg query "$key"
echo "Screenshots in $shots"
