#!/usr/bin/env bash
# Runs one fuzz target for SECONDS (default 20): scripts/fuzz.sh TARGET [SECONDS] [-- LIBFUZZER
# OPTIONS...]. Targets: level_file progress_text prefs_salvage input_script settings options
# picture_file window_geometry last_pos ad_settings, or "all" (each in turn). Builds the fuzz
# preset first. New inputs go to build/fuzz/corpus/, findings to build/fuzz/findings/; the
# seeds in tests/fuzz/corpus/ are only read. Exits non-zero on a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
TARGETS="level_file progress_text prefs_salvage input_script settings options picture_file window_geometry last_pos ad_settings"
target="${1:?usage: scripts/fuzz.sh TARGET|all [SECONDS] [-- libFuzzer options]}"
seconds="${2:-20}"
shift $(( $# >= 2 ? 2 : $# ))
[ "${1:-}" = "--" ] && shift

if [ "$target" = "all" ]; then
    for t in $TARGETS; do bash "$0" "$t" "$seconds" -- "$@"; done
    exit 0
fi
case " $TARGETS " in *" $target "*) ;; *) echo "fuzz.sh: unknown target $target ($TARGETS)" >&2; exit 2 ;; esac

if [ ! -f build/fuzz/CMakeCache.txt ]; then
    cmake --preset fuzz -DGF_WERROR=ON >/dev/null
fi
cmake --build --preset fuzz -j "${GF_JOBS:-$(nproc)}" --target "fuzz_$target" >/dev/null

corpus="build/fuzz/corpus/$target"
findings="build/fuzz/findings/$target"
mkdir -p "$corpus" "$findings"
echo "== fuzz $target for ${seconds}s"
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
    "build/fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" "$@" \
    "$corpus" "tests/fuzz/corpus/$target" 2>&1 | grep -E "^(#[0-9]+ +DONE|Done|stat::number_of_executed_units|stat::average_exec_per_sec|==[0-9]+==|SUMMARY|artifact_prefix|Test unit written|.*ERROR)" || true
# A finding leaves a crash-, leak-, timeout- or oom- file.
if compgen -G "$findings/*" >/dev/null; then
    echo "fuzz.sh: $target found a problem: $(ls "$findings")" >&2
    exit 1
fi
