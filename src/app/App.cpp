#include "app/App.hpp"

#include "app/InputScript.hpp"
#include "app/InstallPaths.hpp"
#include "app/Options.hpp"
#include "app/StateDump.hpp"
#include "backend/headless/HeadlessApp.hpp"
#include "backend/sdl/SdlApp.hpp"
#include "backend/sdl/TtfLibrary.hpp"
#include "engine/Application.hpp"
#include "engine/Compat.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/PictureCache.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Random.hpp"
#include "engine/Resources.hpp"
#include "game/ads/DesktopIntentBridge.hpp"
#include "game/ads/HouseAdSdk.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/board/LevelFile.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/product/Product.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/scenes/HouseAdScreens.hpp"
#include "game/scenes/SaveNotice.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/scenes/ShareNotice.hpp"
#include "game/scenes/SplashScene.hpp"
#include "game/screen/PictureDetail.hpp"
#include "game/sound/SoundBank.hpp"
#include "game/sound/Wav.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

namespace app {

namespace {

std::string FromEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

void SetUpAssets(const Options& o) {
    std::string dir = !o.assetsDir.empty() ? o.assetsDir : FromEnv("GLIMMERFIZZ_ASSETS");
    if (dir.empty()) dir = InstallPaths::AssetsDir(backend::ExecutableDir());
    if (dir.empty()) engine::Log("Assets: no assets folder found; use --assets DIR");
    engine::Resources::SetRoot(dir);
    if (!dir.empty()) engine::Application::LoadSettings(dir + "/settings.cfg");
}

void SetUpPrefs(const Options& o) {
    std::string path = !o.prefsPath.empty() ? o.prefsPath : FromEnv("GLIMMERFIZZ_PREFS");
    // A headless run is a simulation: it never touches the player's own progress unless asked.
    if (path.empty() && o.headless) {
        engine::PlayerPrefs::OpenInMemory();
        return;
    }
    if (path.empty()) path = backend::DefaultPrefsPath();
    if (path.empty()) {
        engine::PlayerPrefs::OpenInMemory();
        return;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Making the store on a first start, or checking it on a later one, takes milliseconds that
    // a window spends better on its first frame: a window's store opens while SDL starts, and
    // its first read or write waits for it.
    if (o.headless || !o.screenshotPath.empty())
        engine::PlayerPrefs::Open(path);
    else
        engine::PlayerPrefs::OpenInBackground(path);
}

// Chooses the first scene and the level to play; "" and a message when the level is refused.
std::string ChooseStart(const Options& o, std::string& error, bool& bossLevel) {
    if (o.showcase) return "Showcase";
    if (o.scene == "home") return "HomeScene";
    if (o.scene == "map") {
        // Straight onto the map, as from the home screen: no star-marker move is pending.
        game::CameraMovement::StarPointMoveIndex = -1;
        return "MapScene";
    }
    // No level asked for: the player's own start, the splash and then the home screen.
    if (!o.level && !o.classicStage) return scenes::SPLASH_SCENE;
    bool classic = o.classicStage.has_value();
    int level = classic ? *o.classicStage : o.level.value_or(1);
    std::string file = classic ? "classic" : std::to_string(level);
    engine::Resources::Loaded loaded =
        engine::Resources::Load("Maps/" + file, game::LevelFile::MAX_BYTES);
    if (!loaded.error.empty()) {
        error = "level file Maps/" + file + " " + loaded.error;
        return "";
    }
    game::LevelFile parsed = game::LevelFile::Parse(file, loaded.text);
    if (!parsed.error.empty()) {
        error = "level file Maps/" + file + " refused: " + parsed.error;
        return "";
    }
    bossLevel = parsed.bossBranch;
    if (classic)
        game::PLayerInfo::PlayClassic(level);
    else
        game::PLayerInfo::PlayLevel(level);
    return "PlayScene";
}

} // namespace

int Main(int argc, char** argv) {
    // The engine knows the game by what it is given: name, version, folders and settings.
    game::Product::Install();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "glimmerfizz: " << parsed.error << "\n\n" << UsageText();
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::cout << UsageText();
        return 0;
    }
    if (o.version) {
        std::cout << "glimmerfizz " << engine::Application::Identity().version << "\n";
        return 0;
    }
    if (!o.exportAudioDir.empty()) {
        const bool written = sound::ExportAudio(o.exportAudioDir);
        if (written) std::cout << "Sounds written to " << o.exportAudioDir << "\n";
        return written ? 0 : 1;
    }
    // A bad script line refuses the whole game: a replay that skipped it would not be the game.
    InputScript script;
    if (!o.inputPath.empty()) {
        script = InputScript::Load(o.inputPath);
        if (!script.error().empty()) {
            std::cerr << "glimmerfizz: " << script.error() << "\n";
            return 2;
        }
    }
    auto beforeFrame = [&](double t) { script.FeedUntil(t); };
    if (o.seed)
        engine::Random::InitState(*o.seed);
    else
        engine::Random::SeedFromClock();
    SetUpAssets(o);
    // Before the first thread (the preference store's opening is one): it sets environment
    // variables.
    if (!o.headless && o.screenshotPath.empty()) backend::PrepareVideoEnvironment();
    SetUpPrefs(o);
    // An installed game finds DejaVu where the distribution keeps it.
    std::string fontDir = o.fontDir;
    if (fontDir.empty() && FromEnv("GLIMMERFIZZ_FONT_DIR").empty())
        fontDir = InstallPaths::FontDir(backend::ExecutableDir());

    // Desktop ads are our own house ads; sharing copies the invitation to the clipboard. Both
    // outlive the engine, whose objects hold their ad views.
    scenes::HouseAdScreens houseScreens;
    game::HouseAdSettings adSettings = game::HouseAdSettings::FromApplication();
    if (o.interstitialMinSeconds)
        adSettings.interstitialMinSeconds = float(*o.interstitialMinSeconds);
    game::HouseAdSdk houseAds(adSettings, houseScreens, o.seed ? *o.seed : std::random_device{}());
    game::AdSdk::Install(&houseAds);
    game::DesktopIntentBridge shareBridge(
        [](const std::string& text) { scenes::ShowNotice(text); });
    game::IntentBridge::Install(&shareBridge);
    // Both end with this function, whichever way it returns: nothing may reach them later.
    struct Uninstall {
        ~Uninstall() {
            game::AdSdk::Install(nullptr);
            game::IntentBridge::Install(nullptr);
        }
    } uninstall;

    // The pictures outlive the engine, whose objects hold them, and go with this function, so
    // no bake is left running or holding memory when the process ends.
    struct ReleasePictures {
        ~ReleasePictures() { art::SpriteBank::Reset(); }
    } releasePictures;

    engine::Engine engine;
    scenes::RegisterAll(engine);
    std::string startError;
    bool bossLevel = false;
    std::string first = ChooseStart(o, startError, bossLevel);
    if (first.empty()) {
        std::cerr << "glimmerfizz: " << startError << "\n";
        engine::PlayerPrefs::Close();
        return 1;
    }
    // The pictures take longest to make: draw them while SDL starts and the window opens.
    auto beginDrawing = [&] {
        const game::PictureDetail detail = game::PictureDetail::For(o.width, o.height);
        // A window's splash goes up with only its own pictures and draws the rest while its
        // bar fills. A headless run draws them all at once: its frames do not wait for the
        // clock, so its splash lasts its 120 frames whatever the machine.
        if (first == scenes::SPLASH_SCENE && !o.headless && o.screenshotPath.empty()) {
            // Splash pictures not kept from an earlier start mean its text was not kept either:
            // SDL_ttf loads meanwhile, rather than in the first frame.
            if (art::SpriteBank::BeginBakingSplash(detail)) backend::TtfLibrary::LoadInBackground();
        } else
            art::SpriteBank::BeginBaking(scenes::PicturesOf(first), bossLevel, detail);
    };
    auto onReady = [&] {
        engine.LoadSceneNow(first);
        if (!engine::PlayerPrefs::CanSave()) scenes::ShowSaveNotice();
        scenes::ShowSaveNoticeOnFailedWrites();
    };

    // --dump-state: one JSON line at each --at moment.
    std::ofstream dump;
    if (!o.dumpStatePath.empty()) {
        dump.open(o.dumpStatePath, std::ios::trunc);
        if (!dump) {
            std::cerr << "glimmerfizz: cannot write " << engine::Echo(o.dumpStatePath) << "\n";
            engine::PlayerPrefs::Close();
            return 1;
        }
    }
    size_t nextDump = 0;
    long framesRun = 0;
    auto afterFrame = [&](double t) {
        // Pictures drawn after the first frame, and sharper ones drawn for a grown window, go
        // on screen as soon as they are ready.
        art::SpriteBank::AfterFrame();
        // --frames in a window: quit after that many presented frames.
        if (!o.headless && o.screenshotPath.empty() && o.frames > 0 && ++framesRun >= o.frames)
            engine::Application::Quit();
        while (dump.is_open() && nextDump < o.at.size() && t + 1e-9 >= o.at[nextDump]) {
            dump << StateJson(o.at[nextDump]) << "\n";
            dump.flush();
            ++nextDump;
        }
    };

    int status;
    if (o.headless || !o.screenshotPath.empty()) {
        backend::HeadlessOptions h;
        h.width = o.width;
        h.height = o.height;
        h.frames = o.frames;
        h.fontDir = fontDir;
        h.step = 1.0 / o.hz;
        h.jitter = o.hzJitter;
        h.jitterSeed = o.seed.value_or(1);
        if (!o.screenshotPath.empty()) {
            h.screenshotPath = o.screenshotPath;
            h.screenshotAt = o.at.front();
        }
        if (!o.at.empty() && h.frames < 0) h.untilTime = o.at.back();
        beginDrawing();
        sound::SoundBank::BeginRendering();
        status = backend::RunHeadless(engine, h, onReady, beforeFrame, afterFrame);
    } else {
        backend::WindowOptions w;
        w.width = o.width;
        w.height = o.height;
        w.fontDir = fontDir;
        w.rememberPlacement = !o.sizeGiven;
        w.onSizeSettled = [](int width, int height) {
            art::SpriteBank::Rebake(game::PictureDetail::For(width, height));
        };
        // A stored cap outside what --fps accepts is ignored rather than obeyed.
        w.maxFps = [&o] {
            const int stored = engine::PlayerPrefs::GetInt(game::keys::MAX_FPS, 0);
            return o.fps ? *o.fps : (stored >= 10 && stored <= 1000 ? stored : 0);
        };
        w.wantsFrameAt = [&] {
            if (art::SpriteBank::Baking()) return 0.0;
            double at = script.NextTime();
            if (dump.is_open() && nextDump < o.at.size()) at = std::min(at, o.at[nextDump]);
            return at;
        };
        // A window keeps the pictures it draws for the next start; a headless run draws its own.
        if (backend::KeepsPictures())
            engine::PictureCache::Open(InstallPaths::CacheHome(), InstallPaths::PictureFolder(),
                                       InstallPaths::BuildName());
        // SDL starts no slower beside these threads (the keyboard's compose table, which made
        // it read its files a locked character at a time, is not read): the first frame's
        // pictures are drawn meanwhile. Sound is not in the first frame; it is made once SDL
        // is up, leaving the cores to SDL and the pictures until then.
        // In the page, with no second thread, nothing is drawn meanwhile: there it all starts
        // once SDL is up, as before.
        if (engine::HAS_THREADS) {
            beginDrawing();
            w.onVideoStarted = [] { sound::SoundBank::BeginRendering(); };
        } else {
            w.onVideoStarted = [&] {
                beginDrawing();
                sound::SoundBank::BeginRendering();
            };
        }
        status = backend::RunWindowed(engine, w, onReady, beforeFrame, afterFrame);
    }
    backend::TtfLibrary::FinishLoading();
    engine::PlayerPrefs::SetWriteFailureHandler(nullptr);
    engine::PlayerPrefs::Close();
    return status;
}

} // namespace app
