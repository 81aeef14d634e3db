#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: release with g++ and warnings as
# errors, then clang++ with AddressSanitizer and UBSan, then a short fuzz of every reader of
# outside input, then the browser build and its tests in headless chromium; fails on
# unformatted sources.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc)"

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen SDL_FRAMEBUFFER_ACCELERATION=0

echo "== format"
unformatted=$(git ls-files '*.cpp' '*.hpp' | xargs clang-format --dry-run -Werror 2>&1 | grep -c 'error:' || true)
if [ "$unformatted" != "0" ]; then
    git ls-files '*.cpp' '*.hpp' | xargs clang-format --dry-run -Werror
    echo "clang-format: $unformatted places differ; run clang-format -i on the files above" >&2
    exit 1
fi

echo "== release (g++, -Werror)"
CXX=g++ cmake --preset release -DGF_WERROR=ON >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
# ctest runs each test in a process of its own; once in one process, in a shuffled order,
# shows any test that leans on what another left behind. The seed repeats a failing order.
shuffle=$((RANDOM % 99999 + 1))
echo "== release, every test in one process, shuffled (--gtest_random_seed=$shuffle)"
./build/release/tests/glimmerfizz_tests --gtest_shuffle --gtest_random_seed="$shuffle" --gtest_brief=1

echo "== install (temporary prefix, installed binary started headless from elsewhere)"
prefix="$(mktemp -d)"
cmake --install build/release --prefix "$prefix" >/dev/null
for f in bin/glimmerfizz share/applications/com.glimmerfizz.game.desktop \
         share/metainfo/com.glimmerfizz.game.metainfo.xml share/glimmerfizz/assets/Maps/1 \
         share/icons/hicolor/{48x48,128x128,256x256}/apps/com.glimmerfizz.game.png; do
    test -f "$prefix/$f" || { echo "install: $f is missing" >&2; exit 1; }
done
(cd / && "$prefix/bin/glimmerfizz" --version && "$prefix/bin/glimmerfizz" --headless --level 1 --frames 120 >/dev/null)
rm -rf "$prefix"

echo "== autoplay (a few levels, a few plays each)"
./build/release/tools/autoplay/glimmerfizz-autoplay --levels 1-6,360,720 --plays 4 \
    --jobs 4 --out build/release/autoplay-report

echo "== asan (clang++, ASan + UBSan)"
cmake --preset asan -DGF_WERROR=ON >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --preset asan -j "$jobs"
echo "== asan, every test in one process, shuffled (--gtest_random_seed=$shuffle)"
ASAN_OPTIONS=detect_leaks=1 ./build/asan/tests/glimmerfizz_tests --gtest_shuffle \
    --gtest_random_seed="$shuffle" --gtest_brief=1

# The soak's 50 games run in both test runs above. Every reader of outside input gets 20 s of
# fuzzing (libFuzzer, ASan + UBSan); scripts/fuzz.sh TARGET SECONDS runs one for longer.
echo "== fuzz (20 s per target)"
cmake --preset fuzz -DGF_WERROR=ON >/dev/null
cmake --build --preset fuzz -j "$jobs"
GF_JOBS="$jobs" bash scripts/fuzz.sh all 20
# The browser build and its tests in headless chromium (scripts/web.sh, tests/web).
echo "== web (emscripten build, browser tests)"
GF_JOBS="$jobs" bash scripts/web.sh --build-only
bash scripts/web-test.sh
echo "== all tests passed"
