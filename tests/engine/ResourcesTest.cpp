/*
 * Checks how Resources turns an asset name into text: which names it refuses, that inline texts
 * come before files, and that links cannot lead out of the root folder. The root and the inline
 * texts are shared state, so the fixture gives each test a new temporary folder as root and resets
 * both afterwards. Most tests write files with WriteAsset, load them with LoadText and compare the
 * captured log. The log lines are compared exactly, so rewording a message means changing the
 * tests too.
 */
#include "engine/Resources.hpp"

#include "engine/Log.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs this writable string,
        // which holds the real path afterwards.
        std::string pattern = (fs::path(testing::TempDir()) / "assetsXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Resources::SetRoot(dir_.string());
        Resources::ClearInline();
    }
    void TearDown() override {
        Resources::SetRoot("");
        Resources::ClearInline();
        // With an error code remove_all reports a failure here instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void WriteAsset(const std::string& name, const std::string& text) {
        const fs::path file = dir_ / name;
        // Lets a name such as "Maps/12" be written without creating "Maps" first. The file is
        // opened in binary so that line ends reach the disk unchanged and texts can be compared
        // byte for byte.
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path dir_;
};

} // namespace

TEST_F(ResourcesTest, RefusesNamesThatCouldLeaveTheFolder) {
    // This is the file "Maps/../secret" names once its dots are folded away, so its text must not
    // come back below.
    WriteAsset("secret", "must not be read");
    struct Case {
        std::string_view name;
        std::string_view logLine;
    };
    const Case cases[] = {
        {"../x", R"(Resources: refused asset name "../x")"},
        {"/etc/passwd", R"(Resources: refused asset name "/etc/passwd")"},
        {"a//b", R"(Resources: refused asset name "a//b")"},
        {"a\\b", R"(Resources: refused asset name "a\\b")"},
        {"Maps/1;rm", R"(Resources: refused asset name "Maps/1;rm")"},
        {"Maps/1\nResources: fake", R"(Resources: refused asset name "Maps/1\nResources: fake")"},
        {"", R"(Resources: refused asset name "")"},
        {".", R"(Resources: refused asset name ".")"},
        {"Maps/../secret", R"(Resources: refused asset name "Maps/../secret")"},
        {"Maps/", R"(Resources: refused asset name "Maps/")"},
        {"Maps/12.txt", R"(Resources: refused asset name "Maps/12.txt")"},
        {"Maps/ 12", R"(Resources: refused asset name "Maps/ 12")"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Resources::IsValidName(c.name)) << c.logLine;
        // A new capture for each case, opened after IsValidName has run, so the single expected
        // line must come from this LoadText call.
        LogCapture log;
        EXPECT_EQ(Resources::LoadText(c.name), "") << c.logLine;
        EXPECT_EQ(log.Lines(), std::vector<std::string>({std::string(c.logLine)}));
    }
    // Letters, digits, "-" and "_" are accepted, with single slashes between parts; neither a
    // folder nor a second character is required.
    for (std::string_view name : {"Maps/12", "classic", "a-b_c/D9/x", "-"}) {
        EXPECT_TRUE(Resources::IsValidName(name)) << name;
    }
}

TEST_F(ResourcesTest, ReadsFilesAndPrefersInlineTexts) {
    WriteAsset("Maps/12", "1 2 3\n4 5 6\n");
    WriteAsset("Maps/13", "from file");
    WriteAsset("Maps/empty", "");
    // "Maps/13" now exists both as a file and inline, which makes the precedence visible;
    // "Maps/99" has no file at all.
    Resources::SetInline("Maps/13", "inline");
    Resources::SetInline("Maps/99", "inline only");

    LogCapture log;
    EXPECT_EQ(Resources::Root(), dir_.string());
    EXPECT_EQ(Resources::LoadText("Maps/12"), "1 2 3\n4 5 6\n");
    EXPECT_EQ(Resources::LoadText("Maps/13"), "inline");
    EXPECT_EQ(Resources::LoadText("Maps/99"), "inline only");
    // An empty file and a missing asset both load as empty text. Only the empty log checked below
    // tells them apart.
    EXPECT_EQ(Resources::LoadText("Maps/empty"), "");
    EXPECT_TRUE(log.Lines().empty());

    // The file must show through again, so the earlier inline result may not be remembered per
    // name.
    Resources::ClearInline();
    EXPECT_EQ(Resources::LoadText("Maps/13"), "from file");
}

TEST_F(ResourcesTest, MissingAssetGivesEmptyTextAndOneLine) {
    WriteAsset("Maps/1", "x");
    LogCapture log;
    // A folder is not an asset, and with no root only inline texts exist.
    EXPECT_EQ(Resources::LoadText("Maps/404"), "");
    EXPECT_EQ(Resources::LoadText("Maps"), "");
    Resources::SetRoot("");
    EXPECT_EQ(Resources::LoadText("Maps/1"), "");
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>({R"(Resources: asset "Maps/404" not found)",
                                        R"(Resources: asset "Maps" is not a regular file)",
                                        R"(Resources: asset "Maps/1" not found)"}));
}

TEST_F(ResourcesTest, FindsTheAssetsFolderUpToTwoLevelsUp) {
    // The search may look in release, then build, then dir_, which is exactly two levels up.
    const fs::path exeDir = dir_ / "build" / "release";
    fs::create_directories(exeDir);
    EXPECT_EQ(Resources::FindAssetsDir(exeDir.string()), "");

    // Created nearest last, so each step checks that the nearer folder wins.
    for (const fs::path& assets : {dir_ / "assets", dir_ / "build" / "assets", exeDir / "assets"}) {
        fs::create_directories(assets);
        // The result is compared in canonical form because the temporary folder may itself be
        // reached through a link, which would make the plain paths differ.
        EXPECT_EQ(Resources::FindAssetsDir(exeDir.string()), fs::canonical(assets).string());
    }
}

// A symbolic link is followed only while it stays inside the assets folder, whatever the link
// or folder on the way.
TEST_F(ResourcesTest, LinksThatLeaveTheAssetsFolderAreRefused) {
    WriteAsset("Maps/1", "inside");
    // A sibling of the root whose path begins with the root's own path, as "assetsAbc-outside"
    // does with "assetsAbc". A containment check that only compared string prefixes would wrongly
    // accept it.
    const fs::path outside = dir_.parent_path() / (dir_.filename().string() + "-outside");
    fs::create_directories(outside);
    std::ofstream(outside / "secret") << "outside";
    fs::create_symlink(dir_ / "Maps" / "1", dir_ / "Maps" / "2");
    fs::create_symlink(outside / "secret", dir_ / "Maps" / "3");
    fs::create_symlink(outside, dir_ / "Elsewhere");
    // A relative target is resolved from the folder holding the link: the first ".." leaves Maps,
    // the second leaves the root.
    fs::create_symlink("../../" + dir_.filename().string() + "-outside/secret",
                       dir_ / "Maps" / "4");
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("Maps/2"), "inside");
    for (const char* name : {"Maps/3", "Elsewhere/secret", "Maps/4"}) {
        log.Clear();
        EXPECT_EQ(Resources::LoadText(name), "") << name;
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"Resources: asset \"" + std::string(name) +
                                                        "\" leads outside the assets folder"});
    }
    // This folder lies beside dir_, not in it, so TearDown does not remove it.
    std::error_code ec;
    fs::remove_all(outside, ec);
}
