#pragma once
// Which of SDL's renderers the window draws with. SDL takes OpenGL wherever a GL library is
// installed, because GL calls itself accelerated; on a machine without GPU drivers (a virtual
// machine, a desktop without them) that GL is a software rasteriser such as Mesa's llvmpipe,
// which draws the whole window every frame. SDL's own software renderer keeps the window's
// pixels and redraws only what changed, which is far cheaper there. So a GL that rasterises on
// the CPU counts as no GPU, and the game takes the software renderer instead.

#include <SDL.h>

#include <string>
#include <string_view>

namespace backend {

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU (llvmpipe, softpipe,
// SwiftShader, Windows' and Apple's generic renderers, WARP).
bool IsSoftwareGl(std::string_view glRenderer);

// Whether devFolder holds a device a hardware GL could drive (a DRM node, NVIDIA's or WSL's).
// Only Linux desktops can tell; elsewhere this is always true. Without such a device any GL is
// a software one, so no GL need be started (and loaded: 50 ms and 70 MB for llvmpipe) to know.
bool MayHaveGpu(const std::string& devFolder = "/dev");

// Logs once which renderer draws and why: "Renderer: NAME (accelerated; WHY)".
void LogChoice(SDL_Renderer* renderer, const std::string& why);

// Creates the window's renderer and logs once which one and why. SDL_RENDER_DRIVER, when set,
// picks it as SDL would. Otherwise a GPU's renderer with vsync, unless the machine has no GPU
// device or the renderer's GL turns out to rasterise in software: then SDL's software renderer
// drawing straight into the window. Null (logged) when no renderer starts.
SDL_Renderer* CreateRenderer(SDL_Window* window, const std::string& devFolder = "/dev");

} // namespace backend
