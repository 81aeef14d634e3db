#include "game/progress/PlayerUtils.hpp"

#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/progress/PrefKeys.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

namespace game {

namespace {

using Stored = engine::PlayerPrefs::StoredType;

// A save that could not be written, kept until a later save lands it.
constinit std::vector<Player>* g_unsaved = nullptr;
constinit int g_unsavedLevel = 0;

// Narrows the view from both ends without copying. The casts matter because isspace is undefined
// for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Ignores case and outer spaces, so " TRUE " reads as true, while "1" or an empty field gives
// nullopt. The words compared against must be lower case, since only the input is lowered.
std::optional<bool> ReadBool(std::string_view s) {
    s = Trim(s);
    auto same = [&](std::string_view word) {
        if (s.size() != word.size()) return false;
        for (size_t i = 0; i < s.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
        return true;
    };
    if (same("true")) return true;
    if (same("false")) return false;
    return std::nullopt;
}

std::optional<int> ReadInt(std::string_view s) {
    s = Trim(s);
    // from_chars takes a minus sign but no plus, so a leading plus is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole field must be a number that fits an int: "12x", an empty field and an overflowing
    // value are all refused.
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// The fields of a text as views into it: what parsing reads, without a copy of each field.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> out;
    // Each saved record ends in a comma, so a full text has 4 * 720 fields plus an empty last one,
    // 2881 in all.
    out.reserve(4 * PlayerUtils::LEVELS + 1);
    size_t start = 0;
    // Running up to and including text.size() closes the last field, which has no comma after it:
    // "a,b," gives "a", "b" and an empty field.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == ',') {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == ',') {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

// Keeps a stored progress value that does not read cleanly, exactly as it is, under
// DATA_DAMAGED (or the first DATA_DAMAGED_n not holding another value). The key it is kept
// under, or empty when it could not be kept; `fresh` tells whether it was copied just now.
std::string KeepDamaged(const engine::PlayerPrefs::StoredValue& stored, bool& fresh) {
    std::string key = keys::DATA_DAMAGED;
    for (int n = 2;
         engine::PlayerPrefs::HasKey(key) && engine::PlayerPrefs::GetStored(key) != stored; ++n)
        key = std::string(keys::DATA_DAMAGED) + "_" + std::to_string(n);
    fresh = false;
    if (engine::PlayerPrefs::GetStored(key) == stored) return key;
    fresh = engine::PlayerPrefs::CopyKey(PlayerUtils::KEY_DATA, key);
    return fresh ? key : std::string();
}

void MergeInto(std::vector<Player>& list, const std::vector<Player>& other) {
    const size_t n = std::min(list.size(), other.size());
    for (size_t i = 0; i < n; ++i)
        list[i] = PlayerUtils::Merge(list[i], other[i]);
}

std::string TextOf(const std::vector<Player>& list) {
    std::string text;
    for (const Player& m : list)
        text += m.ToSaveString();
    return text;
}

// The write of a save: merges what is stored into list, stores it and raises "LevelComplete"
// to level (0: leaves it), all in one transaction. A stored value that cannot be read is never
// written over; one that does not read cleanly is kept aside first.
bool StoreMerged(std::vector<Player>& list, int level, std::string& data) {
    if (g_unsaved) {
        MergeInto(list, *g_unsaved);
        level = std::max(level, g_unsavedLevel);
    }
    const bool landed = engine::PlayerPrefs::InOneTransaction([&] {
        const engine::PlayerPrefs::StoredValue stored =
            engine::PlayerPrefs::GetStored(PlayerUtils::KEY_DATA);
        if (stored.type == Stored::UNREADABLE) {
            engine::Log("Progress: the stored progress cannot be read; nothing is written over "
                        "it and the save waits for the next one");
            return false;
        }
        if (stored.type != Stored::ABSENT) {
            const bool isText = stored.type == Stored::TEXT;
            bool damaged = false;
            const std::vector<Player> kept = PlayerUtils::Parse(
                isText || stored.type == Stored::BLOB ? stored.bytes : std::string(), damaged);
            if (damaged || !isText) {
                bool fresh = false;
                const std::string key = KeepDamaged(stored, fresh);
                if (key.empty()) return false;
                if (fresh)
                    engine::Log("Progress: stored progress does not read cleanly; the old value (" +
                                engine::PlayerPrefs::Describe(stored) + ") is saved under \"" +
                                key + "\" before the save");
            }
            MergeInto(list, kept);
        }
        data = TextOf(list);
        engine::PlayerPrefs::SetString(PlayerUtils::KEY_DATA, data);
        if (level > 0)
            engine::PlayerPrefs::SetInt(
                keys::LEVEL_COMPLETE,
                std::max(level, engine::PlayerPrefs::GetInt(keys::LEVEL_COMPLETE, 0)));
        return true;
    });
    if (landed) {
        PlayerUtils::ForgetUnsaved();
    } else {
        if (!g_unsaved) g_unsaved = new std::vector<Player>();
        *g_unsaved = list;
        g_unsavedLevel = std::max(g_unsavedLevel, level);
    }
    return landed;
}

} // namespace

bool PlayerUtils::HasUnsaved() {
    return g_unsaved != nullptr;
}

void PlayerUtils::ForgetUnsaved() {
    delete g_unsaved;
    g_unsaved = nullptr;
    g_unsavedLevel = 0;
}

Player PlayerUtils::Merge(const Player& mine, const Player& stored) {
    Player best = mine;
    best.Locked = mine.Locked && stored.Locked;
    best.Stars = std::max(mine.Stars, stored.Stars);
    best.HightScore = std::max(mine.HightScore, stored.HightScore);
    return best;
}

int PlayerUtils::DefaultBackground(int level) {
    struct Range {
        int last, background;
    };
    static constexpr Range TABLE[] = {{24, 0},  {46, 3},  {48, 1},  {85, 2},  {101, 0}, {121, 1},
                                      {140, 2}, {181, 3}, {223, 2}, {241, 1}, {279, 0}, {720, 2}};
    // The first range that reaches the level wins, so the table must stay in ascending order.
    // Level 47 passes 24 and 46, stops at 48 and gets background 1.
    for (const Range& r : TABLE)
        if (level <= r.last) return r.background;
    return 2;
}

Player PlayerUtils::DefaultRecord(int level) {
    Player p;
    p.Level = level;
    p.Name = std::to_string(level);
    p.Locked = level != 1;
    p.Background = level == 1 ? 0 : DefaultBackground(level);
    return p;
}

std::string PlayerUtils::DefaultText() {
    std::string text;
    for (int a = 1; a <= LEVELS; ++a)
        text += DefaultRecord(a).ToSaveString();
    return text;
}

bool PlayerUtils::Save(const std::vector<Player>& Maps) {
    std::vector<Player> list = Maps;
    return StoreMerged(list, 0, data);
}

bool PlayerUtils::SaveWin(std::vector<Player>& Maps, int level) {
    return StoreMerged(Maps, level, data);
}

std::vector<Player> PlayerUtils::Parse(const std::string& text, bool& damaged) {
    const std::vector<std::string_view> fields = Fields(text);
    damaged = false;
    std::vector<Player> list;
    list.reserve(LEVELS);
    for (int a = 1; a <= LEVELS; ++a) {
        size_t i = size_t(4 * (a - 1));
        Player rec;
        rec.Level = a;
        rec.Name = std::to_string(a);
        std::optional<bool> locked;
        std::optional<int> stars, score, background;
        if (i + 3 < fields.size()) {
            locked = ReadBool(fields[i]);
            stars = ReadInt(fields[i + 1]);
            score = ReadInt(fields[i + 2]);
            background = ReadInt(fields[i + 3]);
        }
        if (locked && stars && score && background) {
            rec.Locked = *locked;
            rec.Stars = *stars;
            rec.HightScore = *score;
            rec.Background = *background;
        } else {
            rec = DefaultRecord(a);
            damaged = true;
            // A won level always opened the next one, whatever became of that one's record.
            if (!list.empty() && list.back().Stars > 0) rec.Locked = false;
        }
        list.push_back(std::move(rec));
    }
    return list;
}

std::vector<Player> PlayerUtils::Load() {
    const engine::PlayerPrefs::StoredValue stored = engine::PlayerPrefs::GetStored(KEY_DATA);
    // Only a text is what the game writes; a BLOB's bytes are read as the text they may hold,
    // and anything else reads as no progress. Either way the value is kept before use.
    const bool isText = stored.type == Stored::TEXT;
    data = isText || stored.type == Stored::BLOB ? stored.bytes : "";
    dataSplit = Split(data);
    bool damaged = false;
    std::vector<Player> list = Parse(data, damaged);
    if (stored.type == Stored::ABSENT || stored.type == Stored::UNREADABLE) {
        if (damaged)
            engine::Log(std::string("Progress: no stored progress") +
                        (stored.type == Stored::UNREADABLE ? " could be read" : "") +
                        "; every level starts afresh");
    } else if (damaged || !isText) {
        // Keep the player's value exactly as it was, whatever its storage type, so nothing of
        // it is ever lost, even when a later save writes the repaired list over "DATA".
        bool fresh = false;
        const std::string key = KeepDamaged(stored, fresh);
        const bool kept = !key.empty();
        const std::string what = engine::PlayerPrefs::Describe(stored);
        const std::string head = isText ? "Progress: stored text is damaged (" +
                                              std::to_string(dataSplit.size()) + " fields)"
                                        : "Progress: stored progress is " + what + ", not a text";
        const std::string records = damaged ? "; kept every record that reads cleanly, the rest "
                                              "start afresh"
                                            : "; its records read cleanly";
        engine::Log(head + records +
                    (kept ? "; the old value (" + what + ") is saved under \"" + key + "\""
                          : "; the old value could not be saved"));
    }
    // A win that could not be written yet still counts.
    if (g_unsaved) MergeInto(list, *g_unsaved);
    if (!list.empty()) p = list.back();
    return list;
}

} // namespace game
