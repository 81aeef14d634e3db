// The game itself, run headless at the screen sizes players have: it renders each screenshot
// and its --dump-state layout puts every button and the whole board inside the window.

#include "support/Harness.hpp"
#include "support/Process.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>

namespace {

// Each size is one run of the game that writes a picture and a text dump. The rectangles are then
// read out of the dump with a regular expression and held against the window size given on the
// command line.
TEST(ScreenshotLayout, EveryButtonAndTheBoardLieInsideTheWindow) {
    struct Size {
        int w, h;
    } sizes[] = {{480, 800},   {360, 640},  {720, 1280},  {1080, 2155}, {1080, 2160}, {1080, 2400},
                 {1440, 3200}, {480, 1040}, {1440, 2160}, {1536, 2048}, {1280, 720},  {1100, 600}};
    test::TempDir dir;
    // The board's frame has one shape on every screen: it is never stretched.
    float boardRatio = 0;
    // Playing at 3 s; at 6 s paused by the back key, with the pause panel's native ad loaded.
    const std::string keys = dir.File("keys.txt");
    // The key comes at 4 s, between the two moments dumped at 3 s and 6 s, so one run shows both
    // states.
    test::WriteFile(keys, "4.0 key escape\n");
    for (Size s : sizes) {
        std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(name);
        std::string png = dir.File(name + ".png"), dump = dir.File(name + ".jsonl");
        // Asserted, because everything below reads the files this run writes.
        ASSERT_EQ(test::RunGame("--seed 3 --level 7 --size " + name + " --input " +
                                test::Quote(keys) + " --screenshot " + test::Quote(png) +
                                " --dump-state " + test::Quote(dump) + " --at 3,6")
                      .exitCode,
                  0);
        EXPECT_GT(std::filesystem::file_size(png), 10000u) << "a real picture was written";
        std::string text = test::ReadFile(dump);
        for (int moment = 0; moment < 2; ++moment) {
            SCOPED_TRACE(moment ? "paused" : "playing");
            // The dump holds one line for each --at moment, and each round takes the first line
            // off the text. Without the check for a missing line break, npos + 1 would wrap to 0
            // and the playing line would be read again as the paused one.
            size_t end = text.find('\n');
            std::string line = text.substr(0, end);
            text = end == std::string::npos ? "" : text.substr(end + 1);
            // GameState is 0 while playing and 1 while paused, which proves that the key took
            // effect.
            EXPECT_NE(line.find("\"GameState\": " + std::string(moment ? "1" : "0")),
                      std::string::npos);
            EXPECT_NE(
                line.find("\"window\": [" + std::to_string(s.w) + ", " + std::to_string(s.h) + "]"),
                std::string::npos);
            size_t at = line.find("\"layout\": {");
            ASSERT_NE(at, std::string::npos);
            // Cutting here keeps anything written before the layout out of the matches. The string
            // needs a name because the iterator and its matches point into it.
            std::string layout = line.substr(at);
            // An entry is a name and four numbers: x, y, width, height. The raw string needs its
            // own delimiter, since the pattern itself contains a bracket followed by a quote,
            // which would end a plain one.
            static const std::regex entry(
                R"re("([^"]+)": \[(-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+)\])re");
            int buttons = 0;
            bool board = false;
            float barMid = -1, pauseMid = -1, pauseSide = 0;
            for (std::sregex_iterator it(layout.begin(), layout.end(), entry), stop; it != stop;
                 ++it) {
                const std::smatch& m = *it;
                float x = std::stof(m[2]), y = std::stof(m[3]), w = std::stof(m[4]),
                      h = std::stof(m[5]);
                // Half a pixel of rounding is allowed at the right and bottom edges only: in a
                // window 480 wide, a right edge at 480.4 passes and 480.6 fails, while a left edge
                // below 0 fails at once.
                EXPECT_TRUE(w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= float(s.w) + 0.5f &&
                            y + h <= float(s.h) + 0.5f)
                    << m[1] << " at [" << x << ", " << y << ", " << w << ", " << h << "]";
                board = board || m[1] == "board";
                if (m[1] == "board") {
                    if (boardRatio == 0) boardRatio = w / h;
                    EXPECT_NEAR(w / h, boardRatio, 0.003f) << "the board is stretched";
                }
                if (m[1] == "topBar") barMid = x + w / 2;
                // The comma joins both assignments under the one condition. The side stays 0 when
                // no pause button is listed.
                if (m[1] == "PauseButton") pauseMid = x + w / 2, pauseSide = h;
                // Whatever is not one of these three areas counts as a button, so a new area that
                // is not a button has to be excluded here as well.
                buttons += m[1] != "board" && m[1] != "topBar" && m[1] != "boosterRow";
            }
            EXPECT_TRUE(board);
            // While playing, the pause button sits in the middle of the bar, between the level
            // and the clock.
            if (!moment) {
                // Shows that the button was found at all before its place is judged.
                ASSERT_GT(pauseSide, 0);
                // It may be off by its own height at most: with the bar's middle at 240 and a
                // button 60 high, a middle from 180 to 300 passes.
                EXPECT_LE(std::fabs(pauseMid - barMid), pauseSide) << "pause at " << pauseMid;
            }
            EXPECT_GE(buttons, moment ? 5 : 3)
                << "the pause button and the boosters, then the pause panel's buttons";
            if (moment) {
                EXPECT_NE(layout.find("\"NativeAdPanel\""), std::string::npos);
            }
        }
    }
}

// The same bounds check for the two screens outside play, which need no key input and are dumped
// at a single moment.
TEST(ScreenshotLayout, HomeAndMapButtonsLieInsideTheWindow) {
    struct Size {
        int w, h;
    } sizes[] = {{480, 800},   {360, 640},  {720, 1280},  {1080, 2155}, {1080, 2160}, {1080, 2400},
                 {1440, 3200}, {480, 1040}, {1440, 2160}, {1536, 2048}, {1280, 720},  {1100, 600}};
    test::TempDir dir;
    for (const char* scene : {"home", "map"}) {
        for (Size s : sizes) {
            std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
            // The scene is added to the trace because the name holds the size alone.
            SCOPED_TRACE(std::string(scene) + " " + name);
            std::string png = dir.File(name + ".png"), dump = dir.File(name + ".jsonl");
            ASSERT_EQ(test::RunGame("--seed 3 --scene " + std::string(scene) + " --size " + name +
                                    " --screenshot " + test::Quote(png) + " --dump-state " +
                                    test::Quote(dump) + " --at 3")
                          .exitCode,
                      0);
            EXPECT_GT(std::filesystem::file_size(png), 10000u);
            // With one --at moment the whole file serves as the line.
            std::string line = test::ReadFile(dump);
            // Asserted because substr throws when given npos.
            size_t at = line.find("\"layout\": {");
            ASSERT_NE(at, std::string::npos);
            std::string layout = line.substr(at);
            // The same pattern as in the test above, so a change to the dump's format has to reach
            // both.
            static const std::regex entry(
                R"re("([^"]+)": \[(-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+)\])re");
            int listed = 0;
            for (std::sregex_iterator it(layout.begin(), layout.end(), entry), stop; it != stop;
                 ++it) {
                const std::smatch& m = *it;
                float x = std::stof(m[2]), y = std::stof(m[3]), w = std::stof(m[4]),
                      h = std::stof(m[5]);
                EXPECT_TRUE(w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= float(s.w) + 0.5f &&
                            y + h <= float(s.h) + 0.5f)
                    << m[1] << " at [" << x << ", " << y << ", " << w << ", " << h << "]";
                ++listed;
            }
            // Without this an empty layout would pass, as the loop would have checked nothing.
            EXPECT_GE(listed, 1) << "the screen's buttons are listed";
        }
    }
}

} // namespace
