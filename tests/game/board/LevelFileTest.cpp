// Reading level files: token placement, separators, boss tokens, and refusals.

#include "game/board/LevelFile.hpp"

#include "engine/Log.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

using game::LevelFile;

namespace {
// Feeds level texts built in memory to LevelFile::Parse and checks either the parsed fields or the
// error, which stays empty when a file is accepted. A text holds 63 cell codes, and a boss level
// adds power, time and number at its end; the level's name decides whether those are read, as 3, 6
// and 9 do here while 4, 7 and "classic" do not. Damage is made by editing a good text at a known
// offset. The helpers Tokens and ParseInt are also tested alone, and the escaping helper makes
// blanks and line ends visible in failure messages.
std::string EscapeForTest(const char* text) {
    return engine::EscapeForLog(text);
}

// Codes 1..63 in file order, so each token's landing square is visible.
std::string Numbered(const char* lineEnd = "\n") {
    std::string s;
    // The codes run from 11 to 73 without a repeat, so a token that lands on the wrong square
    // shows up as a wrong value.
    for (int k = 0; k < 63; ++k) {
        s += std::to_string(k + 11 == 10 ? 1 : k + 11);
        // Tokens 6, 13 and so on up to 62 close a row, so the text also ends with a line end,
        // which must not count as a 64th token.
        s += (k % 7 == 6) ? lineEnd : "\t";
    }
    return s;
}
} // namespace

// The file starts with the top row while row 0 is the bottom one: token 0 lands on (0, 8), token
// 10 on (3, 7) and token 62 on (6, 0).
TEST(LevelFile, TokenKGoesToColumnKMod7AndRow8MinusKDiv7) {
    for (const char* eol : {"\n", "\r\n"}) {
        LevelFile f = LevelFile::Parse("4", Numbered(eol));
        ASSERT_EQ(f.error, "") << "line end " << (eol[1] ? "CRLF" : "LF");
        for (int k = 0; k < 63; ++k)
            EXPECT_EQ(f.map[size_t(k % 7)][size_t(8 - k / 7)], k + 11);
        EXPECT_EQ(*f.levelNumber, 4);
        EXPECT_FALSE(f.bossBranch);
    }
}

TEST(LevelFile, ExtraTokensOnAnOrdinaryLevelChangeNothing) {
    LevelFile plain = LevelFile::Parse("7", test::FilledLevel(1));
    // The four extra values would be enough for a boss tail, so this shows that the name decides
    // and not the token count.
    LevelFile extra = LevelFile::Parse("7", test::FilledLevel(1, "5\t6\t7\n8"));
    ASSERT_EQ(extra.error, "");
    EXPECT_EQ(plain.map, extra.map);
    EXPECT_FALSE(extra.bossBranch);
}

TEST(LevelFile, BossLevelsReadTheirLastThreeTokens) {
    LevelFile f = LevelFile::Parse("3", test::FilledLevel(1, "50\t90\t3"));
    ASSERT_EQ(f.error, "");
    EXPECT_TRUE(f.bossBranch);
    EXPECT_EQ(f.bossPower, 50);
    EXPECT_EQ(f.bossTime, 90);
    EXPECT_EQ(f.bossNumber, 3);
    EXPECT_EQ(f.rawPower, "50");
    EXPECT_EQ(f.rawTime, "90");
    // A name that is no number leaves levelNumber empty, and such a file cannot be a boss level.
    LevelFile classic = LevelFile::Parse("classic", test::FilledLevel(1));
    EXPECT_EQ(classic.error, "");
    EXPECT_FALSE(classic.levelNumber.has_value());
    EXPECT_FALSE(classic.bossBranch);
}

TEST(LevelFile, RefusesDamagedFilesWithAReason) {
    std::string sixtyTwo = test::FilledLevel(1);
    // Erasing from the last tab to the end takes the separator along with the code, which leaves
    // exactly 62 tokens and not an empty 63rd.
    sixtyTwo.erase(sixtyTwo.rfind('\t')); // the last row loses its last code
    std::string withTen = test::FilledLevel(1);
    withTen.replace(0, 1, "10");
    std::string withEmpty = test::FilledLevel(1);
    // With its first character gone the text starts with a tab. The empty token before it still
    // counts, and messages number tokens from 1.
    withEmpty.replace(0, 1, ""); // "\t" first: an empty first token
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"7", "", "empty or missing"},
        {"7", sixtyTwo, "only 62 tokens"},
        {"7", "1\t1\t1", "only 3 tokens"},
        {"7", "1\t1\t1\n", "only 3 tokens"}, // a closing line feed is no token
        {"7", withTen, "invalid cell code 10"},
        {"7", withEmpty, "token 1"},
        {"7", test::FilledLevel(1).replace(2, 1, "x"), "not an integer"},
        {"6", test::FilledLevel(1), "boss level"},
        {"6", test::FilledLevel(1, "50\t90\t"), "boss level"},
        {"6", test::FilledLevel(1, "50\t90"), "boss level"},
    };
    for (const auto& c : cases) {
        LevelFile f = LevelFile::Parse(c.name, c.text);
        EXPECT_NE(f.error.find(c.reason), std::string::npos)
            << "file " << c.name << ": got \"" << f.error << "\", wanted \"" << c.reason << "\"";
    }
}

TEST(LevelFile, TokensSplitOnlyAtTabsAndLineFeeds) {
    // The split gives "1", "", "2", " 3 \r" and "". Tokens keeps blanks and the carriage return;
    // ParseInt strips them around a number but refuses a blank inside one.
    auto t = LevelFile::Tokens("1\t\t2\n 3 \r\n");
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[1], "");
    EXPECT_EQ(*LevelFile::ParseInt(t[3]), 3);
    EXPECT_EQ(t[4], "");
    EXPECT_FALSE(LevelFile::ParseInt("").has_value());
    EXPECT_FALSE(LevelFile::ParseInt("1 2").has_value());
    EXPECT_EQ(*LevelFile::ParseInt(" -4\r"), -4);
}

// Boss values are counted from the end, so blank tokens there must go first. Otherwise "50 90 3"
// with a line feed would yield 90, 3 and an empty token as its last three.
TEST(LevelFile, TrailingBlanksAreNoTokensInEitherBranch) {
    for (const char* end : {"\n", "\r\n", "\n\n\n", "\t\t", "\n \t\r\n", " \n\t\n"}) {
        LevelFile boss =
            LevelFile::Parse("3", test::FilledLevel(1, std::string("50\t90\t3") + end));
        EXPECT_EQ(boss.error, "") << EscapeForTest(end);
        EXPECT_EQ(boss.bossPower, 50) << EscapeForTest(end);
        EXPECT_EQ(boss.bossNumber, 3) << EscapeForTest(end);
        LevelFile plain = LevelFile::Parse("4", test::FilledLevel(1, end));
        EXPECT_EQ(plain.error, "") << EscapeForTest(end);
        EXPECT_EQ(plain.map, LevelFile::Parse("4", test::FilledLevel(1)).map);
    }
    // A blank token between the codes is still one: it is not at the end.
    EXPECT_NE(LevelFile::Parse("6", test::FilledLevel(1, "50\t\t3\n")).error, "");
}

TEST(LevelFile, BossValuesOutsideTheirRangesAreRefused) {
    // Time stays at 270 throughout, so a refusal can come only from the power or the number. Both
    // ends of the power range are accepted, and the values just outside are refused.
    const struct {
        const char* tail;
        const char* reason; // empty: accepted
    } cases[] = {
        {"1\t270\t1", ""},
        {"100000\t270\t5", ""},
        {"0\t270\t1", "boss power 0 is not in 1..100000"},
        {"-5\t270\t1", "boss power -5 is not in 1..100000"},
        {"100001\t270\t1", "boss power 100001"},
        {"2147483647\t270\t1", "boss power 2147483647"},
        {"50\t270\t-2147483648", "boss number -2147483648 is not in 1..100000"},
        {"50\t270\t0", "boss number 0"},
        {"50\t270\t100001", "boss number 100001"},
    };
    for (const auto& c : cases) {
        LevelFile f = LevelFile::Parse("9", test::FilledLevel(1, c.tail));
        // Accepted rows need their own exact check, because searching for an empty reason succeeds
        // in any text.
        if (*c.reason == 0)
            EXPECT_EQ(f.error, "") << c.tail;
        else
            EXPECT_NE(f.error.find(c.reason), std::string::npos) << c.tail << ": " << f.error;
    }
}

// A refused token is echoed escaped and cut: no terminal control, no megabyte line.
TEST(LevelFile, RefusedTokenIsEchoedEscapedAndCut) {
    std::string text = test::FilledLevel(1);
    const std::string hostile = "\x1b]0;owned\x07\x1b[2J" + std::string(10'000'000, 'A');
    // Offset 2 is the second code, after "1" and a tab, so the message must speak of token 2.
    text.replace(2, 1, hostile);
    LevelFile f = LevelFile::Parse("7", text);
    EXPECT_EQ(f.error.find("token 2 (\"\\x1B]0;owned\\x07\\x1B[2JAAA"), 0u)
        << f.error.substr(0, 200);
    EXPECT_NE(f.error.find("...\") is not an integer"), std::string::npos);
    // Ten million letters must shrink to a message shorter than 130 characters.
    EXPECT_LT(f.error.size(), 130u);
    for (char c : f.error)
        EXPECT_GE(static_cast<unsigned char>(c), 0x20);
}
