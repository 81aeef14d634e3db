# The browser build: the same engine, game and SDL backend compiled to WebAssembly by Debian's
# emscripten, against SDL2, SDL2_ttf, FreeType and SQLite built from Debian's source packages
# (scripts/web-deps.sh). The page's own loop, storage and text library replace the desktop's
# window loop and the SDL_ttf loaded at run time. One thread: no worker, no shared memory.

set(GF_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/web-deps.sh installed the web build's libraries")
list(APPEND CMAKE_PREFIX_PATH "${GF_WEB_DEPS}")
list(APPEND CMAKE_FIND_ROOT_PATH "${GF_WEB_DEPS}")
# Ours, not the stand-in emscripten's sysroot carries (it asks for a port download).
find_package(SDL2 CONFIG REQUIRED PATHS "${GF_WEB_DEPS}/lib/cmake/SDL2" NO_DEFAULT_PATH)
find_package(SDL2_ttf CONFIG REQUIRED PATHS "${GF_WEB_DEPS}/lib/cmake/SDL2_ttf" NO_DEFAULT_PATH)

# Asserts stay on, as in the desktop's optimised build.
set(CMAKE_CXX_FLAGS_RELEASE "-O2")
set(CMAKE_C_FLAGS_RELEASE "-O2")

# The desktop's warnings. clang 14 warns that its experimental coroutines go away in the next
# release: that is this toolchain's own matter (engine/Compat.hpp picks the header).
function(gf_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-deprecated-experimental-coroutine
                                             $<$<BOOL:${GF_WERROR}>:-Werror>)
endfunction()

file(GLOB_RECURSE GF_ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
add_library(gf_engine STATIC ${GF_ENGINE_SOURCES})
target_include_directories(gf_engine PUBLIC src "${GF_WEB_DEPS}/include")
target_link_libraries(gf_engine PUBLIC "${GF_WEB_DEPS}/lib/libsqlite3.a")

file(GLOB_RECURSE GF_GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp)
add_library(gf_game STATIC ${GF_GAME_SOURCES})
target_link_libraries(gf_game PUBLIC gf_engine)

# The SDL backend as on the desktop, but for its window loop and its run-time loaded SDL_ttf:
# the page's versions of those are in backend/web.
file(GLOB_RECURSE GF_SDL_SOURCES CONFIGURE_DEPENDS src/backend/sdl/*.cpp
     src/backend/headless/*.cpp src/backend/web/*.cpp)
list(FILTER GF_SDL_SOURCES EXCLUDE REGEX ".*/backend/sdl/(SdlApp|TtfLibrary)\\.cpp$")
add_library(gf_backend STATIC ${GF_SDL_SOURCES})
target_link_libraries(gf_backend PUBLIC gf_engine SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static)

file(GLOB_RECURSE GF_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER GF_APP_SOURCES EXCLUDE REGEX ".*/src/app/(main\\.cpp|web/.*)$")
add_library(gf_app STATIC ${GF_APP_SOURCES})
target_link_libraries(gf_app PUBLIC gf_game gf_backend)
set_source_files_properties(src/app/InstallPaths.cpp PROPERTIES COMPILE_DEFINITIONS
    "GF_ASSETS_FROM_BIN=\"/assets\";GF_FONTS_FROM_BIN=\"/fonts\";GF_SOURCE_ASSETS=\"/assets\"")

foreach(target gf_engine gf_game gf_backend gf_app)
    gf_warnings(${target})
endforeach()

# The module: glimmerfizz.js, .wasm and .data (the level files, the settings and DejaVu Sans,
# under /assets and /fonts of the module's file system).
set(GF_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder holding DejaVuSans.ttf")
add_executable(glimmerfizz src/app/main.cpp src/app/web/StateExport.cpp)
target_link_libraries(glimmerfizz PRIVATE gf_app)
gf_warnings(glimmerfizz)
target_link_options(glimmerfizz PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=1048576
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
    -sEXPORTED_FUNCTIONS=_main,_glimmerfizz_state,_glimmerfizz_frames,_glimmerfizz_frames_drawn,_glimmerfizz_layout,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${GF_WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${GF_WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/src/backend/web/WebPage.js"
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/src/backend/web/SoftwareCanvas.js")
# The page's scripts and the packed assets are read at link time, so a change to either links again.
file(GLOB_RECURSE GF_WEB_PACKED CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_target_properties(glimmerfizz PROPERTIES SUFFIX ".js"
    LINK_DEPENDS "${PROJECT_SOURCE_DIR}/src/backend/web/WebPage.js;${PROJECT_SOURCE_DIR}/src/backend/web/SoftwareCanvas.js;${GF_WEB_PACKED}")
