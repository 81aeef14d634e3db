// An installed game finds its assets under its own prefix, wherever that prefix is, and a
// build tree anywhere finds the assets of the sources it was built from.

#include "app/InstallPaths.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(InstallPaths, AssetsAreFoundNextToTheBinaryUnderThePrefixOrInTheSources) {
    test::TempDir root;
    const fs::path prefix = root.path() / "opt" / "games";
    fs::create_directories(prefix / "bin");
    const std::string bin = (prefix / "bin").string() + "/";

    // Nothing installed yet: the sources' own folder.
    EXPECT_EQ(app::InstallPaths::AssetsDir(bin),
              fs::canonical(fs::path(GF_SOURCE_DIR) / "assets").string());

    fs::create_directories(prefix / "share" / "glimmerfizz" / "assets" / "Maps");
    EXPECT_EQ(app::InstallPaths::AssetsDir(bin),
              fs::canonical(prefix / "share" / "glimmerfizz" / "assets").string());

    // A folder beside the binary wins over the prefix's share/.
    fs::create_directories(prefix / "bin" / "assets");
    EXPECT_EQ(app::InstallPaths::AssetsDir(bin), fs::canonical(prefix / "bin" / "assets").string());
}

TEST(InstallPaths, FontsUnderThePrefixComeBeforeTheSystemFolders) {
    test::TempDir root;
    fs::create_directories(root.path() / "bin");
    const std::string bin = (root.path() / "bin").string() + "/";
    auto candidates = app::InstallPaths::FontCandidates(bin);
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.front(), (root.path() / "bin" / "../share/glimmerfizz/fonts").string());

    const fs::path fonts = root.path() / "share" / "glimmerfizz" / "fonts";
    fs::create_directories(fonts);
    std::ofstream(fonts / "DejaVuSans.ttf") << "font";
    EXPECT_EQ(app::InstallPaths::FontDir(bin), fs::canonical(fonts).string());
}
