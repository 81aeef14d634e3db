#pragma once
// The progress list of all 720 levels, loaded when the map opens and kept across scenes.

#include "engine/Component.hpp"
#include "game/progress/Player.hpp"

#include <string>
#include <vector>

namespace game {

class DataLoader : public engine::Component {
public:
    static inline constinit DataLoader* Data = nullptr;
    // Level i + 1 is record i; empty until the first load.
    static inline constinit std::vector<Player>* MyData = nullptr;

    // Stores the default progress once, on the very first start.
    static void FirstRun();
    // (Re)builds the progress list from the store.
    static std::vector<Player>& LoadProgress();
    static std::vector<Player>& Progress();
    static const std::string& datadefaut();

    void Awake() override;
    void OnDestroy() override;
};

} // namespace game
