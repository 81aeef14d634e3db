/*
 * Converts progress between one comma-separated text in the preference store and a list of 720
 * records. Load fetches the stored value, Parse cuts it into fields and reads four per level, and
 * a level whose fields do not all read gets DefaultRecord. If the value is damaged or not a text,
 * Load tries to copy it to a spare key before returning, ahead of any later Save to the main one.
 */
#include "game/progress/PlayerUtils.hpp"

#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/progress/PrefKeys.hpp"

#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

namespace game {

namespace {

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

} // namespace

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

void PlayerUtils::Save(const std::vector<Player>& Maps) {
    for (const Player& m : Maps)
        data += m.ToSaveString();
    engine::PlayerPrefs::SetString(KEY_DATA, data);
}

std::vector<Player> PlayerUtils::Parse(const std::string& text, bool& damaged) {
    // These views point into text, so they must not outlive it; the records built below hold no
    // views.
    const std::vector<std::string_view> fields = Fields(text);
    damaged = false;
    std::vector<Player> list;
    list.reserve(LEVELS);
    for (int a = 1; a <= LEVELS; ++a) {
        // Records are found by position alone: level 3 reads fields 8 to 11.
        size_t i = size_t(4 * (a - 1));
        Player rec;
        rec.Level = a;
        rec.Name = std::to_string(a);
        std::optional<bool> locked;
        std::optional<int> stars, score, background;
        // Where the text ends early, the four optionals stay empty and the level takes its
        // default.
        if (i + 3 < fields.size()) {
            locked = ReadBool(fields[i]);
            stars = ReadInt(fields[i + 1]);
            score = ReadInt(fields[i + 2]);
            background = ReadInt(fields[i + 3]);
        }
        // A record is taken whole or not at all: one unreadable field replaces all four values
        // with defaults, while other levels keep theirs.
        if (locked && stars && score && background) {
            rec.Locked = *locked;
            rec.Stars = *stars;
            rec.HightScore = *score;
            rec.Background = *background;
        } else {
            rec = DefaultRecord(a);
            damaged = true;
        }
        list.push_back(std::move(rec));
    }
    return list;
}

std::vector<Player> PlayerUtils::Load() {
    using Stored = engine::PlayerPrefs::StoredType;
    const engine::PlayerPrefs::StoredValue stored = engine::PlayerPrefs::GetStored(KEY_DATA);
    // Only a text is what the game writes; a BLOB's bytes are read as the text they may hold,
    // and anything else reads as no progress. Either way the value is kept before use.
    const bool isText = stored.type == Stored::TEXT;
    data = isText || stored.type == Stored::BLOB ? stored.bytes : "";
    dataSplit = Split(data);
    bool damaged = false;
    std::vector<Player> list = Parse(data, damaged);
    // No value was obtained in either case, so there is nothing to copy and a log line is enough.
    if (stored.type == Stored::ABSENT || stored.type == Stored::UNREADABLE) {
        if (damaged)
            engine::Log(std::string("Progress: no stored progress") +
                        (stored.type == Stored::UNREADABLE ? " could be read" : "") +
                        "; every level starts afresh");
    } else if (damaged || !isText) {
        // Keep the player's value exactly as it was, whatever its storage type, so nothing of
        // it is ever lost, even when a later save writes the repaired list over "DATA".
        std::string key = keys::DATA_DAMAGED;
        // Stops at a key that is free or already holds this same value. If DATA_DAMAGED holds a
        // different one, DATA_DAMAGED_2 is tried, then DATA_DAMAGED_3. Meeting the same damaged
        // value on a later start therefore finds its earlier copy instead of adding another.
        for (int n = 2;
             engine::PlayerPrefs::HasKey(key) && engine::PlayerPrefs::GetStored(key) != stored; ++n)
            key = std::string(keys::DATA_DAMAGED) + "_" + std::to_string(n);
        // Copies only if the key does not hold the value yet. A failed copy changes the end of the
        // log line, and the parsed list is returned all the same.
        const bool kept = engine::PlayerPrefs::GetStored(key) == stored ||
                          engine::PlayerPrefs::CopyKey(KEY_DATA, key);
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
    if (!list.empty()) p = list.back();
    return list;
}

} // namespace game
