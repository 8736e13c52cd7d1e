#!/usr/bin/env bash
# Runs the Windows installer as an operator would, silently under Wine, and checks what it leaves:
#   1. an older build (made here from the same programs, with a file the new one no longer ships)
#      installs for the current user, and the operator's settings are in the registry;
#   2. the new installer upgrades it in place: the new version is registered, the old file is gone,
#      the installed quorlin-cli.exe runs and says the new version, the installed Quorlin.exe
#      starts with the DLLs shipped beside it, the settings are unchanged;
#   3. the uninstaller removes the programs, the Start menu entry and its registration, and leaves
#      the settings and a schedule that the operator keeps in the program's folder.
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

version=$(sed -n 's/^project(Quorlin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
dist=build/win64/dist
stage=$dist/Quorlin-$version-win64
setup=$dist/Quorlin-$version-win64-setup.exe
[[ -f $setup && -d $stage ]] || { echo "no $setup: run scripts/windows/package.sh first" >&2; exit 2; }

settings='HKCU\Software\Tavicor-ORX\Quorlin\Quorlin'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorlin'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

registry_value() {  # key value: the data of a registry value, or nothing
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
run_silently() {  # program arguments...: runs it and waits for every process it started
    local status=0
    wine "$@" >/dev/null 2>&1 || status=$?
    wineserver -w
    [[ $status -eq 0 ]] || fail "$(basename "$1") ${*:2} ended with status $status"
}

# A clean start: whatever an earlier run left is uninstalled.
if location=$(registry_value "$uninstall_key" InstallLocation) && [[ -n $location ]]; then
    run_silently "$(winepath -u "$location" 2>/dev/null)/Uninstall.exe" /S /CurrentUser
fi
wine reg delete "$settings" /f >/dev/null 2>&1 || true

# 1. The older build.
old_version=0.9
cp -r "$stage" "$work/old-stage"
echo "a file that only the older build ships" >"$work/old-stage/obsolete.txt"
./scripts/windows/make-installer.sh "$work/old-stage" "$old_version" "$work/old-setup.exe" zlib
run_silently "$work/old-setup.exe" /S /CurrentUser
location=$(registry_value "$uninstall_key" InstallLocation)
[[ -n $location ]] || { echo "FAILED: the older build did not register itself"; exit 1; }
folder=$(winepath -u "$location" 2>/dev/null)
[[ $(registry_value "$uninstall_key" DisplayVersion) == "$old_version" ]] || fail "the older build is not registered as $old_version"
[[ -f $folder/obsolete.txt ]] || fail "the older build did not install its files into $folder"
wine reg add "$settings" /v ZoneID /t REG_SZ /d 0A1B /f >/dev/null
wine reg add "$settings" /v Period /t REG_DWORD /d 1800 /f >/dev/null
mkdir -p "$folder/schedules"
echo "<schedule/>" >"$folder/schedules/20171205-0295-VORN-1.sch"

# 2. The upgrade.
run_silently "$setup" /S /CurrentUser
[[ $(registry_value "$uninstall_key" DisplayVersion) == "$version" ]] || fail "the upgrade is not registered as $version"
[[ $(registry_value "$uninstall_key" InstallLocation) == "$location" ]] || fail "the upgrade went elsewhere than $location"
[[ ! -e $folder/obsolete.txt ]] || fail "a file of the older build stayed behind"
cli_version=$(WINEPATH='' QT_PLUGIN_PATH='' wine "$folder/quorlin-cli.exe" --version 2>/dev/null | tr -d '\r')
[[ $cli_version == "quorlin-cli $version" ]] || fail "the installed quorlin-cli.exe says '$cli_version'"
# The desktop program loads every DLL it was shipped with (stripped, as they are): one that cannot
# load ends it at once with a message, so a window still running after a few seconds has them all.
WINEPATH='' QT_PLUGIN_PATH='' QT_QPA_PLATFORM=offscreen wine "$folder/Quorlin.exe" >"$work/quorlin.log" 2>&1 &
desktop=$!
sleep 8
kill -0 "$desktop" 2>/dev/null || fail "the installed Quorlin.exe did not start: $(tr -d '\r' <"$work/quorlin.log")"
wineserver -k 2>/dev/null || true
wait "$desktop" 2>/dev/null || true
[[ $(registry_value "$settings" ZoneID) == 0A1B && $(registry_value "$settings" Period) == 0x708 ]] ||
    fail "the upgrade changed the settings"
start_menu=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")/Microsoft/Windows/Start\ Menu/Programs/Quorlin
[[ -f $start_menu/Quorlin.lnk ]] || fail "no Start menu entry in $start_menu"

# 3. The uninstaller.
run_silently "$folder/Uninstall.exe" /S /CurrentUser
[[ -z $(registry_value "$uninstall_key" DisplayVersion) ]] || fail "the uninstaller left its registration"
[[ ! -e $folder/Quorlin.exe && ! -e $folder/quorlin-cli.exe && ! -e $folder/platforms ]] ||
    fail "the uninstaller left programs in $folder"
[[ ! -e $start_menu ]] || fail "the uninstaller left the Start menu entry"
[[ -f $folder/schedules/20171205-0295-VORN-1.sch ]] || fail "the uninstaller removed the operator's schedule"
[[ $(registry_value "$settings" ZoneID) == 0A1B ]] || fail "the uninstaller removed the settings"
rm -rf "$folder"
wine reg delete "$settings" /f >/dev/null 2>&1 || true

if [[ $failures -gt 0 ]]; then
    echo "The installer check FAILED ($failures findings)"
    exit 1
fi
echo "The installer installs $old_version, upgrades it to $version keeping the settings, and uninstalls"
