#pragma once
// One level record: locked flag, stars, best score and background.

#include <cstdint>
#include <string>

namespace game {

struct Player {
    int32_t Level = 0;
    std::string Name; // the level number as text: the level file's name
    bool Locked = false;
    int32_t Stars = 0;
    int32_t HightScore = 0;
    int32_t Background = 0;

    // "Locked,Stars,HightScore,Background," with Locked as True/False.
    std::string ToSaveString() const {
        return std::string(Locked ? "True" : "False") + "," + std::to_string(Stars) + "," +
               std::to_string(HightScore) + "," + std::to_string(Background) + ",";
    }
};

} // namespace game
