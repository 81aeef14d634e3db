#!/usr/bin/env bash
# The game in the browser: installs what is missing (Debian's emscripten and the source
# packages of its libraries), builds build/web/ (index.html, glimmerfizz.js, .wasm, .data, the
# manifest, the icons and the service worker) and serves it at http://127.0.0.1:8080/ on the
# loopback interface only. --build-only builds and stops; --port N serves on another port.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
port=8080
while [ $# -gt 0 ]; do
    case "$1" in
    --build-only) build_only=1 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
    esac
    shift
done
jobs="${GF_JOBS:-$(nproc)}"
[ "$jobs" -gt 6 ] && jobs=6

bash scripts/setup-web.sh
GF_JOBS="$jobs" bash scripts/web-deps.sh

export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs" # emscripten finds Debian's acorn there
echo "== web: the module"
emcmake cmake -S . -B build/web-obj -DCMAKE_BUILD_TYPE=Release -DGF_WERROR=ON >/dev/null
cmake --build build/web-obj -j "$jobs"

# The icon at the sizes the manifest names, drawn by the game's own art code on the desktop.
if [ ! -x build/release/tools/icon/gf_icon ]; then
    echo "== web: the icon writer (native)"
    CXX="${CXX:-g++}" cmake --preset release >/dev/null
    cmake --build --preset release --target gf_icon -j "$jobs" >/dev/null
fi

echo "== web: build/web"
out=build/web
rm -rf "$out.tmp" && mkdir -p "$out.tmp/icons"
cp web/index.html web/page.js web/manifest.webmanifest "$out.tmp/"
cp assets/privacy.html "$out.tmp/"
cp build/web-obj/glimmerfizz.js build/web-obj/glimmerfizz.wasm build/web-obj/glimmerfizz.data "$out.tmp/"
build/release/tools/icon/gf_icon build/web-obj/icons 192 512 >/dev/null
cp build/web-obj/icons/192/glimmerfizz.png "$out.tmp/icons/icon-192.png"
cp build/web-obj/icons/512/glimmerfizz.png "$out.tmp/icons/icon-512.png"
# The service worker's cache is named after the build, so a new build replaces the old copy.
stamp="$(cd "$out.tmp" && cat index.html page.js privacy.html glimmerfizz.js glimmerfizz.wasm glimmerfizz.data | sha256sum | cut -c1-16)"
sed "s/@BUILD@/$stamp/" web/sw.js >"$out.tmp/sw.js"
rm -rf "$out" && mv "$out.tmp" "$out"
du -sh "$out"

[ "$build_only" = 1 ] && exit 0
echo "== web: serving http://127.0.0.1:$port/ (Ctrl+C stops)"
exec node tests/web/serve.mjs "$out" "$port"
