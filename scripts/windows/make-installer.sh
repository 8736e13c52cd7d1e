#!/usr/bin/env bash
# Makes the NSIS installer of a staged folder of the Windows programs:
#   make-installer.sh STAGE VERSION OUTFILE [COMPRESSOR]
# The uninstaller removes exactly the files staged (deepest first), and the installer checks that
# each of them can be written before it changes anything, so both lists are made from the stage.
# COMPRESSOR is NSIS's (default "/SOLID lzma", the smallest; "zlib" is much faster).
# With QUORLIN_SIGN set to a command that signs the file named by its last argument (as
# scripts/windows/sign.sh does), the installer, its uninstaller and Uninstall.exe are signed as
# they are made.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
stage=$(realpath "${1:?usage: $0 STAGE VERSION OUTFILE [COMPRESSOR]}")
version=${2:?the version}
outfile=$(realpath -m "${3:?the installer to make}")
compressor=${4:-/SOLID lzma}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(
    cd "$stage"
    find . -type f | sed 's|^\./||; s|/|\\|g' | sort | sed 's|^|Delete "$INSTDIR\\|; s|$|"|'
    find . -mindepth 1 -type d | sed 's|^\./||; s|/|\\|g' | sort -r | sed 's|^|RMDir "$INSTDIR\\|; s|$|"|'
) >"$work/files.nsh"
(cd "$stage" && find . -type f | sed 's|^\./||; s|/|\\|g' | sort |
    sed 's|^|!insertmacro QuorlinCheckWritable "|; s|$|"|') >"$work/check.nsh"

sign=()
[[ -z ${QUORLIN_SIGN:-} ]] || sign=(-DSIGN="$QUORLIN_SIGN \"%1\"")
icon=$root/resources/icons/quorlin.ico
makensis -V2 -DVERSION="$version" -DICON="$icon" -DOUTFILE="$work/Uninstall.exe" "${sign[@]}" \
    "$root/scripts/windows/uninstall-launcher.nsi"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DICON="$icon" -DFILELIST="$work/files.nsh" \
    -DCHECKLIST="$work/check.nsh" -DLAUNCHER="$work/Uninstall.exe" -DOUTFILE="$outfile" \
    -DCOMPRESSOR="$compressor" "${sign[@]}" "$root/scripts/windows/quorlin.nsi"
