// Level records and their stored form: defaults, round trip, first run, damaged text.

#include "engine/PlayerPrefs.hpp"
#include "game/progress/DataLoader.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PlayerUtils.hpp"
#include "game/progress/PrefKeys.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;

namespace {
size_t Fields(const std::string& text) {
    return size_t(std::count(text.begin(), text.end(), ','));
}
} // namespace

TEST(Progress, DefaultTextFollowsTheBackgroundTable) {
    std::string text = PlayerUtils::DefaultText();
    EXPECT_EQ(Fields(text), 2880u);
    EXPECT_EQ(text.back(), ',');
    EXPECT_EQ(text.size(), 7921u);
    EXPECT_EQ(text.substr(0, 12), "False,0,0,0,");
    bool damaged = true;
    std::vector<Player> list = PlayerUtils::Parse(text, damaged);
    EXPECT_FALSE(damaged);
    const struct {
        int level, background;
    } table[] = {{1, 0},   {24, 0},  {25, 3},  {46, 3},  {47, 1},  {49, 2},  {86, 0},  {102, 1},
                 {122, 2}, {141, 3}, {182, 2}, {224, 1}, {242, 0}, {279, 0}, {280, 2}, {720, 2}};
    for (const auto& c : table) {
        EXPECT_EQ(list[size_t(c.level - 1)].Background, c.background) << c.level;
        EXPECT_EQ(list[size_t(c.level - 1)].Locked, c.level != 1) << c.level;
    }
}

TEST(Progress, SaveAndLoadRoundTripEveryField) {
    test::Harness h;
    bool damaged = false;
    std::vector<Player> list = PlayerUtils::Parse(PlayerUtils::DefaultText(), damaged);
    list[0] = {1, "1", false, 3, 63120, 1};
    list[6] = {7, "7", false, 2, 1234, 3};
    list[719] = {720, "720", true, 1, 99, 0};
    PlayerUtils().Save(list);
    std::string stored = engine::PlayerPrefs::GetString(keys::DATA);
    EXPECT_EQ(Fields(stored), 2880u);
    EXPECT_EQ(stored.substr(0, 16), "False,3,63120,1,");
    std::vector<Player> back = PlayerUtils().Load();
    ASSERT_EQ(back.size(), 720u);
    for (size_t i = 0; i < 720; ++i) {
        EXPECT_EQ(back[i].Level, int(i) + 1);
        EXPECT_EQ(back[i].Name, std::to_string(i + 1));
        EXPECT_EQ(back[i].Locked, list[i].Locked);
        EXPECT_EQ(back[i].Stars, list[i].Stars);
        EXPECT_EQ(back[i].HightScore, list[i].HightScore);
        EXPECT_EQ(back[i].Background, list[i].Background);
    }
    EXPECT_TRUE(h.log().Lines().empty());
}

TEST(Progress, FirstRunStoresTheDefaultExactlyOnce) {
    test::Harness h;
    DataLoader::FirstRun();
    EXPECT_EQ(engine::PlayerPrefs::GetString(keys::DATA), PlayerUtils::DefaultText());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::ONE), 1);
    engine::PlayerPrefs::SetString(keys::DATA, "True,0,0,0,");
    DataLoader::FirstRun();
    EXPECT_EQ(engine::PlayerPrefs::GetString(keys::DATA), "True,0,0,0,") << "never overwritten";
}

TEST(Progress, DamagedTextKeepsCleanRecordsAndIsBackedUp) {
    test::Harness h;
    std::string text = PlayerUtils::DefaultText();
    text.replace(0, 12, "False,3,500,1,"); // level 1: a good record
    // Level 2's star field no longer reads as a number, and the text stops after level 10.
    size_t level2 = text.find(',', text.find(',', 14) + 1);
    text.replace(14, level2 - 14, "True,x");
    std::string cut;
    size_t commas = 0;
    for (char c : text) {
        cut += c;
        if (c == ',' && ++commas == 40) break;
    }
    engine::PlayerPrefs::SetString(keys::DATA, cut);
    std::vector<Player> list = PlayerUtils().Load();
    ASSERT_EQ(list.size(), 720u);
    EXPECT_EQ(list[0].Stars, 3) << "a clean record is kept";
    EXPECT_EQ(list[0].HightScore, 500);
    EXPECT_EQ(list[1].Stars, 0) << "a damaged record takes its default";
    EXPECT_TRUE(list[1].Locked);
    EXPECT_EQ(list[24].Background, 3) << "records past the end take their defaults";
    EXPECT_EQ(engine::PlayerPrefs::GetString(keys::DATA_DAMAGED), cut);
    EXPECT_EQ(engine::PlayerPrefs::GetString(keys::DATA), cut) << "loading overwrites nothing";
    EXPECT_EQ(h.log().Lines().size(), 1u);
    EXPECT_TRUE(h.log().ContainsSubstring("Progress: stored text is damaged"));
}

TEST(Progress, TallScreenRule) {
    EXPECT_TRUE(PLayerInfo::IsTallScreen(1080, 2160));
    EXPECT_FALSE(PLayerInfo::IsTallScreen(1080, 2150));
    EXPECT_FALSE(PLayerInfo::IsTallScreen(480, 800));
    EXPECT_TRUE(PLayerInfo::IsTallScreen(720, 1600));
}
