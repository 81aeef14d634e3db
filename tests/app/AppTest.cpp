// The game started as a program: outside files that are not what they claim (a folder, a FIFO,
// a device, a file that cannot be read) are refused at once, never waited on or read whole.

#include "engine/Application.hpp"
#include "support/Harness.hpp"
#include "support/PlayHarness.hpp"
#include "support/Process.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using test::Quote;
using test::RunResult;

// Runs the game at most 20 s (a start-up that blocks is killed and fails), capturing what it
// writes to stderr; `prefix` runs it (setpriv, env). The assets folder is the caller's.
RunResult RunGame(const std::string& arguments, const std::string& prefix = "") {
    return test::RunCommand(prefix + "env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen " +
                            "timeout -s KILL 20 " + Quote(GF_GAME_EXE) + " " + arguments +
                            " 2>&1 >/dev/null");
}

// Root reads and writes any file whatever its mode, so the tests of modes run the game as
// "nobody" then: the prefix for that, or "" when not root. Empty optional when nobody cannot
// run the game from where it was built (a checkout inside a private home folder).
std::optional<std::string> AsNobody() {
    if (geteuid() != 0) return std::string();
    const std::string prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    if (test::RunCommand(prefix + "test -x " + Quote(GF_GAME_EXE)).exitCode != 0)
        return std::nullopt;
    return prefix;
}

// An assets folder holding level 7 only.
struct Assets {
    test::TempDir dir;
    Assets() {
        fs::create_directories(dir.path() / "Maps");
        std::ofstream(dir.File("Maps/7")) << test::FilledLevel(1);
    }
    std::string Args() const { return "--assets " + Quote(dir.path().string()); }
};

} // namespace

TEST(App, SpecialFilesAsInputScriptsAreRefused) {
    Assets assets;
    test::TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::ofstream(dir.File("huge")) << std::string(33 * 1024 * 1024, '#');
    const struct {
        std::string input;
        const char* reason;
    } cases[] = {
        {dir.path().string(), "is not a regular file"},
        {dir.File("fifo"), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir.File("huge"), "is larger than"},
        {dir.File("missing"), "not found"},
    };
    for (const auto& c : cases) {
        RunResult r =
            RunGame(assets.Args() + " --headless --level 7 --frames 3 --input " + Quote(c.input));
        EXPECT_EQ(r.exitCode, 2) << c.input << ": " << r.output;
        EXPECT_NE(r.output.find(c.input + ": " + c.reason), std::string::npos) << r.output;
    }
    for (const char* option : {"--prefs", "--assets", "--input", "--export-audio"}) {
        RunResult r = RunGame(assets.Args() + " --headless --level 7 --frames 3 " + option + " ''");
        EXPECT_EQ(r.exitCode, 2) << option << ": " << r.output;
    }
}

TEST(App, ARunLongerThanADayOfGameTimeIsRefusedWithTheUsage) {
    for (const char* args : {"--headless --at 1e9", "--headless --frames 100000000000"}) {
        RunResult r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args << ": " << r.output;
        EXPECT_NE(r.output.find("more than a day of game time"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("Usage: glimmerfizz"), std::string::npos) << r.output;
    }
}

TEST(App, SettingsThatAreNoRegularFileLeaveTheDefaults) {
    Assets assets;
    ASSERT_EQ(mkfifo(assets.dir.File("settings.cfg").c_str(), 0600), 0);
    RunResult fifo = RunGame(assets.Args() + " --headless --level 7 --frames 3");
    EXPECT_EQ(fifo.exitCode, 0) << fifo.output;
    EXPECT_NE(fifo.output.find("settings.cfg is not a regular file; built-in settings apply"),
              std::string::npos)
        << fifo.output;
    fs::remove(assets.dir.File("settings.cfg"));
    std::ofstream(assets.dir.File("settings.cfg")) << std::string(100'000, '#');
    RunResult big = RunGame(assets.Args() + " --headless --level 7 --frames 3");
    EXPECT_EQ(big.exitCode, 0) << big.output;
    EXPECT_NE(big.output.find("settings.cfg is larger than 65536 bytes"), std::string::npos)
        << big.output;
}

// The interstitial cap of one run: the option wins over the settings file, and 0 lets the first
// interstitial fill at once.
TEST(App, TheInterstitialCapOptionReplacesTheSettingForOneRun) {
    Assets assets;
    std::ofstream(assets.dir.File("settings.cfg")) << "interstitial_min_seconds = 600\n";
    const std::string run = assets.Args() + " --headless --seed 3 --level 7 --frames 150";
    RunResult capped = RunGame(run);
    EXPECT_NE(capped.output.find("frequency cap: the session is younger than 600 s"),
              std::string::npos)
        << capped.output;
    RunResult open = RunGame(run + " --interstitial-min-seconds 0");
    EXPECT_EQ(open.output.find("frequency cap"), std::string::npos) << open.output;
    EXPECT_NE(open.output.find("HandleInterstitialLoaded event received."), std::string::npos)
        << open.output;
}

TEST(App, LevelFilesThatCannotBeLoadedSaySo) {
    Assets assets;
    test::TempDir outside;
    std::ofstream(outside.File("7")) << test::FilledLevel(1);
    fs::remove(assets.dir.File("Maps/7"));
    fs::create_symlink(outside.File("7"), assets.dir.File("Maps/7"));
    RunResult link = RunGame(assets.Args() + " --headless --level 7 --frames 3");
    EXPECT_EQ(link.exitCode, 1) << link.output;
    EXPECT_NE(link.output.find("level file Maps/7 leads outside the assets folder"),
              std::string::npos)
        << link.output;

    RunResult missing = RunGame(assets.Args() + " --headless --level 8 --frames 3");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("level file Maps/8 not found"), std::string::npos)
        << missing.output;

    // Root reads any file whatever its mode: run the game as "nobody" then.
    fs::remove(assets.dir.File("Maps/7"));
    std::ofstream(assets.dir.File("Maps/7")) << test::FilledLevel(1);
    ASSERT_EQ(chmod(assets.dir.File("Maps/7").c_str(), 0), 0);
    chmod(assets.dir.path().c_str(), 0755);
    chmod(assets.dir.File("Maps").c_str(), 0755);
    const std::optional<std::string> asNobody = AsNobody();
    if (!asNobody) GTEST_SKIP() << "user nobody cannot run " << GF_GAME_EXE;
    RunResult unreadable = RunGame(assets.Args() + " --headless --level 7 --frames 3", *asNobody);
    EXPECT_EQ(unreadable.exitCode, 1) << unreadable.output;
    EXPECT_NE(unreadable.output.find("level file Maps/7 cannot be read (Permission denied)"),
              std::string::npos)
        << unreadable.output;
}

TEST(App, AReadOnlyStoreIsReportedOnceAtStart) {
    Assets assets;
    test::TempDir dir;
    const std::string store = dir.File("prefs.sqlite");
    RunResult first =
        RunGame(assets.Args() + " --headless --level 7 --frames 3 --prefs " + Quote(store));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(chmod(store.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    chmod(assets.dir.path().c_str(), 0755);
    chmod(assets.dir.File("Maps").c_str(), 0755);
    chmod(assets.dir.File("Maps/7").c_str(), 0644);
    const std::optional<std::string> asNobody = AsNobody();
    if (!asNobody) GTEST_SKIP() << "user nobody cannot run " << GF_GAME_EXE;
    RunResult r = RunGame(
        assets.Args() + " --headless --level 7 --frames 30 --prefs " + Quote(store), *asNobody);
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string line = "is read-only; progress cannot be saved this session";
    const size_t at = r.output.find(line);
    EXPECT_NE(at, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(line, at + 1), std::string::npos) << "said once";
}

// Without --prefs a game in a window keeps the player's progress where it always has: the
// per-user data folder's Glimmerfizz/Glimmerfizz/prefs.sqlite.
TEST(App, TheProgressIsKeptInThePlayersOwnFolder) {
    Assets assets;
    test::TempDir data, cache;
    RunResult r = RunGame(assets.Args() + " --level 7 --frames 30",
                          "XDG_DATA_HOME=" + Quote(data.path().string()) +
                              " XDG_CACHE_HOME=" + Quote(cache.path().string()) + " ");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(data.path()))
        if (entry.is_regular_file())
            files.push_back(entry.path().lexically_relative(data.path()).string());
    EXPECT_EQ(files, (std::vector<std::string>{"Glimmerfizz/Glimmerfizz/prefs.sqlite"}));
}

// On a real X display the window shows the product's name and carries the package identifier
// as its class, by which desktops find its menu entry and icon. Needs Xvfb and the X utilities.
TEST(App, TheWindowIsNamedAndClassedAfterTheGamesIdentity) {
    if (test::RunCommand("command -v xvfb-run xwininfo xprop >/dev/null").exitCode != 0)
        GTEST_SKIP() << "xvfb-run, xwininfo or xprop is missing";
    Assets assets;
    test::TempDir data, cache;
    // Polls the top-level windows until one has a class, then ends the game.
    const std::string script =
        "env -u SDL_VIDEODRIVER -u SDL_VIDEO_X11_WMCLASS -u SDL_VIDEO_WAYLAND_WMCLASS "
        "SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" +
        Quote(data.path().string()) + " XDG_CACHE_HOME=" + Quote(cache.path().string()) + " " +
        Quote(GF_GAME_EXE) + " " + assets.Args() +
        " --level 7 --frames 3000 >/dev/null 2>&1 & game=$!\n"
        "for i in $(seq 150); do\n"
        "  out=$(for w in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do\n"
        "    xprop -id \"$w\" WM_CLASS WM_NAME; done | grep -v 'not found')\n"
        "  case \"$out\" in *WM_CLASS*) break ;; esac\n"
        "  sleep 0.1\n"
        "done\n"
        "kill $game; wait $game\n"
        "printf '%s\\n' \"$out\"\n";
    const RunResult r = test::RunCommand(
        "timeout -s KILL 60 xvfb-run -a -s '-screen 0 800x1000x24' sh -c " + Quote(script));
    const std::string id(engine::Application::Identity().identifier);
    const std::string name(engine::Application::Identity().productName);
    EXPECT_NE(r.output.find("WM_CLASS(STRING) = \"" + id + "\", \"" + id + "\""), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("WM_NAME(STRING) = \"" + name + "\""), std::string::npos) << r.output;
}

// The picture cache's folders below the cache home are the game's: one that is a symbolic link
// (to the player's documents, say) is neither cleaned nor written into, and the game plays on
// without kept pictures.
TEST(App, APictureCacheFolderThatIsALinkIsLeftAlone) {
    for (const char* linked : {"glimmerfizz/pictures", "glimmerfizz"}) {
        Assets assets;
        test::TempDir cache, target, prefs;
        fs::create_directories(target.path() / "docs");
        test::WriteFile((target.path() / "docs" / "letter").string(), "dear");
        const fs::path link = cache.path() / linked;
        fs::create_directories(link.parent_path());
        fs::create_directory_symlink(target.path(), link);
        RunResult r = RunGame(assets.Args() + " --level 7 --frames 200 --prefs " +
                                  Quote(prefs.File("prefs.sqlite")),
                              "XDG_CACHE_HOME=" + Quote(cache.path().string()) + " ");
        EXPECT_EQ(r.exitCode, 0) << linked << ": " << r.output;
        EXPECT_EQ(test::ReadFile((target.path() / "docs" / "letter").string()), "dear") << linked;
        std::vector<std::string> inTarget;
        for (const auto& entry : fs::recursive_directory_iterator(target.path()))
            inTarget.push_back(entry.path().lexically_relative(target.path()).string());
        EXPECT_EQ(inTarget, (std::vector<std::string>{"docs", "docs/letter"})) << linked;
        EXPECT_NE(r.output.find("is a symbolic link; pictures are drawn and not kept this run"),
                  std::string::npos)
            << linked << ": " << r.output;
    }
}

// A FIFO where a kept picture was must not hold the start up: it is drawn over.
TEST(App, AFifoInThePictureCacheDoesNotHoldUpTheStart) {
    Assets assets;
    test::TempDir cache, prefs;
    const std::string run =
        assets.Args() + " --level 7 --frames 60 --prefs " + Quote(prefs.File("prefs.sqlite"));
    const std::string env = "XDG_CACHE_HOME=" + Quote(cache.path().string()) + " ";
    ASSERT_EQ(RunGame(run, env).exitCode, 0);
    std::vector<fs::path> pictures;
    for (const auto& entry :
         fs::recursive_directory_iterator(cache.path() / "glimmerfizz" / "pictures"))
        if (entry.is_regular_file() && entry.path().extension() != ".held")
            pictures.push_back(entry.path());
    ASSERT_FALSE(pictures.empty()) << "the first run kept pictures";
    for (const fs::path& picture : pictures) {
        fs::remove(picture);
        ASSERT_EQ(mkfifo(picture.c_str(), 0600), 0);
    }
    RunResult r = RunGame(run, env);
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

// The splash's state line ends with its bar and the share of home's pictures drawn: a window
// draws them after the first frame, the bar never ahead of them; a headless run has them all
// from the start, so its bar fills by the frame count alone.
TEST(App, TheSplashLineTellsTheBarAndThePicturesDrawn) {
    test::TempDir dir, cache;
    const struct {
        const char* mode;
        double barAtHalfSecond; // negative: only never ahead of the pictures
    } cases[] = {{"--headless", 31.0 / 120.0}, {"--frames 100", -1}};
    for (const auto& c : cases) {
        const std::string out = dir.File("splash.jsonl");
        RunResult r = RunGame(std::string(c.mode) + " --prefs " + Quote(dir.File("p.sqlite")) +
                                  " --dump-state " + Quote(out) + " --at 0.5,1.2",
                              "env XDG_CACHE_HOME=" + Quote(cache.path().string()) + " ");
        ASSERT_EQ(r.exitCode, 0) << c.mode << "\n" << r.output;
        std::ifstream lines(out);
        std::string line;
        for (const double at : {0.5, 1.2}) {
            ASSERT_TRUE(std::getline(lines, line)) << c.mode;
            float bar = -1, pictures = -1;
            const size_t field = line.find("\"loadbar\": ");
            ASSERT_NE(field, std::string::npos) << c.mode << ": " << line;
            ASSERT_EQ(std::sscanf(line.c_str() + field, "\"loadbar\": %f, \"pictures\": %f", &bar,
                                  &pictures),
                      2)
                << line;
            EXPECT_LE(bar, pictures) << c.mode << " at " << at;
            if (at > 1) {
                EXPECT_EQ(pictures, 1.0f) << c.mode << ": drawn well within a second";
            } else if (c.barAtHalfSecond >= 0) {
                EXPECT_NEAR(bar, c.barAtHalfSecond, 1e-4) << c.mode;
            }
        }
    }
}
