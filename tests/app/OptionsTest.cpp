// The command line: accepted forms and clear refusals.

#include "app/Options.hpp"

#include <gtest/gtest.h>

using app::ParseOptions;

// Each call hands the parser a whole command line and reads back the options together with an
// error text, which is empty when the line was accepted.
TEST(Options, AcceptsTheDocumentedForms) {
    // The times go in as 2.5,1 and are expected back as 1 then 2.5, so --at must yield its moments
    // in ascending order whatever order they were typed in.
    auto r = ParseOptions({"--size", "600x1000", "--seed", "42", "--headless", "--frames", "5",
                           "--screenshot", "out.png", "--at", "2.5,1", "--level", "7"});
    // Asserted rather than expected: the optional values below are dereferenced, which is
    // undefined when a refused line left them empty.
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.width, 600);
    EXPECT_EQ(r.options.height, 1000);
    EXPECT_EQ(*r.options.seed, 42u);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 5);
    EXPECT_EQ(r.options.at, (std::vector<double>{1.0, 2.5}));
    EXPECT_EQ(*r.options.level, 7);
    // The stage after --classic may be left out and is then 1. With a 3 behind it that word is
    // taken as the stage, and the --headless that follows still counts as an option of its own.
    auto c = ParseOptions({"--classic"});
    EXPECT_EQ(*c.options.classicStage, 1);
    c = ParseOptions({"--classic", "3", "--headless"});
    EXPECT_EQ(*c.options.classicStage, 3);
    EXPECT_TRUE(c.options.headless);
    for (const char* scene : {"home", "map"})
        EXPECT_EQ(ParseOptions({"--scene", scene}).options.scene, scene);
    // Frame rates: a window cap, headless steps fixed or jittered (the last one given counts).
    auto f = ParseOptions({"--fps", "30", "--hz", "144"});
    ASSERT_EQ(f.error, "");
    EXPECT_EQ(*f.options.fps, 30);
    EXPECT_EQ(f.options.hz, 144);
    EXPECT_FALSE(f.options.hzJitter);
    f = ParseOptions({"--hz", "30", "--hz", "jitter"});
    EXPECT_TRUE(f.options.hzJitter);
    // No cap is set unless one is asked for, so fps stays empty, while hz has a plain default of
    // 60.
    EXPECT_FALSE(ParseOptions({}).options.fps.has_value());
    EXPECT_EQ(ParseOptions({}).options.hz, 60);
    // The interstitial cap for one run; none given leaves the settings file's.
    EXPECT_EQ(*ParseOptions({"--interstitial-min-seconds", "0"}).options.interstitialMinSeconds, 0);
    EXPECT_EQ(*ParseOptions({"--interstitial-min-seconds", "7.5"}).options.interstitialMinSeconds,
              7.5);
    EXPECT_FALSE(ParseOptions({}).options.interstitialMinSeconds.has_value());
    // Up to a day of game time.
    auto day = ParseOptions({"--headless", "--at", "86400", "--frames", "5184000"});
    // One day is 86400 seconds, and at the default 60 steps a second that makes 86400 x 60 =
    // 5184000 frames, the largest count accepted.
    ASSERT_EQ(day.error, "");
    EXPECT_EQ(day.options.at, (std::vector<double>{86400.0}));
    // The frame limit grows with the step rate: 86400 x 1000 = 86400000 is still exactly one day.
    EXPECT_EQ(ParseOptions({"--headless", "--hz", "1000", "--frames", "86400000"}).error, "");
}

TEST(Options, RefusesBadArgumentsWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason; // a part of the error that names what is wrong
    };
    // The frame limits are a day's worth at the rate in force: 86400 x 30 = 2592000, and for
    // jitter 86400 s / 22 ms, rounded down, gives 3927272. Some rows put --frames before --hz or
    // --fps, so the limit can only be judged once the whole line is read. The count
    // 9223372036854775807 is the largest signed 64-bit number and must be refused rather than wrap
    // round to a small one.
    const Case bad[] = {
        {{"--size", "480"}, "--size must be WxH"},
        {{"--size", "ax800"}, "--size must be WxH"},
        {{"--size", "10x10"}, "120x160 to 8192x8192"},
        {{"--size", "9000x800"}, "120x160 to 8192x8192"},
        {{"--size"}, "--size needs WxH"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed"}, "--seed needs a whole number"},
        {{"--frames", "0"}, "--frames needs a count of 1 or more"},
        {{"--at", "x"}, "\"x\" is not a number of seconds"},
        {{"--at", "1,,2"}, "\"\" is not a number of seconds"},
        {{"--at", "-1"}, "\"-1\" is not a number of seconds"},
        {{"--screenshot", "a.png"}, "need --at SECONDS"},
        {{"--dump-state", "s.jsonl"}, "need --at SECONDS"},
        {{"--level", "0"}, "from 1 to 720"},
        {{"--level", "721"}, "from 1 to 720"},
        {{"--classic", "zero"}, "optional stage from 1 to 720"},
        {{"--level", "3", "--classic"}, "cannot be combined"},
        {{"--bogus"}, "unknown argument \"--bogus\""},
        {{"--prefs"}, "--prefs needs a file path"},
        {{"--prefs", "--headless"}, "--prefs needs a file path"},
        {{"--export-audio"}, "--export-audio needs a folder"},
        {{"--scene", "play"}, "--scene needs home or map"},
        {{"--scene"}, "--scene needs home or map"},
        {{"--scene", "map", "--level", "3"}, "cannot be combined"},
        {{"--fps", "9"}, "from 10 to 1000"},
        {{"--fps", "60.5"}, "from 10 to 1000"},
        {{"--fps"}, "from 10 to 1000"},
        {{"--hz", "0"}, "or \"jitter\""},
        {{"--hz", "fast"}, "or \"jitter\""},
        {{"--hz"}, "or \"jitter\""},
        {{"--interstitial-min-seconds"}, "seconds from 0 to 86400"},
        {{"--interstitial-min-seconds", "-1"}, "seconds from 0 to 86400"},
        {{"--interstitial-min-seconds", "86401"}, "seconds from 0 to 86400"},
        // A day of game time at most.
        {{"--at", "1e9"}, "\"1e9\" is more than a day of game time"},
        {{"--at", "2,86400.5"}, "\"86400.5\" is more than a day of game time"},
        {{"--headless", "--frames", "5184001"}, "at most 5184000 frames at 60 a second"},
        {{"--frames", "1000000000000", "--headless", "--hz", "1000"}, "at most 86400000 frames"},
        {{"--headless", "--hz", "jitter", "--frames", "4000000"}, "at most 3927272 frames"},
        {{"--frames", "9223372036854775807"}, "is more than a day of game time"},
        {{"--frames", "6000000", "--fps", "30"}, "at most 2592000 frames at 30 a second"},
    };
    for (const Case& c : bad) {
        auto r = ParseOptions(c.args);
        // Rows hold one argument or more, so the label takes the second only where there is one.
        std::string what = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        // Only a part of the message is compared, so its other wording may change. A line accepted
        // by mistake has an empty error, which contains no reason and fails here too.
        EXPECT_NE(r.error.find(c.reason), std::string::npos)
            << what << ": \"" << r.error << "\" should say " << c.reason;
    }
}

// An empty path would quietly mean the default: the player's own store, say.
TEST(Options, EmptyPathsAreRefused) {
    for (const char* option : {"--prefs", "--assets", "--fonts", "--screenshot", "--dump-state",
                               "--input", "--export-audio"}) {
        auto r = ParseOptions({option, ""});
        // The message has to name the option that lacks its path; the rest of its wording is left
        // open.
        EXPECT_NE(r.error.find(option), std::string::npos) << option << ": " << r.error;
    }
}

TEST(Options, RefusedArgumentsAreEchoedEscapedAndCut) {
    // An escape sequence that sets a terminal's title, ended by a bell character, then 5000
    // letters: 5012 bytes that must not reach the terminal as they are.
    const std::string hostile = "--\x1b]0;owned\x07" + std::string(5000, 'x');
    // The text is echoed on two paths, as an unknown argument and as a bad --at value; the second
    // drops the leading dashes so that it reads as a value.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{hostile}, std::vector<std::string>{"--at", hostile.substr(2)}}) {
        auto r = ParseOptions(args);
        // Control bytes come out as a backslash, an x and two upper-case hex digits, while
        // printable characters stay as they are.
        EXPECT_NE(r.error.find("\\x1B]0;owned\\x07xxx"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("..."), std::string::npos);
        // The bound covers the whole message, the words around the echoed text included.
        EXPECT_LT(r.error.size(), 150u);
    }
}
