#pragma once
// The progress list: all 720 level records in level order, loaded from the store and kept for
// the whole process, so the play screen's record is the very object in the list. The map's
// loader (DataLoader) carries these as its own; what sits below the map reaches them here.

#include "game/progress/Player.hpp"

#include <string>
#include <vector>

namespace game {

class ProgressList {
public:
    // Level i + 1 is record i; empty until the first load.
    static inline constinit std::vector<Player>* MyData = nullptr;

    // Stores the default progress once, on the very first start.
    static void FirstRun();
    // (Re)builds the progress list from the store.
    static std::vector<Player>& LoadProgress();
    static std::vector<Player>& Progress();
    static const std::string& datadefaut();
};

} // namespace game
