#!/usr/bin/env bash
# Makes the NSIS installer of a staged folder of the Windows programs:
#   make-installer.sh STAGE VERSION OUTFILE [COMPRESSOR]
# The uninstaller removes exactly the files staged (deepest first), so the list is made from the
# stage. COMPRESSOR is NSIS's (default "/SOLID lzma", the smallest; "zlib" is much faster).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
stage=$(realpath "${1:?usage: $0 STAGE VERSION OUTFILE [COMPRESSOR]}")
version=${2:?the version}
outfile=$(realpath -m "${3:?the installer to make}")
compressor=${4:-/SOLID lzma}

filelist=$(mktemp --suffix=.nsh)
trap 'rm -f "$filelist"' EXIT
(
    cd "$stage"
    find . -type f | sed 's|^\./||; s|/|\\|g' | sort | sed 's|^|Delete "$INSTDIR\\|; s|$|"|'
    find . -mindepth 1 -type d | sed 's|^\./||; s|/|\\|g' | sort -r | sed 's|^|RMDir "$INSTDIR\\|; s|$|"|'
) >"$filelist"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DICON="$root/resources/icons/quorlin.ico" \
    -DFILELIST="$filelist" -DOUTFILE="$outfile" -DCOMPRESSOR="$compressor" "$root/scripts/windows/quorlin.nsi"
