#!/usr/bin/env bash
# Builds what the Windows cross build needs, from Debian's own packages and source packages, into
# a versioned prefix in the cache (never in the work tree):
#   $QUORLIN_CACHE/win64-deps-<version>/{qt6-win64,cryptopp-win64,gtest-win64,libxml2-win64,toolchain}
# Each part is built once: a part that is there already is left alone, so running this again
# costs nothing. Qt takes about 50 minutes on two cores; the rest takes a few minutes.
#
#   build-deps.sh                  installs the tools, then builds every missing part
#   build-deps.sh --only P[,P...]  only the parts named (cryptopp, gtest, libxml2, qt)
#   build-deps.sh --tools-only     only installs the Debian packages the cross build and Wine need
#   build-deps.sh --extra-only     builds into the small extra prefix what the prefix in use lacks
#                                  (libxml2, which the ready-built archive does not hold)
#
# Sources come from Debian through apt-get source with an apt configuration of its own (a deb-src
# line beside the system's deb lines), so the system's apt sources stay untouched.
set -euo pipefail
source "$(dirname "$0")/env.sh"

mode=all
parts=(cryptopp gtest libxml2 qt)
case "${1:-}" in
    --tools-only) mode=tools ;;
    --extra-only) mode=extra ;;
    --only) IFS=, read -r -a parts <<<"${2:?--only needs a list of parts}" ;;
    "") ;;
    *) echo "usage: $0 [--only cryptopp,gtest,libxml2,qt | --tools-only | --extra-only]" >&2; exit 2 ;;
esac

jobs=${QUORLIN_JOBS:-$(nproc)}
mkdir -p "$QUORLIN_CACHE/build"
triplet=x86_64-w64-mingw32
toolchain=$QUORLIN_ROOT/cmake/mingw-w64-x86_64.cmake

install_tools() {
    local packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis zip unzip cmake ninja-build
                    pkg-config qt6-base-dev qt6-base-dev-tools libgtest-dev libgmock-dev dpkg-dev xz-utils
                    ca-certificates tzdata python3 pandoc binutils osslsigncode openssl xvfb xauth xdotool
                    imagemagick)
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
        { "${sudo[@]}" apt-get update -qq &&
          DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; }
}

# apt with a configuration folder of its own that knows the deb-src lines of the system's mirrors.
apt_dir=$QUORLIN_CACHE/apt-source
private_apt() {
    apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
        -o APT::Sandbox::User=root "$@"
}
prepare_apt() {
    [[ -f $apt_dir/lists/.updated ]] && return 0
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    # Every deb line of the system's own sources (one-line and deb822 forms), as deb-src.
    {
        grep -hE '^\s*deb\s' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed -E 's/^\s*deb\s/deb-src /' || true
        for file in /etc/apt/sources.list.d/*.sources; do
            [[ -f $file ]] || continue
            awk 'BEGIN { RS = ""; FS = "\n" } {
                     types = uris = suites = comps = ""
                     for (i = 1; i <= NF; i++) {
                         if ($i ~ /^Types:/) types = $i
                         if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris) }
                         if ($i ~ /^Suites:/) { suites = $i; sub(/^Suites:[ \t]*/, "", suites) }
                         if ($i ~ /^Components:/) { comps = $i; sub(/^Components:[ \t]*/, "", comps) }
                     }
                     if (types ~ /deb/ && uris != "") {
                         n = split(suites, s, /[ \t]+/)
                         for (j = 1; j <= n; j++) print "deb-src " uris " " s[j] " " comps
                     }
                 }' "$file"
        done
    } | sort -u >"$apt_dir/sources.list"
    [[ -s $apt_dir/sources.list ]] || { echo "No Debian sources found in /etc/apt to take deb-src lines from" >&2; exit 1; }
    private_apt update -qq
    touch "$apt_dir/lists/.updated"
}

# Fetches and unpacks a Debian source package (with its patches applied) once; prints its folder.
fetch_source() {
    local package=$1 version=$2
    local dir=$QUORLIN_CACHE/sources/$package-$version
    if [[ ! -f $dir/.unpacked ]]; then
        prepare_apt
        rm -rf "$dir" && mkdir -p "$dir"
        (cd "$dir" && private_apt source -qq "$package=$version" >&2)
        touch "$dir/.unpacked"
    fi
    find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

stage_and_move() {  # $1: final folder; the part is built into $1.tmp and moved when whole
    rm -rf "$1.tmp"
    mkdir -p "$1.tmp"
}

build_cryptopp() {
    local out=$1/cryptopp-win64
    [[ -f $out/lib/libcryptopp.a ]] && return 0
    local src
    src=$(fetch_source libcrypto++ 8.7.0+git220824-1)
    stage_and_move "$out"
    local build=$QUORLIN_CACHE/build/cryptopp
    rm -rf "$build" && cp -a "$src" "$build"
    # Static, for x86_64 mingw; the cross makefile takes the target from the compiler.
    make -C "$build" -f GNUmakefile-cross -j"$jobs" static \
        CXX="$triplet-g++-posix" AR="$triplet-gcc-ar-posix" RANLIB="$triplet-gcc-ranlib-posix" \
        CXXFLAGS="-DNDEBUG -O2 -g0" >"$build.log" 2>&1 || { tail -30 "$build.log"; exit 1; }
    mkdir -p "$out.tmp/include/cryptopp" "$out.tmp/lib/pkgconfig"
    cp "$build"/*.h "$out.tmp/include/cryptopp/"
    cp "$build/libcryptopp.a" "$out.tmp/lib/"
    cat >"$out.tmp/lib/pkgconfig/cryptopp.pc" <<'PC'
# Crypto++ 8.7 built static for x86_64-w64-mingw32 (POSIX threads)
prefix=${pcfiledir}/../..
libdir=${prefix}/lib
includedir=${prefix}/include

Name: Crypto++
Description: Crypto++ cryptographic library (static, mingw-w64)
Version: 8.7
Cflags: -I${includedir}
Libs: -L${libdir} -lcryptopp
Libs.private: -lws2_32
PC
    cp "$out.tmp/lib/pkgconfig/cryptopp.pc" "$out.tmp/lib/pkgconfig/libcrypto++.pc"
    mv "$out.tmp" "$out"
}

# A CMake project cross-built and installed into $2 (static libraries, release).
cmake_cross() {
    local src=$1 out=$2 name=$3
    shift 3
    local build=$QUORLIN_CACHE/build/$name
    rm -rf "$build"
    stage_and_move "$out"
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$out" "$@" >"$build.log" 2>&1 &&
        cmake --build "$build" -j"$jobs" >>"$build.log" 2>&1 &&
        DESTDIR= cmake --install "$build" --prefix "$out.tmp" >>"$build.log" 2>&1 ||
        { tail -30 "$build.log"; exit 1; }
    mv "$out.tmp" "$out"
}

build_gtest() {
    local out=$1/gtest-win64
    [[ -f $out/lib/libgtest.a ]] && return 0
    # The sources libgtest-dev installs: the same GoogleTest as the Linux build's.
    cmake_cross /usr/src/googletest "$out" gtest -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON
}

# The XML parser of the schedule checker, static, with nothing but the parser and its SAX
# interface: no network, no compression, no character sets but its own (schedules are UTF-8).
build_libxml2() {
    local out=$1/libxml2-win64
    [[ -f $out/lib/libxml2.a ]] && return 0
    local src
    src=$(fetch_source libxml2 2.9.14+dfsg-1.3~deb12u6)
    cmake_cross "$src" "$out" libxml2 -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_LZMA=OFF \
        -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF \
        -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_MODULES=OFF -DLIBXML2_WITH_DEBUG=OFF \
        -DLIBXML2_WITH_MEM_DEBUG=OFF -DLIBXML2_WITH_RUN_DEBUG=OFF -DLIBXML2_WITH_LEGACY=OFF
}

build_qt() {
    local out=$1/qt6-win64
    [[ -f $out/lib/cmake/Qt6/Qt6Config.cmake ]] && return 0
    local src
    src=$(fetch_source qt6-base 6.4.2+dfsg-10)
    local build=$QUORLIN_CACHE/build/qt6-base
    # Debian removes the third-party wintab headers; the windows plugin's tablet support needs
    # only a few of their declarations, so it goes without the feature instead. Without OpenGL,
    # dynamic OpenGL must be switched off by name too: the windows plugin does not build with it.
    # A build folder left by an unfinished run is configured again and carries on where it stopped.
    stage_and_move "$out"
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$out" -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF \
        -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF \
        -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
        -DFEATURE_tabletevent=OFF -DFEATURE_directwrite=ON \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
        -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_harfbuzz=OFF >"$build.log" 2>&1 &&
        cmake --build "$build" -j"$jobs" >>"$build.log" 2>&1 &&
        cmake --install "$build" --prefix "$out.tmp" >>"$build.log" 2>&1 ||
        { tail -30 "$build.log"; exit 1; }
    mv "$out.tmp" "$out"
}

install_tools
[[ $mode == tools ]] && exit 0

if [[ $mode == extra ]]; then
    quorlin_find_win64_prefix || true
    [[ -n ${QUORLIN_WIN64_EXTRA_PREFIX:-} ]] || exit 0
    mkdir -p "$QUORLIN_WIN64_EXTRA_PREFIX"
    build_libxml2 "$QUORLIN_WIN64_EXTRA_PREFIX"
    exit 0
fi

prefix=$QUORLIN_BUILT_PREFIX
mkdir -p "$prefix/toolchain"
cp "$toolchain" "$prefix/toolchain/"
for part in "${parts[@]}"; do
    start=$SECONDS
    "build_$part" "$prefix"
    echo "$part: ready in $prefix ($((SECONDS - start)) s)"
done
