/*
 * Turns a level's text into a LevelFile in one pass: the text is cut into tokens, the leading cell
 * codes fill the grid, and a level number divisible by 3 makes the last three tokens the boss's
 * data. The first problem found ends the parse with a message in error. Fields filled before that
 * point keep their values, so error has to be checked before the rest is used.
 */
#include "game/board/LevelFile.hpp"

#include "engine/Log.hpp"

#include <charconv>

namespace game {

// The loop runs one step past the last character so that the final token is pushed too; empty text
// gives one empty token. The views point into text, which must outlive them.
std::vector<std::string_view> LevelFile::Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\t' || text[i] == '\n') {
            tokens.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return tokens;
}

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\r' || c == '\v' || c == '\f';
}
bool IsBlank(std::string_view token) {
    for (char c : token)
        if (!IsSpace(c) && c != '\t') return false;
    return true;
}
} // namespace

std::optional<int> LevelFile::ParseInt(std::string_view token) {
    auto space = IsSpace;
    while (!token.empty() && space(token.front()))
        token.remove_prefix(1);
    while (!token.empty() && space(token.back()))
        token.remove_suffix(1);
    // One sign at most: "+-5" is no number.
    if (token.size() > 1 && token.front() == '+' && token[1] != '-') token.remove_prefix(1);
    if (token.empty()) return std::nullopt;
    int value = 0;
    // from_chars takes a minus but no plus, hence the stripping above. An overflowing value sets
    // ec, and a ptr short of the end rejects tails such as "12x".
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || ptr != token.data() + token.size()) return std::nullopt;
    return value;
}

LevelFile LevelFile::Parse(std::string_view name, std::string_view text) {
    LevelFile f;
    std::vector<std::string_view> tokens = Tokens(text);
    // Has to happen before the boss data is read, because that is counted from the end.
    while (!tokens.empty() && IsBlank(tokens.back()))
        tokens.pop_back();
    if (text.empty()) {
        f.error = "empty or missing file";
        return f;
    }
    for (int k = 0; k < BOARD_W * BOARD_H; ++k) {
        if (size_t(k) >= tokens.size()) {
            f.error = "only " + std::to_string(tokens.size()) + " tokens, 63 cell codes needed";
            return f;
        }
        std::optional<int> code = ParseInt(tokens[size_t(k)]);
        if (!code) {
            f.error = "token " + std::to_string(k + 1) + " (\"" + engine::Echo(tokens[size_t(k)]) +
                      "\") is not an integer";
            return f;
        }
        // Code 10 would make a cell of type 0, which has no look and no rules.
        if (*code == 10) {
            f.error = "token " + std::to_string(k + 1) + " is the invalid cell code 10";
            return f;
        }
        // The file lists the top row first while y grows upward: k = 0 lands at x 0, y BOARD_H -
        // 1, and k = BOARD_W one row below it.
        f.map[size_t(k % BOARD_W)][size_t(BOARD_H - 1 - k / BOARD_W)] = *code;
    }
    f.levelNumber = ParseInt(name);
    // ParseInt would also take "+3" or " 3"; only a name made wholly of digits counts as a level
    // number.
    if (name.find_first_not_of("0123456789") != std::string_view::npos) f.levelNumber.reset();
    if (f.levelNumber && *f.levelNumber % 3 == 0) {
        f.bossBranch = true;
        size_t n = tokens.size();
        std::optional<int> power, time, number;
        // 66 is 63 cells plus 3. With fewer tokens the tail would overlap the cell codes, so the
        // three stay unset and are refused below.
        if (n >= 66) {
            power = ParseInt(tokens[n - 3]);
            time = ParseInt(tokens[n - 2]);
            number = ParseInt(tokens[n - 1]);
        }
        if (!power || !time || !number) {
            f.error = "boss level without its three closing integers (boss power, time, boss "
                      "number)";
            return f;
        }
        if (*power < BOSS_POWER_MIN || *power > BOSS_POWER_MAX) {
            f.error = "boss power " + std::to_string(*power) + " is not in " +
                      std::to_string(BOSS_POWER_MIN) + ".." + std::to_string(BOSS_POWER_MAX);
            return f;
        }
        if (!IsBossNumber(*number)) {
            f.error = "boss number " + std::to_string(*number) + " is not in " +
                      std::to_string(BOSS_NUMBER_MIN) + ".." + std::to_string(BOSS_NUMBER_MAX);
            return f;
        }
        f.rawPower = std::string(tokens[n - 3]);
        f.rawTime = std::string(tokens[n - 2]);
        f.bossPower = *power;
        f.bossTime = *time;
        f.bossNumber = *number;
    }
    return f;
}

} // namespace game
