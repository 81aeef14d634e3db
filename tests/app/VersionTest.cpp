// The version is written once, in CMake's project(VERSION): the game's --version and the
// AppStream data that the install ships both say it.

#include "engine/Application.hpp"
#include "support/Process.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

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

} // namespace
