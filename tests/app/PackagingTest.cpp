// What the install ships beside the game says what the game says of itself: the version written
// once in CMake's project(VERSION), and the name and package identifier of the game's identity
// in the menu entry and the AppStream data.

#include "engine/Application.hpp"
#include "support/Process.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The file's lines without their indentation.
std::set<std::string> Lines(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.insert(line.substr(std::min(line.find_first_not_of(' '), line.size())));
    return lines;
}

TEST(Version, VersionAndAppStreamDataFollowTheProjectVersion) {
    EXPECT_EQ(engine::Application::Identity().version, GF_PROJECT_VERSION);
    const test::RunResult run = test::RunCommand(test::Quote(GF_GAME_EXE) + " --version");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, std::string("glimmerfizz ") + GF_PROJECT_VERSION + "\n");
    const std::string metainfo = test::ReadFile(GF_METAINFO);
    EXPECT_NE(metainfo.find(std::string("<release version=\"") + GF_PROJECT_VERSION + "\""),
              std::string::npos)
        << metainfo;
    EXPECT_EQ(metainfo.find('@'), std::string::npos) << "a placeholder was left unfilled";
}

// A desktop finds the menu entry, the icon and the AppStream data of a window by the package
// identifier: the files are named after it and name it, and show the product's name.
TEST(Packaging, TheMenuEntryAndAppStreamDataCarryTheGamesIdentity) {
    const std::string name(engine::Application::Identity().productName);
    const std::string id(engine::Application::Identity().identifier);
    ASSERT_FALSE(id.empty());
    const struct {
        const char* path;
        std::vector<std::string> lines;
    } files[] = {
        {GF_DESKTOP_ENTRY,
         {"Name=" + name, "Icon=" + id, "StartupWMClass=" + id, "Exec=glimmerfizz"}},
        {GF_METAINFO,
         {"<id>" + id + "</id>", "<name>" + name + "</name>",
          "<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"}},
    };
    for (const auto& file : files) {
        const std::string stem = std::filesystem::path(file.path).filename().string();
        EXPECT_EQ(stem.rfind(id + ".", 0), 0u) << stem;
        const std::string text = test::ReadFile(file.path);
        ASSERT_FALSE(text.empty()) << file.path;
        const std::set<std::string> lines = Lines(text);
        for (const std::string& line : file.lines)
            EXPECT_EQ(lines.count(line), 1u) << line << " in " << stem;
        EXPECT_EQ(text.find('@'), std::string::npos) << stem << ": a placeholder was left unfilled";
    }
}

} // namespace
