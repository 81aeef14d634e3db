// Saving progress: a save merges with what is stored, so two copies of the game on one store
// never undo each other's wins, and a save that fails (a full disk) tells the player and lands
// with the next save once it can.

#include "engine/GameObject.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/flow/WinUI.hpp"
#include "game/map/DataLoader.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PlayerUtils.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/scenes/SaveNotice.hpp"
#include "support/Harness.hpp"
#include "support/Process.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace game;
using engine::PlayerPrefs;

namespace {

// A win of `level` with `score` through the win screen, as the game saves it.
void Win(int level, int score) {
    PLayerInfo::PlayLevel(level);
    // Inactive, so its start step never runs a second save in a later frame.
    engine::GameObject* screen = engine::GameObject::Create("Win");
    screen->SetActive(false);
    auto* win = screen->AddComponent<WinUI>();
    win->getBestScore(score);
    win->getGameStar(score);
    win->SaveData();
    engine::Destroy(screen);
}

// The map opening: the first-run step and the progress list read again.
void OpenMap() {
    DataLoader::FirstRun();
    DataLoader::LoadProgress();
}

std::string Record(int level) {
    return PlayerUtils().Load()[size_t(level - 1)].ToSaveString();
}

} // namespace

TEST(ProgressSave, MergesRecordByRecordWithTheStoredProgress) {
    test::Harness h;
    std::vector<Player> stored, mine;
    for (int level = 1; level <= 720; ++level) {
        stored.push_back(PlayerUtils::DefaultRecord(level));
        mine.push_back(PlayerUtils::DefaultRecord(level));
    }
    // Each field keeps the better of the two, record by record.
    stored[0] = {1, "1", false, 3, 1000, 0};
    mine[0] = {1, "1", false, 1, 5000, 0};
    stored[1] = {2, "2", false, 0, 0, 0};
    mine[2] = {3, "3", false, 2, 70000, 0};
    ASSERT_TRUE(PlayerUtils().Save(stored));
    ASSERT_TRUE(PlayerUtils().Save(mine));
    const std::vector<Player> back = PlayerUtils().Load();
    EXPECT_EQ(back[0].ToSaveString(), "False,3,5000,0,");
    EXPECT_EQ(back[1].ToSaveString(), "False,0,0,0,") << "an unlock is never undone";
    EXPECT_EQ(back[2].ToSaveString(), "False,2,70000,0,");
    EXPECT_TRUE(back[3].Locked);

    // "LevelComplete" never falls: replaying level 1 leaves it at 3.
    PlayerPrefs::SetInt(keys::LEVEL_COMPLETE, 3);
    std::vector<Player> list = back;
    ASSERT_TRUE(PlayerUtils().SaveWin(list, 1));
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LEVEL_COMPLETE), 3);
    ASSERT_TRUE(PlayerUtils().SaveWin(list, 4));
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LEVEL_COMPLETE), 4);
}

// Copy A sits on the map while copy B, on the same store file, wins levels 2 and 3; then A
// wins level 2. A's list is stale, yet B's wins stay and A's better level 2 is kept.
TEST(ProgressSave, TwoCopiesOnOneStoreKeepEachOthersWins) {
    test::Harness h;
    test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    ASSERT_TRUE(PlayerPrefs::Open(path));
    OpenMap();
    Win(1, 85000);
    PlayerPrefs::Close();

    auto copy = [&path](std::function<bool()> second) {
        return [&path, second](int step) {
            if (step == 0) {
                PlayerPrefs::Open(path);
                OpenMap();
                return true;
            }
            return second();
        };
    };
    test::ChildProcess a(copy([] {
        Win(2, 90000);
        return true;
    }));
    test::ChildProcess b(copy([] {
        Win(2, 61000);
        OpenMap();
        Win(3, 82000);
        return PlayerPrefs::GetInt(keys::LEVEL_COMPLETE) == 3;
    }));
    ASSERT_TRUE(a.Run(0)) << "A opens the map";
    ASSERT_TRUE(b.Run(0));
    ASSERT_TRUE(b.Run(1)) << "B wins levels 2 and 3";
    ASSERT_TRUE(a.Run(1)) << "A wins level 2 from its stale map";

    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(Record(1), "False,3,85000,0,");
    EXPECT_EQ(Record(2), "False,3,90000,0,") << "A's better win";
    EXPECT_EQ(Record(3), "False,3,82000,0,") << "B's win survives A's save";
    EXPECT_EQ(Record(4), "False,0,0,0,") << "and level 4 stays open";
    EXPECT_TRUE(PlayerUtils().Load()[4].Locked);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LEVEL_COMPLETE), 3);
}

// The disk fills during the session: the win's save fails, the notice says so, the win still
// shows on the map, and the next save (the map's opening) lands it once there is room again.
TEST(ProgressSave, AFailedSaveShowsTheNoticeAndLandsWithTheNextSave) {
    test::Harness h;
    scenes::ShowSaveNoticeOnFailedWrites();
    OpenMap();
    Win(1, 85000);
    const std::string before = PlayerPrefs::GetString(keys::DATA);
    h.Frame();
    ASSERT_EQ(engine::GameObject::Find("SaveNotice"), nullptr) << "no notice while saves land";

    PlayerPrefs::InjectFault(PlayerPrefs::Fault::DISK_FULL);
    Win(2, 70000);
    EXPECT_TRUE(h.log().ContainsSubstring("cannot write \"DATA\": database or disk is full"));
    EXPECT_EQ(PlayerPrefs::GetString(keys::DATA), before) << "nothing landed";
    EXPECT_TRUE(PlayerUtils::HasUnsaved());
    h.Frame();
    EXPECT_NE(engine::GameObject::Find("SaveNotice"), nullptr) << "the player is told";

    // Still full: the map opens with the win shown, and its retry fails again.
    OpenMap();
    EXPECT_EQ(DataLoader::Progress()[1].Stars, 2);
    EXPECT_FALSE(DataLoader::Progress()[2].Locked);
    EXPECT_EQ(PlayerPrefs::GetString(keys::DATA), before);

    // Room again: the next map opening writes it.
    PlayerPrefs::InjectFault(PlayerPrefs::Fault::NONE);
    OpenMap();
    EXPECT_FALSE(PlayerUtils::HasUnsaved());
    EXPECT_EQ(Record(2), "False,2,70000,0,");
    EXPECT_EQ(Record(3), "False,0,0,0,");
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LEVEL_COMPLETE), 2);

    // A failure on a later win, then a win that lands: both are stored.
    PlayerPrefs::InjectFault(PlayerPrefs::Fault::DISK_FULL);
    Win(3, 65000);
    PlayerPrefs::InjectFault(PlayerPrefs::Fault::NONE);
    Win(4, 90000);
    EXPECT_EQ(Record(3), "False,2,65000,0,");
    EXPECT_EQ(Record(4), "False,3,90000,0,");
    EXPECT_EQ(Record(5), "False,0,0,0,");
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LEVEL_COMPLETE), 4);
}

// Stored progress the store cannot read is never written over, not even by a win: the win
// waits in memory, and nothing replaces the player's value with the defaults.
TEST(ProgressSave, UnreadableStoredProgressIsNeverWrittenOver) {
    test::Harness h;
    OpenMap();
    Win(1, 85000);
    const std::string won = PlayerPrefs::GetString(keys::DATA);
    PlayerPrefs::InjectFault(PlayerPrefs::Fault::VALUES_UNREADABLE);
    OpenMap();
    Win(1, 90000);
    PlayerPrefs::InjectFault(PlayerPrefs::Fault::NONE);
    EXPECT_EQ(PlayerPrefs::GetString(keys::DATA), won);
    EXPECT_TRUE(PlayerUtils::HasUnsaved());
    OpenMap();
    EXPECT_EQ(Record(1), "False,3,90000,0,");
    EXPECT_EQ(Record(2), "False,0,0,0,");
}

// A real full disk, as far as the store file can tell: in a process of its own, the largest
// file it may write is set to nothing, so every write of SQLite's fails in the file system.
// The win's save fails and is kept; once writes are allowed again, the map's opening lands it.
TEST(ProgressSave, AWinSavedOnARealFullDiskLandsOnceThereIsRoomAgain) {
    test::Harness h;
    test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    ASSERT_TRUE(PlayerPrefs::Open(path));
    OpenMap();
    Win(1, 85000);
    PlayerPrefs::Close();

    test::ChildProcess copy([&path](int step) {
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        if (step == 0) {
            PlayerPrefs::Open(path);
            OpenMap();
            // A write past the limit fails with EFBIG instead of ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
            limit.rlim_cur = 0;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
            Win(2, 70000);
            return PlayerUtils::HasUnsaved() && PlayerPrefs::FailedWrites() > 0;
        }
        limit.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        OpenMap();
        return !PlayerUtils::HasUnsaved();
    });
    ASSERT_TRUE(copy.Run(0)) << "the save fails on the full disk and is kept";
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(Record(2), "False,0,0,0,") << "nothing of the failed save landed";
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LEVEL_COMPLETE), 1);
    PlayerPrefs::Close();
    ASSERT_TRUE(copy.Run(1)) << "with room again, the map's opening writes it";
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(Record(2), "False,2,70000,0,");
    EXPECT_EQ(Record(3), "False,0,0,0,");
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LEVEL_COMPLETE), 2);
}
