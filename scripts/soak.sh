#!/usr/bin/env bash
# Plays N soak games (default 50): random touches on random levels and seeds, the board's
# invariants checked every frame. scripts/soak.sh N [JOBS] [PRESET]: JOBS processes side by
# side (default 1), the build preset to use (default asan: ASan + UBSan; release is faster).
# Game n always plays the same, so a failure names the game to replay:
#   GF_SOAK_FIRST=n GF_SOAK_GAMES=1 build/<preset>/tests/glimmerfizz_tests --gtest_filter=Soak.*
set -euo pipefail
cd "$(dirname "$0")/.."
games="${1:-50}"
jobs="${2:-1}"
preset="${3:-asan}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen SDL_FRAMEBUFFER_ACCELERATION=0
if [ ! -f "build/$preset/CMakeCache.txt" ]; then
    if [ "$preset" = release ]; then export CXX="${CXX:-g++}"; fi
    cmake --preset "$preset" -DGF_WERROR=ON >/dev/null
fi
cmake --build --preset "$preset" -j "${GF_JOBS:-$(nproc)}" --target glimmerfizz_tests >/dev/null
binary="build/$preset/tests/glimmerfizz_tests"
per=$(( (games + jobs - 1) / jobs ))
pids=()
for (( j = 0; j < jobs; ++j )); do
    first=$(( 1 + j * per ))
    count=$(( games - j * per < per ? games - j * per : per ))
    [ "$count" -gt 0 ] || break
    GF_SOAK_FIRST=$first GF_SOAK_GAMES=$count ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
        "$binary" --gtest_filter='Soak.*' --gtest_brief=1 > "build/$preset/soak-$j.log" 2>&1 &
    pids+=($!)
done
status=0
for (( j = 0; j < ${#pids[@]}; ++j )); do
    if ! wait "${pids[$j]}"; then
        status=1
        grep -E "soak game|Failure|ERROR" "build/$preset/soak-$j.log" | head -20 >&2
    fi
done
if [ "$status" = 0 ]; then echo "soak: $games games, no finding"; fi
exit "$status"
