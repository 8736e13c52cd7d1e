# Sourced after env.sh: a Wine prefix of the project's own in this work tree's build folder, and
# the environment in which the cross-built programs find Qt's DLLs and plugins and the MinGW
# runtime. The prefix is this clone's alone: the scripts end what a step left with wineserver -k,
# which ends every Wine process of the prefix, and in a prefix shared with another clone's run
# (one in the cache, say) it would end that run's tests too.
export WINEPREFIX=${QUORLIN_WINEPREFIX:-$QUORLIN_ROOT/build/wine64}
export WINEARCH=win64
# A UTF-8 locale on the Linux side, so that Wine keeps file names and arguments as they are (its
# ANSI code page stays 1252, that of an English Windows).
export LANG=C.UTF-8
unset LC_ALL
export WINEDEBUG=${WINEDEBUG:--all}
# No debugger on a crash: the process ends at once and its test run fails, rather than waiting.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"

quorlin_winepath() {  # a Linux path as Wine's Z: drive sees it
    echo "Z:$(realpath -m "$1" | tr / '\\')"
}

quorlin_mingw_runtime_dirs() {
    local gcc_dir
    gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
    echo "$gcc_dir" /usr/x86_64-w64-mingw32/lib
}

quorlin_prepare_wine() {
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        echo "Creating the Wine prefix $WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1 || true
        wineserver -w
    fi
    local path_list=() dir
    for dir in "$QUORLIN_WIN64_PREFIX/qt6-win64/bin" $(quorlin_mingw_runtime_dirs); do
        path_list+=("$(quorlin_winepath "$dir")")
    done
    WINEPATH=$(IFS=';'; echo "${path_list[*]}")
    export WINEPATH
    QT_PLUGIN_PATH=$(quorlin_winepath "$QUORLIN_WIN64_PREFIX/qt6-win64/plugins")
    export QT_PLUGIN_PATH
}

# Starts Xvfb at the size given (WxHxD) and exports DISPLAY and QUORLIN_XVFB_PID once it takes
# clients. The server picks a free display number itself (-displayfd): a number guessed at random
# could be another run's, or one whose lock a killed server left. QUORLIN_DISPLAY names a display
# of your own instead.
quorlin_start_xvfb() {
    if [[ -n ${QUORLIN_DISPLAY:-} ]]; then
        Xvfb "$QUORLIN_DISPLAY" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
        QUORLIN_XVFB_PID=$!
        export DISPLAY=$QUORLIN_DISPLAY
        sleep 2
        return
    fi
    local file
    file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$file" >/dev/null 2>&1 &
    QUORLIN_XVFB_PID=$!
    for _ in $(seq 300); do
        [[ -s $file ]] && break
        kill -0 "$QUORLIN_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    local number
    number=$(head -1 "$file")
    rm -f "$file"
    [[ -n $number ]] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$number"
}
