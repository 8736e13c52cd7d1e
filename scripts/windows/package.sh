#!/usr/bin/env bash
# Makes the Windows packages from the cross build (building it first when needed):
#   build/win64/dist/Quorlin-<version>-win64.zip         portable: unpack anywhere, run quorlin.exe
#   build/win64/dist/Quorlin-<version>-win64-setup.exe   NSIS installer, per user or per machine
# Both hold the two programs, the user guide (user-guide.html), the Qt DLLs and plugins they load,
# and the MinGW runtime DLLs. The script follows the DLL imports of every file it ships and fails
# when one would be missing on a clean Windows, so nothing is left to the build machine. With
# QUORLIN_SIGN set (a command that signs the file it is given, scripts/windows/sign.sh), the
# programs, the installer and its uninstaller are signed.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$QUORLIN_ROOT"

build=build/win64
[[ ${1:-} == --no-build ]] || ./scripts/windows/build.sh "$build"
quorlin_find_win64_prefix

version=$(sed -n 's/^project(Quorlin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=Quorlin-$version-win64
dist=$build/dist
stage=$dist/$name
qt=$QUORLIN_WIN64_PREFIX/qt6-win64
rm -rf "$stage" && mkdir -p "$stage/platforms" "$stage/styles" "$stage/imageformats"

cp "$build/src/ui/Quorlin.exe" "$build/src/cli/quorlin-cli.exe" "$build/src/ui/user-guide.html" "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$qt/plugins/imageformats/qico.dll" "$stage/imageformats/"

# DLLs that every Windows has; anything else that is imported must be shipped.
system_dll='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|ws2_32|winmm|imm32|version|uxtheme|dwmapi|shlwapi|setupapi|netapi32|userenv|wtsapi32|d3d9|d3d11|d3d12|dxgi|dwrite|d2d1|dxguid|crypt32|bcrypt|secur32|mpr|msvcrt|ucrtbase|authz|shcore|winspool\.drv|rpcrt4|ntdll|api-ms-win-.*)\.dll$'
search_dirs=("$qt/bin" $(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)") /usr/x86_64-w64-mingw32/lib)
missing=()
queue=("$stage"/*.exe "$stage"/*/*.dll)
while [[ ${#queue[@]} -gt 0 ]]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    # objdump cannot read the import table of some of Qt's DLLs; their imports are then taken from
    # the names of DLLs in the file, and only those found here are followed.
    if imports=$(x86_64-w64-mingw32-objdump -p "$file" 2>/dev/null); then
        imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$imports")
        strict=1
    else
        imports=$(grep -aoE '[A-Za-z0-9_+.-]+\.(dll|DLL)' "$file" | sort -u)
        strict=
    fi
    while read -r dll; do
        [[ -n $dll ]] || continue
        lower=${dll,,}
        [[ $lower =~ $system_dll ]] && continue
        [[ -f $stage/$dll ]] && continue
        found=
        for dir in "${search_dirs[@]}"; do
            [[ -f $dir/$dll ]] && { found=$dir/$dll; break; }
        done
        if [[ -n $found ]]; then
            cp "$found" "$stage/"
            queue+=("$stage/$dll")
        elif [[ -n $strict ]]; then
            missing+=("$dll (for $(basename "$file"))")
        fi
    done <<<"$imports"
done
if [[ ${#missing[@]} -gt 0 ]]; then
    printf 'Not found for the package: %s\n' "${missing[@]}" >&2
    exit 1
fi
# Without their debug data: libstdc++-6.dll alone carries 19 MB of it.
find "$stage" -type f \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
python3 scripts/windows/check-pe.py "$stage" >&2 || { echo "Stripping damaged the files above" >&2; exit 1; }

# What Explorer's Properties show of each program, and the icon of each; what Windows reads from
# each program's manifest: the invoker's rights, the Windows versions it is made for, long paths.
for exe in Quorlin.exe quorlin-cli.exe; do
    resources=$(x86_64-w64-mingw32-windres -i "$stage/$exe" -O rc)
    for value in "\"CompanyName\", \"Tavicor-ORX\"" "\"ProductName\", \"Quorlin\"" "\"FileVersion\", \"$version\""; do
        grep -qF "VALUE $value" <<<"$resources" || { echo "$exe lacks VALUE $value in its version resource" >&2; exit 1; }
    done
    grep -q 'RT_GROUP_ICON' <<<"$resources" || { echo "$exe has no icon" >&2; exit 1; }
    for text in 'level="asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '<longPathAware'; do
        grep -qaF "$text" "$stage/$exe" || { echo "$exe lacks $text in its manifest" >&2; exit 1; }
    done
done
if [[ -n ${QUORLIN_SIGN:-} ]]; then
    for exe in Quorlin.exe quorlin-cli.exe; do
        $QUORLIN_SIGN "$stage/$exe"
    done
fi

cat >"$stage/README.txt" <<EOF
Quorlin $version for 64-bit Windows

Quorlin.exe      the desktop program
quorlin-cli.exe  the command-line program (quorlin-cli --help)
user-guide.html  the user guide (also F1 in the desktop program)

This folder runs as it is: keep the DLLs and the platforms, styles and imageformats folders beside
the programs. Settings are kept under HKEY_CURRENT_USER\\Software\\Tavicor-ORX\\Quorlin\\Quorlin.
EOF
sed -i 's/$/\r/' "$stage/README.txt"

rm -f "$dist/$name.zip"
(cd "$dist" && zip -qr9 "$name.zip" "$name")

./scripts/windows/make-installer.sh "$stage" "$version" "$dist/$name-setup.exe"
# The installer asks for the user's own rights: an administrator only for everyone, when chosen.
grep -qaF 'level="asInvoker"' "$dist/$name-setup.exe" ||
    { echo "$name-setup.exe does not ask for the user's own rights" >&2; exit 1; }

ls -l "$dist/$name.zip" "$dist/$name-setup.exe" | awk '{ printf "%s  %.1f MB\n", $NF, $5 / 1048576 }'
