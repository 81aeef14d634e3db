// Preloaded into any SDL2 program (LD_PRELOAD): writes one line per presented frame to the file
// named by $PRESENT_LOG, and keeps a running total of texture bytes.
//
// Lines (times in nanoseconds of CLOCK_MONOTONIC, the clock the runner script reads too):
//   P <time>                       a frame reached the screen (SDL_RenderPresent / SDL_GL_SwapWindow)
//   T <time> <live texture bytes>  after a texture was made or destroyed
// The shim adds one clock read and one short write per call; it never changes what the program
// does.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Window SDL_Window;
typedef struct SDL_Texture SDL_Texture;
typedef struct SDL_Surface SDL_Surface;
typedef uint32_t Uint32;

static int logFd = -2;
static long long liveTextureBytes = 0;

static long long NowNs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static void WriteLine(const char* line, size_t length) {
    if (logFd == -2) {
        const char* path = getenv("PRESENT_LOG");
        logFd = path != NULL ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (logFd >= 0 && write(logFd, line, length) < 0) logFd = -1;
}

static void *Next(const char* name) {
    void* fn = dlsym(RTLD_NEXT, name);
    if (fn == NULL) {
        fprintf(stderr, "present_shim: %s not found\n", name);
        abort();
    }
    return fn;
}

static void NotePresent(void) {
    char line[48];
    int n = snprintf(line, sizeof line, "P %lld\n", NowNs());
    WriteLine(line, (size_t)n);
}

static void NoteTextures(void) {
    char line[64];
    int n = snprintf(line, sizeof line, "T %lld %lld\n", NowNs(), liveTextureBytes);
    WriteLine(line, (size_t)n);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*) = NULL;
    if (real == NULL) real = (void (*)(SDL_Renderer*))Next("SDL_RenderPresent");
    real(renderer);
    NotePresent();
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static void (*real)(SDL_Window*) = NULL;
    if (real == NULL) real = (void (*)(SDL_Window*))Next("SDL_GL_SwapWindow");
    real(window);
    NotePresent();
}

// Texture sizes, as 4 bytes a pixel (what every texture format used here takes).
static int QueryTexture(SDL_Texture* texture, int* w, int* h) {
    static int (*query)(SDL_Texture*, Uint32*, int*, int*, int*) = NULL;
    if (query == NULL) query = (int (*)(SDL_Texture*, Uint32*, int*, int*, int*))Next("SDL_QueryTexture");
    return query(texture, NULL, NULL, w, h);
}

static void AddTexture(SDL_Texture* texture, int sign) {
    int w = 0, h = 0;
    if (texture == NULL || QueryTexture(texture, &w, &h) != 0) return;
    liveTextureBytes += sign * (long long)w * h * 4;
    NoteTextures();
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    static SDL_Texture* (*real)(SDL_Renderer*, Uint32, int, int, int) = NULL;
    if (real == NULL) real = (SDL_Texture * (*)(SDL_Renderer*, Uint32, int, int, int)) Next("SDL_CreateTexture");
    SDL_Texture* texture = real(renderer, format, access, w, h);
    AddTexture(texture, 1);
    return texture;
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    static SDL_Texture* (*real)(SDL_Renderer*, SDL_Surface*) = NULL;
    if (real == NULL) real = (SDL_Texture * (*)(SDL_Renderer*, SDL_Surface*)) Next("SDL_CreateTextureFromSurface");
    SDL_Texture* texture = real(renderer, surface);
    AddTexture(texture, 1);
    return texture;
}

void SDL_DestroyTexture(SDL_Texture* texture) {
    static void (*real)(SDL_Texture*) = NULL;
    if (real == NULL) real = (void (*)(SDL_Texture*))Next("SDL_DestroyTexture");
    AddTexture(texture, -1);
    real(texture);
}
