#!/usr/bin/env bash
# Runs the Windows installer as an operator and an administrator would, under Wine on a virtual
# display, and checks what it leaves:
#   1. an older build (made here from the same programs, with a file the new one no longer ships)
#      installs for the current user, and the operator's settings are in the registry;
#   2. with Quorlin open, the upgrade is refused and changes nothing: silently with exit status 3,
#      interactively with a box offering Retry and Cancel (Cancel taken); with it closed, the
#      upgrade goes through in place: the new version is registered, the old file is gone, the
#      installed quorlin-cli.exe runs from any folder through the PATH and says the new version,
#      the installed Quorlin.exe starts with the DLLs shipped beside it, the settings are
#      unchanged, and the Start menu's guide entry leads to the guide;
#   3. installing for everyone moves the installation (one entry, one Start menu folder, the PATH
#      entry with it), through a run that is not an administrator's and so starts itself again
#      elevated, and a run for the current user alone is then refused with exit status 4;
#   4. the uninstaller refuses while Quorlin runs; closed, "Uninstall.exe /S" returns once the
#      programs, the Start menu entry, the PATH entry and the registration are gone, and leaves
#      the settings and a schedule that the operator keeps in the program's folder.
# Screenshots of the interactive run go to build/win64/screenshots/installer-*.png.
#
#   scripts/windows/check-installer.sh   (after scripts/windows/package.sh)
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$(dirname "$0")/wine-env.sh"
cd "$QUORLIN_ROOT"
# A Wine prefix of its own: what is installed there is all the installer's doing, and waiting for
# or ending its processes touches no test run in the tests' prefix.
export WINEPREFIX=${QUORLIN_INSTALLER_WINEPREFIX:-$QUORLIN_ROOT/build/wine64-installer}
quorlin_find_win64_prefix
quorlin_prepare_wine
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "needs $tool (xvfb, xdotool, imagemagick)" >&2; exit 2; }
done

version=$(sed -n 's/^project(Quorlin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
dist=build/win64/dist
stage=$dist/Quorlin-$version-win64
setup=$dist/Quorlin-$version-win64-setup.exe
[[ -f $setup && -d $stage ]] || { echo "no $setup: run scripts/windows/package.sh first" >&2; exit 2; }
shots=$(realpath -m build/win64/screenshots)
mkdir -p "$shots"

settings='HKCU\Software\Tavicor-ORX\Quorlin\Quorlin'
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorlin'
machine_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorlin'
user_path='HKCU\Environment'
machine_path='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
in_use=3  # the exit statuses the README names
other_mode=4
work=$(mktemp -d)
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# Wine chooses its display for the whole prefix when its first process starts: the display comes
# first, and every run below, silent or not, shares it.
quorlin_start_xvfb 1024x768x24
xvfb=$QUORLIN_XVFB_PID
cleanup() {
    wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
wineserver -k 2>/dev/null || true
sleep 1

registry_value() {  # key value: the data of a registry value, or nothing
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
run() {  # expected-status program arguments...: runs it, and says when it ends otherwise
    local expected=$1 status=0
    shift
    wine "$@" >/dev/null 2>&1 || status=$?
    [[ $status -eq $expected ]] || fail "$(basename "$1") ${*:2} ended with status $status, not $expected"
}
unix_path() { winepath -u "$1" 2>/dev/null; }
start_menu() {  # the Start menu folder of a mode
    local base
    if [[ $1 == AllUsers ]]; then
        base=$(wine cmd /c echo %ProgramData% 2>/dev/null | tr -d '\r')
    else
        base=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
    fi
    echo "$(unix_path "$base")/Microsoft/Windows/Start Menu/Programs/Quorlin"
}
# The desktop program of an installation, started as the operator would; it holds its marker
# once it runs. Only the DLLs beside it: no WINEPATH.
open_quorlin() {
    WINEPATH='' QT_PLUGIN_PATH='' QT_QPA_PLATFORM=offscreen wine "$1/Quorlin.exe" >"$work/quorlin.log" 2>&1 &
    desktop=$!
    sleep 6
    kill -0 "$desktop" 2>/dev/null || fail "Quorlin.exe in $1 did not start: $(tr -d '\r' <"$work/quorlin.log")"
}
close_quorlin() {
    wineserver -k 2>/dev/null || true
    wait "$desktop" 2>/dev/null || true
    sleep 1
}
fingerprint() {  # folder: the names and sums of what is in it
    (cd "$1" && find . -type f -exec md5sum {} + | sort -k2)
}
# The window of a box of the installer: the newest window of that name that is not the installer's.
wait_for_window() {  # name count: waits until that many windows of the name are shown
    for _ in $(seq 100); do
        [[ $(xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l) -ge $2 ]] && return 0
        sleep 0.2
    done
    return 1
}
click_in() {  # window x-fraction y-fraction (in thousandths)
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --window "$1" $((WIDTH * $2 / 1000)) $((HEIGHT * $3 / 1000)) click 1
}

# A clean start: whatever an earlier run left is uninstalled.
for key in "$user_key" "$machine_key"; do
    if location=$(registry_value "$key" InstallLocation) && [[ -n $location ]]; then
        wine "$(unix_path "$location")/Uninstall.exe" /S >/dev/null 2>&1 || true
        wineserver -w
        rm -rf "$(unix_path "$location")"
    fi
    wine reg delete "$key" /f >/dev/null 2>&1 || true
done
wine reg delete "$settings" /f >/dev/null 2>&1 || true

# 1. The older build.
old_version=0.9
cp -r "$stage" "$work/old-stage"
echo "a file that only the older build ships" >"$work/old-stage/obsolete.txt"
./scripts/windows/make-installer.sh "$work/old-stage" "$old_version" "$work/old-setup.exe" zlib
run 0 "$work/old-setup.exe" /S /CurrentUser /NoPath
location=$(registry_value "$user_key" InstallLocation)
[[ -n $location ]] || { echo "FAILED: the older build did not register itself"; exit 1; }
folder=$(unix_path "$location")
[[ $(registry_value "$user_key" DisplayVersion) == "$old_version" ]] || fail "the older build is not registered as $old_version"
[[ -f $folder/obsolete.txt ]] || fail "the older build did not install its files into $folder"
wine reg add "$settings" /v ZoneID /t REG_SZ /d 0A1B /f >/dev/null
wine reg add "$settings" /v Period /t REG_DWORD /d 1800 /f >/dev/null
mkdir -p "$folder/schedules"
echo "<schedule/>" >"$folder/schedules/20171205-0295-VORN-1.sch"
[[ $(registry_value "$user_path" Path) != *"$location"* ]] || fail "/NoPath added $location to the PATH"

# 2. The upgrade with Quorlin open: refused, silently and interactively, nothing changed.
before=$(fingerprint "$folder")
open_quorlin "$folder"
run $in_use "$setup" /S /CurrentUser
[[ $(fingerprint "$folder") == "$before" ]] || fail "the refused silent upgrade changed $folder"
[[ $(registry_value "$user_key" DisplayVersion) == "$old_version" ]] || fail "the refused silent upgrade changed the registration"

wine "$setup" /CurrentUser >/dev/null 2>&1 &
interactive=$!
wait_for_window "^Quorlin $version Setup" 1 || fail "the installer's window did not open"
main=$(xdotool search --onlyvisible --name "^Quorlin $version Setup" | head -1)
import -window root "$shots/installer-1-folder.png"
xdotool windowfocus "$main" && xdotool key Return  # Next: the components
sleep 1.5
import -window root "$shots/installer-2-components.png"
xdotool key Return  # Install
if wait_for_window "^Quorlin $version Setup" 2; then
    sleep 1
    import -window root "$shots/installer-3-in-use.png"
    box=$(xdotool search --onlyvisible --name "^Quorlin $version Setup" | grep -vx "$main" | tail -1)
    click_in "$box" 640 830  # Cancel
else
    fail "the interactive upgrade showed no box while Quorlin runs"
    kill "$interactive" 2>/dev/null || true
fi
status=0
wait "$interactive" || status=$?
[[ $status -eq $in_use ]] || fail "the cancelled interactive upgrade ended with status $status, not $in_use"
[[ $(fingerprint "$folder") == "$before" ]] || fail "the cancelled interactive upgrade changed $folder"
[[ -f $(start_menu CurrentUser)/Quorlin.lnk ]] || fail "the cancelled upgrade took the Start menu entry"
run $in_use "$folder/Uninstall.exe" /S
[[ $(fingerprint "$folder") == "$before" ]] || fail "the refused uninstall changed $folder"
close_quorlin

# Closed, the upgrade goes through.
run 0 "$setup" /S /CurrentUser
[[ $(registry_value "$user_key" DisplayVersion) == "$version" ]] || fail "the upgrade is not registered as $version"
[[ $(registry_value "$user_key" InstallLocation) == "$location" ]] || fail "the upgrade went elsewhere than $location"
[[ ! -e $folder/obsolete.txt ]] || fail "a file of the older build stayed behind"
[[ $(registry_value "$user_path" Path) == *"$location"* ]] || fail "the PATH lacks $location: $(registry_value "$user_path" Path)"
# From another folder, by name alone, as a user types it in a command prompt.
# (An empty WINEPATH would hide the PATH from Wine: it is left out.)
cli_version=$(cd "$work" && unset WINEPATH QT_PLUGIN_PATH &&
    wine cmd /c 'cd /d C:\ && quorlin-cli --version' 2>/dev/null | tr -d '\r')
[[ $cli_version == "quorlin-cli $version" ]] || fail "quorlin-cli from the PATH says '$cli_version'"
# The desktop program loads every DLL it was shipped with (stripped, as they are): one that cannot
# load ends it at once with a message, so a window still running after a few seconds has them all.
open_quorlin "$folder"
close_quorlin
[[ $(registry_value "$settings" ZoneID) == 0A1B && $(registry_value "$settings" Period) == 0x708 ]] ||
    fail "the upgrade changed the settings"
menu=$(start_menu CurrentUser)
[[ -f $menu/Quorlin.lnk ]] || fail "no Start menu entry in $menu"
# The guide's entry leads to the installed guide, which opens without a network: its screenshots
# are inside it, nothing is fetched, and every link within it finds its heading.
guide_link=$menu/Quorlin\ user\ guide.lnk
if [[ -f $guide_link ]]; then
    target=$(strings -a "$guide_link" | grep -i '^[A-Z]:\\.*\\user-guide\.html$' | head -1)
    target_file=$(unix_path "$target")
    if [[ -z $target || ! -f $target_file || $(realpath "$target_file") != $(realpath "$folder/user-guide.html") ]]; then
        fail "the guide's Start menu entry leads to '$target', not the installed guide"
    else
        python3 scripts/check-user-guide.py "$target_file" || fail "the installed guide is not whole"
    fi
else
    fail "no Start menu entry for the guide in $menu"
fi

# 3. For everyone, by a run that is not an administrator's: it starts itself elevated, and the
# installation moves.
export QUORLIN_SETUP_NOT_ADMIN=1
run 0 "$setup" /S /AllUsers
unset QUORLIN_SETUP_NOT_ADMIN
wineserver -w
machine_location=$(registry_value "$machine_key" InstallLocation)
machine_folder=$(unix_path "$machine_location")
[[ -n $machine_location && -f $machine_folder/Quorlin.exe ]] || fail "the installation for everyone is not in '$machine_location'"
[[ -z $(registry_value "$user_key" InstallLocation) ]] || fail "the current user's installation is still registered beside the one for everyone"
[[ ! -e $folder/Quorlin.exe && ! -e $folder/Uninstall.exe ]] || fail "the current user's programs stayed in $folder"
[[ ! -e $(start_menu CurrentUser) ]] || fail "the current user's Start menu folder stayed"
[[ -f $(start_menu AllUsers)/Quorlin.lnk ]] || fail "no Start menu entry for everyone"
[[ $(registry_value "$user_path" Path) != *"$location"* ]] || fail "the current user's PATH entry stayed"
[[ $(registry_value "$machine_path" Path) == *"$machine_location"* ]] || fail "the machine's PATH lacks $machine_location"
[[ $(registry_value "$settings" ZoneID) == 0A1B ]] || fail "moving the installation changed the settings"
run $other_mode "$setup" /S /CurrentUser
[[ -z $(registry_value "$user_key" InstallLocation) && ! -e $folder/Quorlin.exe ]] ||
    fail "a second installation, for the current user, was made beside the one for everyone"

# 4. The uninstaller: refused while Quorlin runs, then done before it returns.
mkdir -p "$machine_folder/schedules"
echo "<schedule/>" >"$machine_folder/schedules/20171205-0295-VORN-1.sch"
open_quorlin "$machine_folder"
run $in_use "$machine_folder/Uninstall.exe" /S
[[ -f $machine_folder/Quorlin.exe ]] || fail "the refused uninstall removed Quorlin.exe"
close_quorlin
status=0
wine "$machine_folder/Uninstall.exe" /S >/dev/null 2>&1 || status=$?
# Looked at the moment it returns: nothing of the programs may be left to vanish later. (Windows
# lets Uninstall.exe move itself away as it ends; Wine does not, and a copy of it removes it once it
# has ended: it alone is looked for again a moment later.)
left=$(cd "$machine_folder" && find . -type f ! -path ./schedules/\* ! -name Uninstall.exe | sort)
[[ $status -eq 0 ]] || fail "Uninstall.exe /S ended with status $status"
[[ -z $left ]] || fail "Uninstall.exe /S returned before these were removed: $left"
[[ -z $(registry_value "$machine_key" DisplayVersion) ]] || fail "the uninstaller left its registration"
[[ ! -e $(start_menu AllUsers) ]] || fail "the uninstaller left the Start menu entry"
[[ $(registry_value "$machine_path" Path) != *"$machine_location"* ]] || fail "the uninstaller left the PATH entry"
for _ in $(seq 20); do
    [[ -e $machine_folder/Uninstall.exe ]] || break
    sleep 0.2
done
[[ ! -e $machine_folder/Uninstall.exe ]] || fail "Uninstall.exe stayed in $machine_folder"
[[ -f $machine_folder/schedules/20171205-0295-VORN-1.sch ]] || fail "the uninstaller removed the operator's schedule"
[[ $(registry_value "$settings" ZoneID) == 0A1B ]] || fail "the uninstaller removed the settings"
rm -rf "$machine_folder" "$folder"
wine reg delete "$settings" /f >/dev/null 2>&1 || true

if [[ $failures -gt 0 ]]; then
    echo "The installer check FAILED ($failures findings)"
    exit 1
fi
echo "The installer installs $old_version, refuses to upgrade it while Quorlin runs (exit $in_use), upgrades" \
     "it to $version keeping the settings, moves it for everyone, refuses a second installation (exit" \
     "$other_mode), and uninstalls before Uninstall.exe /S returns"
