// The game itself, run headless at the screen sizes players have: it renders each screenshot
// and its --dump-state layout puts every button and the whole board inside the window.

#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int RunGame(const std::string& arguments) {
    std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen " + Quote(GF_GAME_EXE) +
                          " --assets " + Quote(std::string(GF_SOURCE_DIR) + "/assets") + " " +
                          arguments + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

TEST(ScreenshotLayout, EveryButtonAndTheBoardLieInsideTheWindow) {
    struct Size {
        int w, h;
    } sizes[] = {{480, 800}, {720, 1280}, {1080, 2160}, {1440, 2160}, {1536, 2048}, {1280, 720}};
    test::TempDir dir;
    for (Size s : sizes) {
        std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(name);
        std::string png = dir.File(name + ".png"), dump = dir.File(name + ".jsonl");
        ASSERT_EQ(RunGame("--seed 3 --level 7 --size " + name + " --screenshot " + Quote(png) +
                          " --dump-state " + Quote(dump) + " --at 3"),
                  0);
        EXPECT_GT(std::filesystem::file_size(png), 10000u) << "a real picture was written";
        std::string line = FirstLine(dump);
        EXPECT_NE(
            line.find("\"window\": [" + std::to_string(s.w) + ", " + std::to_string(s.h) + "]"),
            std::string::npos);
        size_t at = line.find("\"layout\": {");
        ASSERT_NE(at, std::string::npos);
        std::string layout = line.substr(at);
        static const std::regex entry(
            R"re("([^"]+)": \[(-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+)\])re");
        int buttons = 0;
        bool board = false;
        for (std::sregex_iterator it(layout.begin(), layout.end(), entry), end; it != end; ++it) {
            const std::smatch& m = *it;
            float x = std::stof(m[2]), y = std::stof(m[3]), w = std::stof(m[4]),
                  h = std::stof(m[5]);
            EXPECT_TRUE(w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= float(s.w) + 0.5f &&
                        y + h <= float(s.h) + 0.5f)
                << m[1] << " at [" << x << ", " << y << ", " << w << ", " << h << "]";
            board = board || m[1] == "board";
            buttons += m[1] != "board" && m[1] != "topBar" && m[1] != "boosterRow";
        }
        EXPECT_TRUE(board);
        EXPECT_GE(buttons, 3) << "the pause button and both boosters are listed";
    }
}

} // namespace
