// The command line: accepted forms and clear refusals.

#include "app/Options.hpp"

#include <gtest/gtest.h>

using app::ParseOptions;

TEST(Options, AcceptsTheDocumentedForms) {
    auto r = ParseOptions({"--size", "600x1000", "--seed", "42", "--headless", "--frames", "5",
                           "--screenshot", "out.png", "--at", "2.5,1", "--level", "7"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.width, 600);
    EXPECT_EQ(r.options.height, 1000);
    EXPECT_EQ(*r.options.seed, 42u);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 5);
    EXPECT_EQ(r.options.at, (std::vector<double>{1.0, 2.5}));
    EXPECT_EQ(*r.options.level, 7);
    auto c = ParseOptions({"--classic"});
    EXPECT_EQ(*c.options.classicStage, 1);
    c = ParseOptions({"--classic", "3", "--headless"});
    EXPECT_EQ(*c.options.classicStage, 3);
    EXPECT_TRUE(c.options.headless);
    for (const char* scene : {"home", "map"})
        EXPECT_EQ(ParseOptions({"--scene", scene}).options.scene, scene);
}

TEST(Options, RefusesBadArgumentsWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "480"},
        {"--size", "ax800"},
        {"--size", "10x10"},
        {"--seed", "-1"},
        {"--seed"},
        {"--frames", "0"},
        {"--at", "x"},
        {"--at", "1,,2"},
        {"--screenshot", "a.png"},
        {"--level", "0"},
        {"--level", "721"},
        {"--classic", "zero"},
        {"--level", "3", "--classic"},
        {"--bogus"},
        {"--prefs"},
        {"--scene", "play"},
        {"--scene"},
        {"--scene", "map", "--level", "3"},
    };
    for (const auto& args : bad) {
        auto r = ParseOptions(args);
        EXPECT_NE(r.error, "") << args[0];
    }
}
