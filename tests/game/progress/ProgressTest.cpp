// Level records and their stored form: defaults, round trip, first run, damaged text.

#include "engine/PlayerPrefs.hpp"
#include "game/map/DataLoader.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PlayerUtils.hpp"
#include "game/progress/PrefKeys.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <sqlite3.h>

using namespace game;

namespace {
// A comma ends every stored field, the last one included, so the number of commas is the number of
// fields: 720 levels of four fields give 2880.
size_t Fields(const std::string& text) {
    return size_t(std::count(text.begin(), text.end(), ','));
}
} // namespace

TEST(Progress, DefaultTextFollowsTheBackgroundTable) {
    std::string text = PlayerUtils::DefaultText();
    EXPECT_EQ(Fields(text), 2880u);
    EXPECT_EQ(text.back(), ',');
    // One open record of 12 characters, "False,0,0,0,", and 719 locked ones of 11, such as
    // "True,0,0,0,", make 12 + 7909 = 7921.
    EXPECT_EQ(text.size(), 7921u);
    EXPECT_EQ(text.substr(0, 12), "False,0,0,0,");
    // Starts as true, so the check below shows that Parse itself clears the flag on good text.
    bool damaged = true;
    std::vector<Player> list = PlayerUtils::Parse(text, damaged);
    EXPECT_FALSE(damaged);
    // Several pairs straddle a change of background, where an off-by-one would show: level 24
    // still has 0 and 25 has 3, level 46 still has 3 and 47 has 1.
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
    // A stored record holds Locked, Stars, HightScore and Background in that order. Level and Name
    // are not in it, so Load has to rebuild them from the record's position.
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
    // This text differs from the default, so a second write by FirstRun would be seen; with the
    // default left in place it would change nothing.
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
    // The new level 1 record is 14 characters long, so level 2 starts at 14. Its second comma is
    // at 20, and the six characters before it, "True,0", become "True,x". The comma stays, so the
    // records after it keep their alignment.
    text.replace(14, level2 - 14, "True,x");
    std::string cut;
    size_t commas = 0;
    // Copies up to and including the 40th comma, the end of the tenth record, so levels 11 to 720
    // have no text at all.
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
    EXPECT_FALSE(list[1].Locked) << "but level 1 was won, so it stays open";
    EXPECT_TRUE(list[11].Locked);
    EXPECT_EQ(list[24].Background, 3) << "records past the end take their defaults";
    EXPECT_EQ(engine::PlayerPrefs::GetString(keys::DATA_DAMAGED), cut);
    EXPECT_EQ(engine::PlayerPrefs::GetString(keys::DATA), cut) << "loading overwrites nothing";
    // One line covers the whole load, although 711 records are repaired here: level 2 and levels
    // 11 to 720.
    EXPECT_EQ(h.log().Lines().size(), 1u);
    EXPECT_TRUE(h.log().ContainsSubstring("Progress: stored text is damaged"));
}

// A record that falls back to its default is open when the level before it was won, as the
// win that opened it left it; otherwise it takes the default's lock.
TEST(Progress, ARepairedRecordIsOpenWhenTheLevelBeforeItWasWon) {
    // Joins the records without adding separators, so a record brings its own commas and a case
    // can end in the middle of one.
    auto text = [](std::vector<std::string> records) {
        std::string t;
        for (const std::string& r : records)
            t += r;
        return t;
    };
    // Traced for "cut short after two wins": the text breaks off inside level 3, whose default is
    // locked, but level 2 has 2 stars, so level 3 opens. Level 4 is repaired as well, and since
    // the repaired level 3 counts as not won, level 4 stays locked.
    const struct {
        const char* name;
        std::string text;
        std::vector<bool> locked; // levels 1, 2, 3, ...
    } cases[] = {
        {"damaged after a win",
         text({"False,3,500,0,", "True,x,0,0,", "True,0,0,0,"}),
         {false, false, true}},
        {"damaged after an open level never won",
         text({"False,0,0,0,", "True,1,y,0,"}),
         {false, true, true}},
        {"cut short after two wins",
         text({"False,1,9,0,", "False,2,9,0,", "False"}),
         {false, false, false, true}},
        {"the first record damaged", text({"Maybe,1,2,3,", "True,0,0,0,"}), {false, true}},
        {"a repaired record is never won itself",
         text({"False,3,1,0,", "?", "?", "?"}),
         {false, false, true, true}},
    };
    for (const auto& c : cases) {
        bool damaged = false;
        const std::vector<Player> list = PlayerUtils::Parse(c.text, damaged);
        EXPECT_TRUE(damaged) << c.name;
        for (size_t i = 0; i < c.locked.size(); ++i)
            EXPECT_EQ(list[i].Locked, c.locked[i]) << c.name << ", level " << i + 1;
    }
}

// The samples put the limit at a height of twice the width, with 2 itself passing: 2160 / 1080 is
// exactly 2, while 2150 / 1080 is about 1.99 and fails.
TEST(Progress, TallScreenRule) {
    EXPECT_TRUE(PLayerInfo::IsTallScreen(1080, 2160));
    EXPECT_FALSE(PLayerInfo::IsTallScreen(1080, 2150));
    EXPECT_FALSE(PLayerInfo::IsTallScreen(480, 800));
    EXPECT_TRUE(PLayerInfo::IsTallScreen(720, 1600));
}

namespace {

// Runs SQL straight on a store file, as an outside edit or a damaged disk would change it.
void EditStore(const std::string& path, const std::string& sql) {
    // Closes the game's own connection before a second one edits the file. The store stays closed
    // afterwards, so callers open the path again to make PlayerPrefs read the edited rows.
    engine::PlayerPrefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << " in " << sql;
    // The message is allocated by sqlite3_exec and has to be released with sqlite3_free, which
    // accepts the null left when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

// A store in which level 1 was won with 3 stars and 4321 points and level 2 is open.
std::string WonProgress() {
    bool damaged = false;
    // Starting from the default text gives all 720 records, so the result is a complete text.
    // Nothing is stored here; the tests do that themselves.
    std::vector<Player> list = PlayerUtils::Parse(PlayerUtils::DefaultText(), damaged);
    list[0].Stars = 3;
    list[0].HightScore = 4321;
    list[1].Locked = false;
    std::string text;
    for (const Player& p : list)
        text += p.ToSaveString();
    return text;
}

} // namespace

TEST(Progress, FirstRunKeepsStoredProgressWhateverTheFlagSays) {
    const std::string won = WonProgress();
    const struct {
        const char* name;
        const char* one; // SQL for the flag's row; empty: no row
    } cases[] = {
        {"missing", ""},
        {"zero", "INSERT INTO prefs VALUES ('one', 0)"},
        {"float", "INSERT INTO prefs VALUES ('one', 1.0)"},
        {"huge", "INSERT INTO prefs VALUES ('one', 99999999999)"},
        {"text", "INSERT INTO prefs VALUES ('one', '1')"},
    };
    for (const auto& c : cases) {
        test::Harness h;
        test::TempDir dir;
        const std::string path = dir.File("prefs.sqlite");
        // The file is opened twice: first to store the progress, then again after the edit, so
        // that FirstRun meets the changed flag as a new start of the game would.
        ASSERT_TRUE(engine::PlayerPrefs::Open(path));
        engine::PlayerPrefs::SetString(keys::DATA, won);
        EditStore(path, c.one);
        ASSERT_TRUE(engine::PlayerPrefs::Open(path));
        // Drops anything logged while opening, so that the single line counted below comes from
        // FirstRun.
        h.log().Clear();
        DataLoader::FirstRun();
        EXPECT_EQ(engine::PlayerPrefs::GetString(keys::DATA), won) << c.name;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::ONE), 1) << c.name;
        EXPECT_EQ(h.log().Lines().size(), 1u) << c.name;
        std::vector<Player> list = DataLoader::LoadProgress();
        EXPECT_EQ(list[0].Stars, 3) << c.name;
        EXPECT_EQ(list[0].HightScore, 4321) << c.name;
        EXPECT_FALSE(list[1].Locked) << c.name;
    }
}

// The store answers but the progress value does not read (a damaged page under it): the
// first-run step must leave it as it is for the load's salvage, never store the defaults.
TEST(Progress, FirstRunLeavesProgressThatCannotBeReadAlone) {
    for (const int one : {0, 1}) {
        test::Harness h;
        const std::string won = WonProgress();
        engine::PlayerPrefs::SetString(keys::DATA, won);
        if (one) engine::PlayerPrefs::SetInt(keys::ONE, 1);
        // The fault is on just while FirstRun runs. It has to be lifted before the checks, which
        // read the same values back.
        engine::PlayerPrefs::InjectFault(engine::PlayerPrefs::Fault::VALUES_UNREADABLE);
        DataLoader::FirstRun();
        engine::PlayerPrefs::InjectFault(engine::PlayerPrefs::Fault::NONE);
        EXPECT_EQ(engine::PlayerPrefs::GetString(keys::DATA), won) << "one = " << one;
        // The default of 0 stands for an absent row, so the round with one = 0 shows that FirstRun
        // did not set the flag either.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::ONE, 0), one) << "one = " << one;
        // Once it reads again, the load finds the player's progress.
        EXPECT_EQ(DataLoader::LoadProgress()[0].HightScore, 4321) << "one = " << one;
    }
}

// The key index lost the row "one" (and only that): every lookup misses it, while the page
// structure is sound, so only a full integrity check sees the damage.
TEST(Progress, FirstRunAfterADamagedIndexKeepsTheProgress) {
    test::Harness h;
    test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    const std::string won = WonProgress();
    ASSERT_TRUE(engine::PlayerPrefs::Open(path));
    engine::PlayerPrefs::SetString(keys::DATA, won);
    engine::PlayerPrefs::SetInt(keys::ONE, 1);
    engine::PlayerPrefs::SetInt(keys::LEVEL_COMPLETE, 1);
    // The text primary key gives the decoy an automatic index like the one on prefs, but holding
    // the single key DATA.
    EditStore(path, "CREATE TABLE decoy (key TEXT PRIMARY KEY NOT NULL, value);"
                    "INSERT INTO decoy VALUES ('DATA', 0);");
    // Trades the root pages of the two automatic indexes. Both are still well-formed trees, but a
    // lookup in prefs now goes through the decoy's index, which has no entry for the flag, so a
    // query by key misses a row that the table still holds.
    EditStore(path, "PRAGMA writable_schema=ON;"
                    "UPDATE sqlite_schema SET rootpage = CASE name "
                    "WHEN 'sqlite_autoindex_prefs_1' THEN (SELECT rootpage FROM sqlite_schema "
                    "WHERE name = 'sqlite_autoindex_decoy_1') ELSE (SELECT rootpage FROM "
                    "sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1') END "
                    "WHERE name IN ('sqlite_autoindex_prefs_1', 'sqlite_autoindex_decoy_1');");
    h.log().Clear();
    ASSERT_TRUE(engine::PlayerPrefs::Open(path));
    ASSERT_EQ(h.log().Lines().size(), 1u);
    EXPECT_TRUE(h.log().ContainsSubstring("is damaged")) << h.log().Lines()[0];
    // The three rows are DATA, the flag and LEVEL_COMPLETE. The swapped index has one entry, so a
    // count of 3 shows that the rows were read from the table and not through the index.
    EXPECT_TRUE(h.log().ContainsSubstring("carried 3 readable rows")) << h.log().Lines()[0];
    DataLoader::FirstRun();
    EXPECT_EQ(engine::PlayerPrefs::GetString(keys::DATA), won);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::ONE), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::LEVEL_COMPLETE), 1);
    // FirstRun logs a line when it has to restore the flag, as the test of the flag's values
    // expects, so an unchanged count shows that it found the flag set.
    EXPECT_EQ(h.log().Lines().size(), 1u) << "the flag came across with the rest";
}

TEST(Progress, NonTextProgressIsBackedUpWithItsOwnType) {
    const std::string won = WonProgress();
    const struct {
        const char* name;
        std::string sql;
        engine::PlayerPrefs::StoredType type;
        std::string bytes;
        // The blob has the same bytes as the text, so its records can still be read. The integer
        // and NULL hold no records, and level 1 falls back to 0 stars.
        bool progressKept;
        std::string logged;
    } cases[] = {
        {"blob", "UPDATE prefs SET value = CAST(value AS BLOB) WHERE key = 'DATA'",
         engine::PlayerPrefs::StoredType::BLOB, won, true,
         "stored progress is a BLOB of " + std::to_string(won.size()) +
             " bytes, not a text; its records read cleanly"},
        {"integer", "UPDATE prefs SET value = 12345 WHERE key = 'DATA'",
         engine::PlayerPrefs::StoredType::INTEGER, "12345", false,
         "stored progress is the integer 12345, not a text; kept every record"},
        {"null", "UPDATE prefs SET value = NULL WHERE key = 'DATA'",
         engine::PlayerPrefs::StoredType::NULL_VALUE, "", false,
         "stored progress is NULL, not a text"},
    };
    for (const auto& c : cases) {
        test::Harness h;
        test::TempDir dir;
        const std::string path = dir.File("prefs.sqlite");
        ASSERT_TRUE(engine::PlayerPrefs::Open(path));
        engine::PlayerPrefs::SetString(keys::DATA, won);
        engine::PlayerPrefs::SetInt(keys::ONE, 1);
        EditStore(path, c.sql);
        ASSERT_TRUE(engine::PlayerPrefs::Open(path));
        DataLoader::FirstRun();
        std::vector<Player> list = DataLoader::LoadProgress();
        const engine::PlayerPrefs::StoredValue backup =
            engine::PlayerPrefs::GetStored(keys::DATA_DAMAGED);
        EXPECT_EQ(backup.type, c.type) << c.name;
        EXPECT_EQ(backup.bytes, c.bytes) << c.name;
        EXPECT_EQ(list[0].Stars, c.progressKept ? 3 : 0) << c.name;
        // The log has not been cleared since the harness was made, so this counts opening,
        // FirstRun and the load together.
        ASSERT_EQ(h.log().Lines().size(), 1u) << c.name;
        EXPECT_TRUE(h.log().ContainsSubstring(c.logged)) << h.log().Lines()[0];
        EXPECT_TRUE(h.log().ContainsSubstring("is saved under \"DATA_DAMAGED\""))
            << h.log().Lines()[0];
        // The next save writes a text; the backup stays as it was.
        PlayerUtils().Save(list);
        EXPECT_EQ(engine::PlayerPrefs::GetStored(keys::DATA_DAMAGED), backup) << c.name;
        // Save has replaced the odd value with a text by now, so a second load has nothing to
        // repair or report.
        h.log().Clear();
        DataLoader::LoadProgress();
        EXPECT_TRUE(h.log().Lines().empty()) << c.name;
    }
}
