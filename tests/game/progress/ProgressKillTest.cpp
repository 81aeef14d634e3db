// Progress survives the process being killed (kill -9) at any moment of the first-run step or
// of a win's save: after a restart it is the old progress or the new, never a mix of the two
// and never the defaults in place of real progress.

#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/map/DataLoader.hpp"
#include "game/progress/PlayerUtils.hpp"
#include "game/progress/PrefKeys.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace game;

namespace {

std::vector<Player> DefaultList() {
    bool damaged = false;
    return PlayerUtils::Parse(PlayerUtils::DefaultText(), damaged);
}

// Progress after `won` levels won in turn, each with 3 stars and its own best score.
std::vector<Player> AfterWins(int won) {
    std::vector<Player> list = DefaultList();
    for (int i = 0; i < won; ++i) {
        list[size_t(i)].Stars = 3;
        list[size_t(i)].HightScore = 1000 * (i + 1) + won;
        list[size_t(i + 1)].Locked = false;
    }
    return list;
}

std::string TextOf(const std::vector<Player>& list) {
    std::string text;
    for (const Player& p : list)
        text += p.ToSaveString();
    return text;
}

// Runs `work` over and over in a child on the store at path, and kills it (SIGKILL) at a random
// moment once it has started.
void KillDuring(const std::string& path, std::mt19937& rng, const std::function<void()>& work) {
    engine::PlayerPrefs::Close();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        engine::LogCapture quiet;
        engine::PlayerPrefs::Open(path);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(3);
        for (;;)
            work();
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(rng)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
}

constexpr int ROUNDS = 25;

} // namespace

TEST(ProgressKill, FirstRunKilledAnywhereNeverLosesOrMixesProgress) {
    test::Harness h;
    test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    const std::string won = TextOf(AfterWins(5));
    std::mt19937 rng(7);
    for (int round = 0; round < ROUNDS; ++round) {
        // A first start, killed while the default goes in: the restart has the defaults.
        ASSERT_TRUE(engine::PlayerPrefs::Open(path));
        engine::PlayerPrefs::DeleteAll();
        KillDuring(path, rng, [] {
            engine::PlayerPrefs::DeleteKey(keys::DATA);
            engine::PlayerPrefs::DeleteKey(keys::ONE);
            DataLoader::FirstRun();
        });
        ASSERT_TRUE(engine::PlayerPrefs::Open(path));
        DataLoader::FirstRun();
        EXPECT_TRUE(engine::PlayerPrefs::GetString(keys::DATA) == PlayerUtils::DefaultText())
            << "round " << round;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::ONE), 1);

        // A store with progress whose flag is gone: the restart keeps the progress.
        engine::PlayerPrefs::SetString(keys::DATA, won);
        KillDuring(path, rng, [] {
            engine::PlayerPrefs::DeleteKey(keys::ONE);
            DataLoader::FirstRun();
        });
        ASSERT_TRUE(engine::PlayerPrefs::Open(path));
        DataLoader::FirstRun();
        EXPECT_TRUE(engine::PlayerPrefs::GetString(keys::DATA) == won) << "round " << round;
        EXPECT_EQ(DataLoader::LoadProgress()[4].HightScore, 5005) << "round " << round;
    }
    EXPECT_FALSE(h.log().ContainsSubstring("damaged"));
}

TEST(ProgressKill, WinSaveKilledAnywhereLeavesTheOldOrTheNewProgress) {
    test::Harness h;
    test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    const std::vector<Player> before = AfterWins(3), after = AfterWins(4);
    const std::string oldText = TextOf(before), newText = TextOf(after);
    std::mt19937 rng(11);
    for (int round = 0; round < ROUNDS; ++round) {
        ASSERT_TRUE(engine::PlayerPrefs::Open(path));
        engine::PlayerPrefs::SetString(keys::DATA, oldText);
        engine::PlayerPrefs::SetInt(keys::ONE, 1);
        // The save of a win, again and again, between the two states.
        KillDuring(path, rng, [&] {
            PlayerUtils().Save(after);
            engine::PlayerPrefs::SetInt(keys::LEVEL_COMPLETE, 4);
            PlayerUtils().Save(before);
        });
        ASSERT_TRUE(engine::PlayerPrefs::Open(path));
        DataLoader::FirstRun();
        const std::string stored = engine::PlayerPrefs::GetString(keys::DATA);
        EXPECT_TRUE(stored == oldText || stored == newText) << "round " << round;
        std::vector<Player> list = DataLoader::LoadProgress();
        EXPECT_EQ(list[2].HightScore, stored == newText ? 3004 : 3003) << "round " << round;
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(keys::DATA_DAMAGED)) << "round " << round;
    }
}
