/*
 * Turns the text of a level list into sorted level numbers: the text is cut at commas, each part
 * is read as one number or a range, and one bad part rejects the whole list.
 */
#include "LevelList.hpp"

#include <algorithm>
#include <sstream>

namespace autoplay {

namespace {

std::optional<int> Number(const std::string& text) {
    // Four digits at most keep value far from overflow.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < LevelList::FIRST || value > LevelList::LAST) return std::nullopt;
    return value;
}

} // namespace

std::optional<std::vector<int>> LevelList::Parse(const std::string& text) {
    std::vector<int> levels;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const size_t dash = part.find('-');
        // Without a dash substr takes the whole part, so "5" runs from 5 to 5.
        const std::optional<int> from = Number(part.substr(0, dash));
        const std::optional<int> to =
            dash == std::string::npos ? from : Number(part.substr(dash + 1));
        if (!from || !to || *to < *from) return std::nullopt;
        for (int level = *from; level <= *to; ++level)
            levels.push_back(level);
    }
    // getline yields no empty part after a final comma, so "1,2," is caught here.
    if (levels.empty() || text.back() == ',') return std::nullopt;
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

} // namespace autoplay
