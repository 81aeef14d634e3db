/*
 * Exercises a typed key-value store kept in an SQLite file, from plain reads and writes to damage,
 * killed processes, full disks and opening in the background. The store is static, so the tests
 * share one instance; the fixture gives each test a folder of its own and closes the store
 * afterwards. Most tests write, close, reopen the same path and read again, since only a reopen
 * shows what reached the file. Log lines are captured and counted along the way, because a repair
 * or a fallback must be reported once and a healthy open must be silent.
 */
#include "engine/PlayerPrefs.hpp"

#include "engine/Log.hpp"
#include "support/Process.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// dir_ and path_ are fresh for each test, but path_ is only a name: the file appears when a test
// opens the store or writes it by hand.
class PlayerPrefsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "prefsXXXXXX").string();
        // mkdtemp overwrites the six X in place with a unique ending, so the string must be
        // writable and is read back only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "prefs.sqlite").string();
    }
    void TearDown() override {
        // Closed before the folder goes, so no connection is left on a deleted file for the next
        // test to inherit.
        PlayerPrefs::Close();
        std::error_code ec;
        // The error_code form reports a failed removal without throwing, so cleaning up cannot
        // fail a test.
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    std::string path_;
};

} // namespace

// A value is readable only as the type it was written with; a read as another type gives the
// default, with no conversion.
TEST_F(PlayerPrefsTest, MissingKeysAndOtherTypesReadAsTheDefault) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetInt("i", 7);
    PlayerPrefs::SetFloat("f", 2.5f);
    // Text that looks like a number: a store that converted on reading would return 12 where -1 is
    // expected below.
    PlayerPrefs::SetString("s", "12");
    // A float with a whole value must stay a float. Stored as the integer 3, it would answer
    // GetInt and be missing for GetFloat.
    PlayerPrefs::SetFloat("whole", 3.0f);

    struct IntCase {
        const char* key;
        int expected;
    };
    for (const IntCase& c : {IntCase{"i", 7}, IntCase{"missing", -1}, IntCase{"f", -1},
                             IntCase{"s", -1}, IntCase{"whole", -1}}) {
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.expected) << c.key;
    }
    struct FloatCase {
        const char* key;
        float expected;
    };
    // An integer is not widened either: "i" holds 7, and GetFloat still gives -1.5.
    for (const FloatCase& c :
         {FloatCase{"f", 2.5f}, FloatCase{"whole", 3.0f}, FloatCase{"missing", -1.5f},
          FloatCase{"i", -1.5f}, FloatCase{"s", -1.5f}}) {
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.5f), c.expected) << c.key;
    }
    struct StringCase {
        const char* key;
        const char* expected;
    };
    for (const StringCase& c : {StringCase{"s", "12"}, StringCase{"missing", "dflt"},
                                StringCase{"i", "dflt"}, StringCase{"f", "dflt"}}) {
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "dflt"), c.expected) << c.key;
    }
    // Without a default argument the fallbacks are 0, 0.0 and the empty string.
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");

    // A write of another type replaces the old value and its type.
    PlayerPrefs::SetString("i", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
}

TEST_F(PlayerPrefsTest, ValuesSurviveCloseAndReopen) {
    // The length is given because a plain C string would end at the zero byte and leave only "a".
    const std::string withNul("a\0b", 3);
    // If keys or values were pasted into the SQL text, this would close the literal and drop the
    // table. It comes back unchanged only when treated as data.
    const std::string injection = "x'); DROP TABLE prefs; --";
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("LEVEL", 1);
    // The second write replaces the first, so 42 is expected after the reopen and not 1.
    PlayerPrefs::SetInt("LEVEL", 42);
    PlayerPrefs::SetInt("min", INT_MIN);
    PlayerPrefs::SetInt("max", INT_MAX);
    // 0.1f has no exact binary form, and the check below is an exact comparison, so the round trip
    // must give back the very same float.
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetString("DATA", "3,2,0,1");
    PlayerPrefs::SetString("utf8", "Glimmer \xE2\x9C\xA8");
    PlayerPrefs::SetString(withNul, withNul);
    PlayerPrefs::SetString(injection, injection);
    PlayerPrefs::SetString("", "empty key");
    PlayerPrefs::SetString("empty value", "");
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());

    // Capturing starts here so that only the reopen and the reads are judged; a healthy store logs
    // nothing.
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 42);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("DATA"), "3,2,0,1");
    EXPECT_EQ(PlayerPrefs::GetString("utf8"), "Glimmer \xE2\x9C\xA8");
    EXPECT_EQ(PlayerPrefs::GetString(withNul), withNul);
    EXPECT_EQ(PlayerPrefs::GetString(injection), injection);
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty value"));
    // An empty string is a stored value, not an absent one, so the default must not replace it.
    EXPECT_EQ(PlayerPrefs::GetString("empty value", "dflt"), "");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PlayerPrefsTest, HasKeyFollowsSetsAndDeletes) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_FALSE(PlayerPrefs::HasKey("MUSIC"));
    PlayerPrefs::SetInt("MUSIC", 1);
    PlayerPrefs::SetFloat("SPEED", 1.0f);
    PlayerPrefs::SetString("NAME", "x");
    for (const char* key : {"MUSIC", "SPEED", "NAME"}) {
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    }
    PlayerPrefs::DeleteKey("MUSIC");
    // Deleting a key that was never set must do nothing and leave the other keys alone.
    PlayerPrefs::DeleteKey("never set");
    EXPECT_FALSE(PlayerPrefs::HasKey("MUSIC"));
    EXPECT_EQ(PlayerPrefs::GetInt("MUSIC", 5), 5);
    EXPECT_TRUE(PlayerPrefs::HasKey("SPEED"));

    PlayerPrefs::DeleteAll();
    // Closing and reopening makes the checks read from the file, so a DeleteAll that only emptied
    // memory would be caught.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    for (const char* key : {"MUSIC", "SPEED", "NAME"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    }
}

TEST_F(PlayerPrefsTest, UseBeforeOpenWorksInMemoryAndIsForgotten) {
    // Starts from a closed store, whatever ran before in this process.
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    // A write with nothing open opens a store in memory by itself, which is why IsOpen turns true
    // right after it.
    PlayerPrefs::SetInt("k", 3);
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 3);
    PlayerPrefs::Close();
    // The value went with the closed memory store, and this read is served by a new, empty one.
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);

    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("k", 4);
    // Opening in memory again replaces the current store with an empty one; it does not keep the
    // one already open.
    PlayerPrefs::OpenInMemory();
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
}

TEST_F(PlayerPrefsTest, UnopenableFileFallsBackToMemoryWithOneLine) {
    // The parent folder does not exist, and SQLite creates a missing file but not a missing
    // folder.
    const std::string badPath = (dir_ / "no such folder" / "prefs.sqlite").string();
    LogCapture log;
    // False means that the file could not be opened, not that the store is unusable: the memory
    // fallback below still takes reads and writes.
    EXPECT_FALSE(PlayerPrefs::Open(badPath));
    ASSERT_EQ(log.Lines().size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix. The reason
    // after the colon is left open.
    EXPECT_EQ(log.Lines()[0].rfind("PlayerPrefs: cannot open " + badPath + ": ", 0), 0u)
        << log.Lines()[0];
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("k", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 9);
    EXPECT_FALSE(fs::exists(badPath));
}

TEST_F(PlayerPrefsTest, DamagedFileIsMovedAsideAndKept) {
    const std::string garbage(4096, 'x');
    std::ofstream(path_, std::ios::binary) << garbage;
    // An earlier damaged copy must survive the second damage too.
    std::ofstream(path_ + ".damaged", std::ios::binary) << "older progress";

    LogCapture log;
    // True although the file was damaged: a fresh store at the same path is usable, and the old
    // bytes are kept beside it.
    EXPECT_TRUE(PlayerPrefs::Open(path_));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsSubstring("PlayerPrefs: " + path_ + " is damaged"));
    // The name ".damaged" is taken, so the copy gets the next free number, 2.
    EXPECT_TRUE(log.ContainsSubstring("moved it to " + path_ + ".damaged.2"));
    EXPECT_EQ(test::ReadFile(path_ + ".damaged"), "older progress");
    EXPECT_EQ(test::ReadFile(path_ + ".damaged.2"), garbage);

    PlayerPrefs::SetInt("LEVEL", 5);
    PlayerPrefs::Close();
    // Drops the damage line so that the check after the reopen sees only new lines.
    log.Clear();
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 5);
    EXPECT_TRUE(log.Lines().empty());
}

// A file too short to hold a store's header is damaged too, not taken for a new empty store and
// written over: SQLite reads a one-byte file as an empty database.
TEST_F(PlayerPrefsTest, AFileTooShortForAStoreIsDamagedAndKept) {
    // The longest is 15 bytes: an SQLite file starts with this text plus a zero byte, 16 in all,
    // so even this one falls short of a valid start.
    for (const std::string content : {"x", "S", "SQLite format 3"}) {
        SCOPED_TRACE(content);
        // The store from the round before must be closed before its file is overwritten below.
        PlayerPrefs::Close();
        // With the earlier copy gone, the damaged file is again moved to plain ".damaged"; left
        // there, it would push this round's copy to ".damaged.2".
        fs::remove(path_ + ".damaged");
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << content;
        LogCapture log;
        EXPECT_TRUE(PlayerPrefs::Open(path_));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.ContainsSubstring("PlayerPrefs: " + path_ + " is damaged"));
        EXPECT_EQ(test::ReadFile(path_ + ".damaged"), content);
        PlayerPrefs::SetInt("LEVEL", 5);
        EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 5);
    }
}

// A child writes as fast as it can and reports each committed index down a pipe; it is killed
// mid-stream. Every index it reported must be in the store, and the store must open cleanly.
TEST_F(PlayerPrefsTest, KilledWriterLosesNoAcknowledgedWrite) {
    // An SQLite connection must not be carried across a fork, so the store is closed here and the
    // child opens its own.
    PlayerPrefs::Close();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // The child leaves by _exit with a code of its own: a normal exit would run the test
        // program's cleanup a second time in the copy.
        if (!PlayerPrefs::Open(path_)) {
            _exit(2);
        }
        // The bound only stops a runaway child; the parent kills it long before ten million
        // writes.
        for (int i = 0; i < 10'000'000; ++i) {
            PlayerPrefs::SetInt("key" + std::to_string(i), i);
            // The index is sent only after SetInt has returned, so a reported index means a write
            // the store has accepted.
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
                _exit(3);
            }
        }
        _exit(0);
    }
    // The parent must drop its copy of the writing end, or the reads after the kill would never
    // see end of file and would wait for ever.
    close(fds[1]);

    // Collects one whole int even if read delivers it in pieces. End of file or an error, also in
    // the middle of an int, gives false.
    auto readIndex = [&](int& index) {
        size_t got = 0;
        auto* bytes = reinterpret_cast<char*>(&index);
        while (got < sizeof index) {
            const ssize_t n = read(fds[0], bytes + got, sizeof index - got);
            if (n <= 0) {
                return false;
            }
            got += static_cast<size_t>(n);
        }
        return true;
    };
    int last = -1;
    int index = 0;
    // Stops once index 300 has been read, so at least 301 writes were reported before the kill.
    while (last < 300 && readIndex(index)) {
        // The child counts up from 0, so a gap would mean a fault in the pipe reading and not in
        // the store.
        ASSERT_EQ(index, last + 1);
        last = index;
    }
    // SIGKILL cannot be caught, so the child gets no chance to close the store or finish a write.
    kill(child, SIGKILL);
    // Indices already in the pipe were acknowledged as well.
    while (readIndex(index)) {
        ASSERT_EQ(index, last + 1);
        last = index;
    }
    close(fds[0]);
    int status = 0;
    // Waiting for the child makes sure that it is gone, with its file locks, before the store is
    // opened here.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must have died by the signal. An exit code of 2 means that its open failed, and 3
    // that its report did.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended early with status " << status;
    ASSERT_GE(last, 300);

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_TRUE(log.Lines().empty());
    int lost = 0;
    // Checks 0 to last and no further: the child may have stored one more value that it had not
    // yet reported, and that is not counted either way.
    for (int i = 0; i <= last; ++i) {
        lost += PlayerPrefs::GetInt("key" + std::to_string(i), -1) == i ? 0 : 1;
    }
    EXPECT_EQ(lost, 0) << "of " << last + 1 << " acknowledged writes";
}

// A damaged page in the middle of the table: the rows before it and the rows after it are
// both carried into the fresh store.
TEST_F(PlayerPrefsTest, DamagedTablePageKeepsTheReadableRows) {
    constexpr int ROWS = 2000;
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    for (int i = 0; i < ROWS; ++i) {
        // The letter follows the index, so a row's content can be checked: key1 holds 100 times
        // 'b', and key26 is back at 'a'.
        PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
    }
    PlayerPrefs::Close(); // the last connection folds the log into the file
    // While a log file remains, newer pages could be read from it and hide the damage done to the
    // main file.
    ASSERT_FALSE(fs::exists(path_ + "-wal"));
    const auto size = static_cast<long>(fs::file_size(path_));
    // More than 40 pages makes it likely that a middle page holds rows and that one page is a
    // small share of them.
    ASSERT_GT(size, 40 * 4096);
    {
        std::fstream file(path_, std::ios::binary | std::ios::in | std::ios::out);
        // Integer division rounds down to a page boundary, so exactly one page is overwritten. A
        // file of 60 pages gives 60 / 2 = 30 and an offset of 122880.
        file.seekp((size / 4096 / 2) * 4096);
        const std::string garbage(4096, '\xA5');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsSubstring("is damaged")) << log.Lines()[0];
    EXPECT_TRUE(log.ContainsSubstring("readable rows into a fresh store")) << log.Lines()[0];
    int kept = 0;
    for (int i = 0; i < ROWS; ++i) {
        kept += PlayerPrefs::HasKey("key" + std::to_string(i)) ? 1 : 0;
    }
    EXPECT_TRUE(PlayerPrefs::HasKey("key0"));
    EXPECT_TRUE(PlayerPrefs::HasKey("key" + std::to_string(ROWS - 1)));
    // More than 1800 of 2000 rows must survive, and fewer than 2000: a full count would mean that
    // the damage had missed the table.
    EXPECT_GT(kept, ROWS * 9 / 10);
    EXPECT_LT(kept, ROWS);
    EXPECT_EQ(PlayerPrefs::GetString("key1"), std::string(100, 'b'));
    EXPECT_GT(test::ReadFile(path_ + ".damaged").size(), 0u);
    // The name ".fresh" is used only during a repair; once finished, the fresh store has taken the
    // normal path.
    EXPECT_FALSE(fs::exists(path_ + ".fresh"));
    EXPECT_TRUE(PlayerPrefs::CanSave());

    PlayerPrefs::Close();
    log.Clear();
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_TRUE(log.Lines().empty()) << "the fresh store passes the check";
}

// A repair killed after the damaged file went aside leaves only the complete fresh file.
TEST_F(PlayerPrefsTest, InterruptedRepairIsFinishedAtTheNextOpen) {
    // Imitates the state after the interruption: a complete store under the ".fresh" name and
    // nothing at the normal path.
    ASSERT_TRUE(PlayerPrefs::Open(path_ + ".fresh"));
    PlayerPrefs::SetInt("LEVEL", 9);
    PlayerPrefs::Close();
    ASSERT_FALSE(fs::exists(path_));
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    // The value proves that the open took up the waiting file and did not start an empty store.
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 9);
    EXPECT_FALSE(fs::exists(path_ + ".fresh"));
    // Finishing the repair is silent, as the file itself is sound.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PlayerPrefsTest, StoredValuesKeepTheirTypeWhenCopied) {
    using T = PlayerPrefs::StoredType;
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetInt("i", -42);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", std::string("a\0b", 3));
    // bytes is the value written out as text, whatever its type, and described is the wording
    // meant for people. The text holds a zero byte, so it is described by its length.
    const struct {
        const char* key;
        T type;
        std::string bytes;
        const char* described;
    } cases[] = {
        {"i", T::INTEGER, "-42", "the integer -42"},
        {"f", T::FLOAT, "2.5", "the number 2.5"},
        {"s", T::TEXT, std::string("a\0b", 3), "a text of 3 bytes"},
        {"missing", T::ABSENT, "", "no value"},
    };
    for (const auto& c : cases) {
        const PlayerPrefs::StoredValue v = PlayerPrefs::GetStored(c.key);
        EXPECT_EQ(v.type, c.type) << c.key;
        EXPECT_EQ(v.bytes, c.bytes) << c.key;
        EXPECT_EQ(PlayerPrefs::Describe(v), c.described) << c.key;
        // Copying reports false when there is nothing to copy, which is so only for "missing".
        EXPECT_EQ(PlayerPrefs::CopyKey(c.key, std::string(c.key) + "_copy"), c.type != T::ABSENT);
        // Type and bytes are compared together. For "missing" both sides are absent, so the failed
        // copy must not have created a key.
        EXPECT_EQ(PlayerPrefs::GetStored(std::string(c.key) + "_copy"), v) << c.key;
    }
}

// Root writes to any file whatever its mode, so a root test runs as "nobody" in a child.
TEST_F(PlayerPrefsTest, ReadOnlyStoreSaysOnceThatNothingIsSaved) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetInt("LEVEL", 4);
    PlayerPrefs::Close();
    // The folder is closed to writing as well, since SQLite creates its log files beside the
    // store. Mode 0555 also lets another user into a folder that mkdtemp made private.
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) {
            _exit(10);
        }
        // Failed assertions in the child would not reach the parent's results, so each step has
        // its own exit code, 10 to 14, which the parent then compares with 0.
        LogCapture log;
        if (!PlayerPrefs::Open(path_)) {
            _exit(11);
        }
        if (PlayerPrefs::CanSave()) {
            _exit(12);
        }
        if (PlayerPrefs::GetInt("LEVEL") != 4) {
            _exit(13);
        }
        PlayerPrefs::SetInt("LEVEL", 5); // fails, with its own line
        // Two lines in all: the read-only notice from the open and the one for the failed write.
        if (log.Lines().size() != 2 ||
            !log.Contains("PlayerPrefs: " + path_ +
                          " is read-only; progress cannot be saved this session")) {
            _exit(14);
        }
        PlayerPrefs::Close();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Writing is allowed again before the checks on the exit status, so that a failure there still
    // lets TearDown empty the folder.
    chmod(dir_.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_TRUE(PlayerPrefs::CanSave());
    // Still 4: the child's attempt to store 5 left no trace in the file.
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 4);
}

namespace {
// Counts the calls of the write-failure handler. It lives outside the test because the handler
// stays installed after the test returns, when a local counter would be gone.
int g_failuresSeen = 0;
} // namespace

// Writes inside one transaction land together, or none of them does.
TEST_F(PlayerPrefsTest, ATransactionLandsWholeOrNotAtAll) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(PlayerPrefs::InOneTransaction([] {
        // A read inside the transaction works on its current state, so 1 + 1 gives the 2 checked
        // below.
        PlayerPrefs::SetInt("a", PlayerPrefs::GetInt("a") + 1);
        PlayerPrefs::SetString("b", "two");
        // A nested transaction is part of the outer one.
        return PlayerPrefs::InOneTransaction([] {
            PlayerPrefs::SetFloat("c", 3.0f);
            return true;
        });
    }));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("b"), "two");
    EXPECT_EQ(PlayerPrefs::GetFloat("c"), 3.0f);

    const struct {
        const char* name;
        bool wanted;
        PlayerPrefs::Fault fault;
    } refused[] = {
        {"work declines", false, PlayerPrefs::Fault::NONE},
        {"a write fails", true, PlayerPrefs::Fault::DISK_FULL},
    };
    // Two ways to fail: the work returns false with all its writes good, or it returns true
    // although one write failed.
    for (const auto& c : refused) {
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::InOneTransaction([&c] {
            PlayerPrefs::SetInt("a", 10);
            PlayerPrefs::InjectFault(c.fault);
            PlayerPrefs::SetString("b", "ten");
            // The fault is lifted before the work returns, so the commit itself would go through.
            // The transaction must remember the failed write in order to refuse.
            PlayerPrefs::InjectFault(PlayerPrefs::Fault::NONE);
            return c.wanted;
        })) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 2) << c.name << ": the first write is undone";
        EXPECT_EQ(PlayerPrefs::GetString("b"), "two") << c.name;
    }
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    // Read again after a reopen, so the rollback is checked in the file and not only in the open
    // connection.
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

// A full disk: each failed write is logged, counted and handed to the handler once (a
// transaction once in all), and the store takes writes again once there is room.
TEST_F(PlayerPrefsTest, FailedWritesAreLoggedCountedAndReported) {
    // The failure count and handler are shared by the whole process, so both counters start from
    // zero here.
    PlayerPrefs::ResetFailures();
    g_failuresSeen = 0;
    PlayerPrefs::SetWriteFailureHandler([] { ++g_failuresSeen; });
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    // Written before the fault is set, so there is an old value for the failed writes to leave in
    // place.
    PlayerPrefs::SetString("DATA", "old");
    LogCapture log;
    PlayerPrefs::InjectFault(PlayerPrefs::Fault::DISK_FULL);
    PlayerPrefs::SetString("DATA", "new");
    PlayerPrefs::SetInt("n", 1);
    PlayerPrefs::DeleteKey("DATA");
    EXPECT_FALSE(PlayerPrefs::CopyKey("DATA", "copy"));
    // Two writes fail inside, but the transaction counts once. With the text, the integer, the
    // delete and the copy before it, that makes 5.
    EXPECT_FALSE(PlayerPrefs::InOneTransaction([] {
        PlayerPrefs::SetInt("x", 1);
        PlayerPrefs::SetInt("y", 2);
        return true;
    }));
    EXPECT_EQ(g_failuresSeen, 5);
    EXPECT_EQ(PlayerPrefs::FailedWrites(), 5);
    EXPECT_EQ(log.Count("PlayerPrefs: cannot write \"DATA\": database or disk is full"), 1u);
    // Both the overwrite and the delete failed, so the old value is still there.
    EXPECT_EQ(PlayerPrefs::GetString("DATA"), "old");
    EXPECT_FALSE(PlayerPrefs::HasKey("n"));

    PlayerPrefs::InjectFault(PlayerPrefs::Fault::NONE);
    PlayerPrefs::SetString("DATA", "new");
    EXPECT_EQ(PlayerPrefs::GetString("DATA"), "new");
    // The successful write adds nothing; the earlier count also stays until it is reset.
    EXPECT_EQ(g_failuresSeen, 5);
    PlayerPrefs::ResetFailures();
    EXPECT_EQ(PlayerPrefs::FailedWrites(), 0);
}

// A store opened in the background behaves as one opened in place: its first use waits for it,
// its lines come out on the caller's thread then (none before), and its writes land in the file.
TEST_F(PlayerPrefsTest, AStoreOpenedInTheBackgroundIsReadyAtItsFirstUse) {
    struct Case {
        const char* what;
        const char* content; // nullptr: no file yet
        bool reachable;      // false: the folder does not exist
        const char* line;    // the one line the open logs, "" for none
        bool saves;
    };
    for (const Case& c : {
             Case{"a first start", nullptr, true, "", true},
             Case{"a damaged store", "not a store, not at all", true, " is damaged", true},
             Case{"no folder", nullptr, false, "PlayerPrefs: cannot open ", false},
         }) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Each round starts in an empty folder, without the store or the ".damaged" copy of the
        // round before. The store was closed at that round's end.
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_);
        const std::string path = c.reachable ? path_ : (dir_ / "gone" / "prefs.sqlite").string();
        if (c.content) std::ofstream(path, std::ios::binary) << c.content;

        LogCapture log;
        PlayerPrefs::OpenInBackground(path);
        // Whatever the opening thread has done by now, it has logged nothing through the sink.
        for (int i = 0; i < 200 && c.content && !fs::exists(path_ + ".damaged"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // In the damaged case the loop above waits up to 200 times 5 ms, one second, for the file
        // to be moved aside. By then the opening thread normally has something to report, and must
        // still be holding it back.
        EXPECT_TRUE(log.Lines().empty());

        // This is the first use: it waits for the opening thread and brings out the held lines,
        // which is why they are counted only after it.
        EXPECT_TRUE(PlayerPrefs::IsOpen());
        // False only when the folder is missing: the store is then in memory, so it is open and
        // usable but cannot save.
        EXPECT_EQ(PlayerPrefs::CanSave(), c.saves);
        if (*c.line == '\0') {
            EXPECT_TRUE(log.Lines().empty());
        } else {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.ContainsSubstring(c.line)) << log.Lines()[0];
        }
        PlayerPrefs::SetInt("LEVEL", 6);
        EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 6);
        PlayerPrefs::Close();
        // The memory fallback has no file to reopen, so only the stores that can save are checked
        // for the written value.
        if (c.saves) {
            ASSERT_TRUE(PlayerPrefs::Open(path));
            EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 6);
            PlayerPrefs::Close();
        }
    }
}

// Closing, or opening another store, while an open is still under way finishes it first.
TEST_F(PlayerPrefsTest, AnOpenUnderWayIsFinishedBeforeTheNextOne) {
    PlayerPrefs::OpenInBackground(path_);
    // Asks for the same path while the first open may still be running; the two must follow one
    // another and not work on the file together.
    PlayerPrefs::OpenInBackground(path_);
    // Waits for the open under way and then writes, so the value belongs to the file.
    PlayerPrefs::SetInt("KEPT", 1);
    PlayerPrefs::OpenInBackground(path_);
    PlayerPrefs::OpenInMemory();
    // The memory store has replaced the file's, so the key is absent here though still on disk, as
    // the next read shows.
    EXPECT_EQ(PlayerPrefs::GetInt("KEPT", -1), -1);
    PlayerPrefs::OpenInBackground(path_);
    EXPECT_EQ(PlayerPrefs::GetInt("KEPT", -1), 1);
    PlayerPrefs::OpenInBackground(path_);
    // Closes with no use in between. The open must be finished first, or it could complete later
    // and leave a store open after Close.
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
}
