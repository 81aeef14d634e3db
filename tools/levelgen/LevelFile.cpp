/*
 * Turns the text of a level file into a board and back. Reading runs in steps: Tokenize cuts the
 * text, ParseToken reads one token as an integer or reports failure, and BoardFromTokens fills the
 * grid from tokens the caller has already checked, as it guards its needs with asserts alone.
 * Format walks the squares in the same order, so a formatted grid reads back square for square.
 */
#include "LevelFile.hpp"

#include <cassert>
#include <climits>
#include <cstddef>

namespace levelgen {

std::vector<std::string> LevelFile::Tokenize(const std::string& text) {
    std::vector<std::string> tokens;
    std::string current;
    for (const char c : text) {
        if (c == '\t' || c == '\n') {
            tokens.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    tokens.push_back(current);
    return tokens;
}

std::optional<int> LevelFile::ParseToken(const std::string& token) {
    std::size_t begin = 0;
    std::size_t end = token.size();
    const auto isSpace = [](char c) { return c == ' ' || c == '\r'; };
    while (begin < end && isSpace(token[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(token[end - 1])) {
        --end;
    }
    bool negative = false;
    if (begin < end && (token[begin] == '-' || token[begin] == '+')) {
        negative = token[begin] == '-';
        ++begin;
    }
    // A lone sign ends here as well, since it has just been skipped.
    if (begin == end) {
        return std::nullopt;
    }
    long long value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = token[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // Tested after each digit, so a long token stops before long long can overflow. The extra
        // 1 lets 2147483648 pass for a minus sign; the range test below refuses it without one.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > INT_MAX || value < INT_MIN) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

LevelBoard LevelFile::BoardFromTokens(const std::vector<std::string>& tokens) {
    assert(tokens.size() >= static_cast<std::size_t>(GRID_TOKENS) &&
           "BoardFromTokens needs 63 tokens; check the token count first");
    LevelBoard board;
    for (int k = 0; k < GRID_TOKENS; ++k) {
        const std::optional<int> code = ParseToken(tokens[static_cast<std::size_t>(k)]);
        assert(code.has_value() && "BoardFromTokens needs integer tokens; check with ParseToken");
        // Token 9 lands at x = 2, y = 7: the third square of the second line.
        board.SetCode(k % LevelBoard::COLUMNS, LevelBoard::TOP_ROW - k / LevelBoard::COLUMNS,
                      code.value_or(0));
    }
    return board;
}

std::string LevelFile::Format(const LevelBoard& board, const std::optional<BossData>& boss) {
    std::string text;
    for (int y = LevelBoard::TOP_ROW; y >= 0; --y) {
        for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
            if (x > 0) {
                text += '\t';
            }
            text += std::to_string(board.Code(x, y));
        }
        text += '\n';
    }
    if (boss) {
        text += std::to_string(boss->power) + '\t' + std::to_string(boss->time) + '\t' +
                std::to_string(boss->number);
    }
    return text;
}

} // namespace levelgen
