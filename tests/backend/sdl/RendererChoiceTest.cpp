// The renderer the window draws with: a GL that rasterises on the CPU counts as no GPU, a
// machine without a GPU device starts no GL at all, and SDL_RENDER_DRIVER still wins.

#include "backend/sdl/RendererChoice.hpp"
#include "support/Harness.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UNDER_LEAK_CHECKER = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UNDER_LEAK_CHECKER = true;
#else
constexpr bool UNDER_LEAK_CHECKER = false;
#endif
#else
constexpr bool UNDER_LEAK_CHECKER = false;
#endif

namespace {

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

fs::path FreshFolder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() /
                         ("gf-renderer-choice-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string RendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "";
}

} // namespace

TEST(RendererChoice, TellsASoftwareGlFromAGpu) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader "
         "driver)",
         true},
        {"zink (Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE)))", true},
        {"GDI Generic", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"Apple Software Renderer", true},
        // Hardware drivers that happen to name LLVM or Mesa.
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"virgl (NVIDIA GeForce GTX 1080)", false},
        {"D3D12 (NVIDIA GeForce RTX 2070)", false},
        {"Apple M1", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backend::IsSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
}

#if defined(__linux__) && !defined(__ANDROID__)
TEST(RendererChoice, AMachineWithoutAGpuDeviceHasNoGpu) {
    struct Case {
        const char* name;
        std::vector<std::string> made; // under the folder; a trailing '/' makes a folder
        bool gpu;
    };
    const Case cases[] = {
        {"nothing", {}, false},
        {"an empty dri folder", {"dri/"}, false},
        {"a render node", {"dri/renderD128"}, true},
        {"an old card node", {"dri/card0"}, true},
        {"NVIDIA's driver", {"nvidiactl", "nvidia0"}, true},
        {"WSL", {"dxg"}, true},
        {"sound and input only", {"snd/pcmC0D0p", "input/event0", "null"}, false},
    };
    for (const Case& c : cases) {
        const fs::path dev = FreshFolder("dev");
        for (const std::string& path : c.made) {
            fs::create_directories((dev / path).parent_path());
            if (path.back() != '/') std::ofstream(dev / path).put('x');
        }
        EXPECT_EQ(backend::MayHaveGpu(dev.string()), c.gpu) << c.name;
        fs::remove_all(dev);
    }
    EXPECT_FALSE(backend::MayHaveGpu("/no/such/folder"));
}
#endif

// On SDL's offscreen video driver, whose GL (when it has one) is Mesa's software one on a
// machine like this: every road that finds no GPU ends on SDL's software renderer, says why
// once, and the player's SDL_RENDER_DRIVER is taken as it is.
TEST(RendererChoice, NoGpuMeansTheSoftwareRendererAndTheLogSaysWhy) {
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    ScopedEnv accel("SDL_FRAMEBUFFER_ACCELERATION", nullptr);
    test::Harness h;
    const fs::path noGpu = FreshFolder("none");
    const fs::path gpu = FreshFolder("dri");
    fs::create_directories(gpu / "dri");
    std::ofstream(gpu / "dri" / "renderD128").put('x');

    struct Case {
        const char* name;
        const char* driverEnv;
        fs::path dev;
        std::vector<std::string> logSays; // the one log line holds one of these
    };
    const Case cases[] = {
        {"no GPU device: no GL started", nullptr, noGpu, {"no GPU device in"}},
        {"a device, but the GL found draws on the CPU (or there is no GL)",
         nullptr,
         gpu,
         {"draws on the CPU", "no accelerated renderer", "GL on ", "a GPU"}},
        {"the player's choice", "software", gpu, {"SDL_RENDER_DRIVER asks for software"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mesa's GL driver leaves its allocations behind when it is unloaded, which the leak
        // checker counts against the test: the road through a GL is taken by the plain build.
        if (c.dev == gpu && c.driverEnv == nullptr && UNDER_LEAK_CHECKER) continue;
        ScopedEnv driver("SDL_RENDER_DRIVER", c.driverEnv);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_Window* window = SDL_CreateWindow("t", 0, 0, 64, 48, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        h.log().Clear();
        SDL_Renderer* renderer = backend::CreateRenderer(window, c.dev.string());
        ASSERT_NE(renderer, nullptr);
        ASSERT_EQ(h.log().Lines().size(), 1u);
        const std::string& line = h.log().Lines()[0];
        EXPECT_TRUE(std::any_of(c.logSays.begin(), c.logSays.end(), [&line](const std::string& s) {
            return line.find(s) != std::string::npos;
        })) << line;
        // A real GPU behind the offscreen driver is the only way to another renderer.
        if (line.find("GL on ") == std::string::npos && line.find("a GPU") == std::string::npos) {
            EXPECT_EQ(RendererName(renderer), "software") << line;
            // The software renderer draws straight into the window, not through a GL texture.
            if (c.driverEnv == nullptr) {
                EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
            }
        }
        // And it draws: a cleared frame reads back.
        SDL_SetRenderDrawColor(renderer, 10, 200, 30, 255);
        EXPECT_EQ(SDL_RenderClear(renderer), 0);
        Uint8 pixel[4] = {};
        const SDL_Rect one{3, 3, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4), 0);
        EXPECT_EQ(pixel[1], 200);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    fs::remove_all(noGpu);
    fs::remove_all(gpu);
}
