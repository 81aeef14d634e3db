#include "backend/sdl/RendererChoice.hpp"

#include "engine/Log.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace backend {

namespace {

// GL_RENDERER from <GL/gl.h>, which the game has no other use for.
constexpr unsigned GL_RENDERER_NAME = 0x1F01;
using GetString = const unsigned char*(SDLCALL*)(unsigned);

// The GL_RENDERER of the renderer's context (current right after SDL made it); "" when the
// renderer is not a GL one or GL will not say.
std::string GlRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string_view(info.name).substr(0, 6) != "opengl")
        return {};
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(GL_RENDERER_NAME) : nullptr;
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
    // Left to itself SDL would put the software renderer's window pixels through a GL texture
    // when the video driver has a GL (after starting a GL in a hidden window to look at its
    // vendor): the very GL just turned down. The player's own setting still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

void LogChoice(SDL_Renderer* renderer, const std::string& why) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return;
    const bool accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    engine::Log(std::string("Renderer: ") + info.name +
                (accelerated ? " (accelerated" : " (not accelerated") + (vsync ? ", vsync" : "") +
                "; " + why + ")");
}

bool IsSoftwareGl(std::string_view glRenderer) {
    std::string name(glRenderer);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // What Mesa, Google, Microsoft and Apple call the renderers they run on the CPU.
    static constexpr std::array<std::string_view, 9> SOFTWARE{
        "llvmpipe",      "softpipe",    "swrast",       "software rasterizer",
        "swiftshader",   "gdi generic", "basic render", "apple software renderer",
        "mesa offscreen"};
    return std::any_of(SOFTWARE.begin(), SOFTWARE.end(), [&name](std::string_view word) {
        return name.find(word) != std::string::npos;
    });
}

bool MayHaveGpu(const std::string& devFolder) {
#if defined(__linux__) && !defined(__ANDROID__)
    namespace fs = std::filesystem;
    std::error_code ec;
    // A DRM driver's nodes (every open and Mesa driver), NVIDIA's own driver, WSL's GPU.
    if (fs::directory_iterator dri(fs::path(devFolder) / "dri", ec); !ec && dri != fs::end(dri))
        return true;
    for (const char* node : {"nvidiactl", "nvidia0", "dxg"})
        if (fs::exists(fs::path(devFolder) / node, ec)) return true;
    return false;
#else
    (void)devFolder;
    return true;
#endif
}

SDL_Renderer* CreateRenderer(SDL_Window* window, const std::string& devFolder) {
    SDL_Renderer* renderer = nullptr;
    std::string why;
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER); asked != nullptr && *asked) {
        why = std::string("SDL_RENDER_DRIVER asks for ") + asked;
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
    } else if (!MayHaveGpu(devFolder)) {
        why = "no GPU device in " + devFolder + ", so any GL here would draw on the CPU";
        renderer = SoftwareRenderer(window);
    } else {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        const std::string gl = renderer != nullptr ? GlRendererOf(renderer) : std::string();
        if (renderer == nullptr) {
            why = std::string("no accelerated renderer: ") + SDL_GetError();
            renderer = SoftwareRenderer(window);
        } else if (IsSoftwareGl(gl)) {
            why = "its GL, " + gl + ", draws on the CPU: this one redraws only what changes";
            SDL_DestroyRenderer(renderer);
            renderer = SoftwareRenderer(window);
        } else {
            why = gl.empty() ? std::string("a GPU") : "GL on " + gl;
        }
    }
    if (renderer == nullptr) {
        engine::Log(std::string("Renderer: could not start (") + SDL_GetError() + ")");
        return nullptr;
    }
    LogChoice(renderer, why);
    return renderer;
}

} // namespace backend
