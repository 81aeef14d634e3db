#pragma once
// The --levels argument: ranges and lists such as "1-720", "5" or "1-10,30,700-720".

#include <optional>
#include <string>
#include <vector>

namespace autoplay {

class LevelList {
public:
    static constexpr int FIRST = 1;
    static constexpr int LAST = 720;

    // Levels in ascending order without repeats; nullopt for a malformed list or a level
    // outside 1..720.
    static std::optional<std::vector<int>> Parse(const std::string& text);
};

} // namespace autoplay
