#!/usr/bin/env bash
# Formats every C++ file that git tracks or would track with the repository's .clang-format, or, with --check,
# lists the files that are not formatted and fails. The CMake targets `format` and `format-check`
# run this script.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
command -v "$clang_format" >/dev/null || { echo "format.sh: $clang_format not found (apt-get install clang-format)" >&2; exit 2; }

# Files not yet added count too, so that a new file is formatted before its first commit.
mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
case "${1:-}" in
    --check)
        "$clang_format" --dry-run --Werror "${files[@]}" 2>"${TMPDIR:-/tmp}/quorlin-format.$$" || {
            grep -E "^[^ ]+:[0-9]+:[0-9]+: error" "${TMPDIR:-/tmp}/quorlin-format.$$" | cut -d: -f1 | sort -u |
                sed 's/^/not formatted: /'
            rm -f "${TMPDIR:-/tmp}/quorlin-format.$$"
            echo "Run scripts/format.sh (or cmake --build <dir> --target format) and commit the result." >&2
            exit 1
        }
        rm -f "${TMPDIR:-/tmp}/quorlin-format.$$"
        echo "All ${#files[@]} C++ files are formatted."
        ;;
    "") "$clang_format" -i "${files[@]}" ;;
    *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac
