/*
 * Checks where log lines go and how outside text is made fit to stand on one line. Log hands a
 * line to the innermost live LogCapture, else to the sink that was set, else to stderr. The sink
 * and its user pointer are global, so the tests that change them read the old pair first and put
 * it back at the end. The escaping tests need no sink: they compare returned strings from tables
 * of cases.
 */
#include "engine/Log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

void CollectInto(std::string_view line, void* user) {
    // The user pointer is whatever was given to SetLogSink, here the test's own vector, so the
    // cast must match that call.
    static_cast<std::vector<std::string>*>(user)->emplace_back(line);
}

} // namespace

TEST(LogTest, CapturesNestAndRestoreThePreviousSink) {
    const LogSink originalSink = GetLogSink();
    void* const originalUser = GetLogSinkUser();
    std::vector<std::string> sunk;
    SetLogSink(&CollectInto, &sunk);
    {
        LogCapture outer;
        Log("first");
        {
            // Takes over from outer until its block ends, so neither "second" line reaches outer.
            LogCapture inner;
            Log("second");
            Log("second");
            EXPECT_EQ(inner.Lines(), std::vector<std::string>({"second", "second"}));
            EXPECT_EQ(inner.Count("second"), 2u);
        }
        Log("third");
        EXPECT_EQ(outer.Lines(), std::vector<std::string>({"first", "third"}));
        EXPECT_TRUE(outer.Contains("third"));
        // Contains wants the whole line; part of one matches only through ContainsSubstring.
        EXPECT_FALSE(outer.Contains("thir"));
        EXPECT_TRUE(outer.ContainsSubstring("hir"));
        EXPECT_EQ(outer.Count("second"), 0u);
        outer.Clear();
        EXPECT_TRUE(outer.Lines().empty());
    }
    Log("after");
    EXPECT_EQ(GetLogSink(), &CollectInto);
    EXPECT_EQ(GetLogSinkUser(), &sunk);
    // Lines taken by a capture are not passed on, so the sink sees just the one logged after both
    // ended.
    EXPECT_EQ(sunk, std::vector<std::string>({"after"}));

    SetLogSink(nullptr, &sunk);
    EXPECT_EQ(GetLogSink(), nullptr);
    // Clearing the sink drops the user pointer too, even though one was passed.
    EXPECT_EQ(GetLogSinkUser(), nullptr);
    SetLogSink(originalSink, originalUser);
}

TEST(LogTest, DefaultSinkWritesEachLineToStderr) {
    const LogSink originalSink = GetLogSink();
    void* const originalUser = GetLogSinkUser();
    SetLogSink(nullptr, nullptr);
    testing::internal::CaptureStderr();
    Log("one line");
    Log("");
    const std::string written = testing::internal::GetCapturedStderr();
    SetLogSink(originalSink, originalUser);
    // An empty message still writes its newline.
    EXPECT_EQ(written, "one line\n\n");
}

TEST(LogTest, EscapeKeepsUntrustedTextOnOneLine) {
    struct Case {
        std::string_view text;
        std::string_view escaped;
    };
    // The text with the nul byte needs its length, 9, spelled out, or the view would stop after
    // "nul".
    const Case cases[] = {
        {"Maps/12", "Maps/12"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"a\\b", "a\\\\b"},
        {"two\nlines\r\ttab", "two\\nlines\\r\\ttab"},
        {std::string_view("nul\0bell\a", 9), "nul\\x00bell\\x07"},
        {"\x7F\xC3\xA9", "\\x7F\\xC3\\xA9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeForLog(c.text), c.escaped) << c.escaped;
    }
}

TEST(LogTest, EchoEscapesAndCutsOutsideInput) {
    struct Case {
        std::string text;
        std::string echoed;
    };
    const std::string eighty(80, 'a');
    // The limit of 80 counts escaped characters. 78 plain ones and a newline become 80 and fit; 79
    // and a newline would be 81, so the newline is dropped for the dots, which come on top of the
    // 80.
    const Case cases[] = {
        {"Maps/12", "Maps/12"},
        {eighty, eighty},
        {eighty + "b", eighty + "..."},
        {std::string(10'000'000, 'z'), std::string(80, 'z') + "..."},
        {"\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
        // The cut never splits an escape: 78 plain characters leave no room for "\x1B".
        {std::string(78, 'a') + "\x1b" + "b", std::string(78, 'a') + "..."},
        {std::string(79, 'a') + "\n", std::string(79, 'a') + "..."},
        {std::string(78, 'a') + "\n", std::string(78, 'a') + "\\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Echo(c.text), c.echoed) << c.echoed;
    }
}
