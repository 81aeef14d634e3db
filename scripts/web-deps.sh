#!/usr/bin/env bash
# Builds the web build's libraries from Debian's own source packages with Debian's emscripten:
# SDL2, FreeType, SDL2_ttf and SQLite, into build/web-deps/prefix. Nothing is downloaded at build
# time but the source packages themselves (apt-get source); emscripten's ports are not used.
# Each library is built once: a later run finds its stamp and skips it.
set -euo pipefail
cd "$(dirname "$0")/.."
deps="$PWD/build/web-deps"
prefix="$deps/prefix"
jobs="${GF_JOBS:-$(nproc)}"
mkdir -p "$deps/src" "$prefix"

# The source package of name, unpacked once under build/web-deps/src; prints its folder.
fetch() {
    local name="$1" dir
    dir="$(find "$deps/src" -maxdepth 1 -type d -name "$2" | head -1)"
    if [ -z "$dir" ]; then
        (cd "$deps/src" && apt-get source -q "$name" >/dev/null)
        dir="$(find "$deps/src" -maxdepth 1 -type d -name "$2" | head -1)"
    fi
    [ -n "$dir" ] || { echo "web-deps: apt-get source $name gave no $2 folder" >&2; exit 1; }
    echo "$dir"
}

# emcmake-configured CMake build of a source folder, installed into the prefix.
cmake_build() {
    local name="$1" source="$2"
    shift 2
    [ -f "$deps/$name.done" ] && return 0
    echo "== web-deps: $name"
    rm -rf "$deps/build-$name"
    emcmake cmake -S "$source" -B "$deps/build-$name" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$deps/$name.log" 2>&1 ||
        { tail -30 "$deps/$name.log" >&2; exit 1; }
    cmake --build "$deps/build-$name" -j "$jobs" >>"$deps/$name.log" 2>&1 ||
        { tail -30 "$deps/$name.log" >&2; exit 1; }
    cmake --install "$deps/build-$name" >>"$deps/$name.log" 2>&1
    touch "$deps/$name.done"
}

sdl="$(fetch libsdl2 'libsdl2-2*')"
# No threads in the page (no SharedArrayBuffer): SDL's audio runs from Web Audio's callback.
cmake_build sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF

freetype="$(fetch freetype 'freetype-2*')"
cmake_build freetype "$freetype" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

ttf="$(fetch libsdl2-ttf 'libsdl2-ttf-2*')"
cmake_build sdl2_ttf "$ttf" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -Dfreetype_DIR="$prefix/lib/cmake/freetype" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

# SQLite's one-file source is made by its own build from the full tree (needs tclsh), then
# compiled by emscripten. No WAL (the page has no shared memory) and no extension loading.
sqlite="$(fetch sqlite3 'sqlite3-3*')"
if [ ! -f "$deps/sqlite-2.done" ]; then
    echo "== web-deps: sqlite"
    rm -rf "$deps/build-sqlite-gen" && mkdir -p "$deps/build-sqlite-gen"
    (cd "$deps/build-sqlite-gen" && "$sqlite/configure" >"$deps/sqlite.log" 2>&1 &&
        make -j "$jobs" sqlite3.c >>"$deps/sqlite.log" 2>&1) ||
        { tail -30 "$deps/sqlite.log" >&2; exit 1; }
    mkdir -p "$prefix/include" "$prefix/lib"
    cp "$deps/build-sqlite-gen/sqlite3.h" "$prefix/include/"
    emcc -O2 -c "$deps/build-sqlite-gen/sqlite3.c" -o "$deps/build-sqlite-gen/sqlite3.o" \
        -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL \
        -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_EXTRA_INIT=gf_web_storage_init >>"$deps/sqlite.log" 2>&1
    emar rcs "$prefix/lib/libsqlite3.a" "$deps/build-sqlite-gen/sqlite3.o"
    touch "$deps/sqlite-2.done"
fi
echo "== web-deps: ready in $prefix"
