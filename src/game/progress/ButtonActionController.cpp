/*
 * Sends each move to the play scene, choosing the level in PLayerInfo first and setting the time
 * scale to 1 so that a paused game does not carry over.
 */
#include "game/progress/ButtonActionController.hpp"

#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/SceneManager.hpp"
#include "engine/Time.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PrefKeys.hpp"

#include <algorithm>

namespace game {

void ButtonActionController::ArcadeScene(Player* record) {
    engine::Time::timeScale = 1;
    PLayerInfo::MODE = 1;
    // A null record keeps the level chosen before.
    if (record) PLayerInfo::MapPlayer = record;
    engine::SceneManager::LoadScene("PlayScene");
}

void ButtonActionController::ClassicScene(int stage) {
    engine::Time::timeScale = 1;
    PLayerInfo::PlayClassic(stage);
    engine::SceneManager::LoadScene("PlayScene");
}

void ButtonActionController::SelectMap(int mode) {
    engine::Time::timeScale = 1;
    Player* p = PLayerInfo::MapPlayer;
    if (mode == 1) {
        // Without a record the map opens level 1. The clamp below keeps a classic stage number
        // within the level list: 0 becomes 1 and 900 becomes 720.
        int level = p ? p->Level : 1;
        engine::Log("Map: the level map is not built yet; opening level " + std::to_string(level));
        PLayerInfo::PlayLevel(std::clamp(level, 1, 720));
        engine::SceneManager::LoadScene("PlayScene");
    } else {
        engine::Log("Home: the home screen is not built yet; opening classic stage 1");
        ClassicScene(1);
    }
}

void ButtonActionController::BMusic() {
    // The stored value means "off": 1 turns to 0, anything else to 1.
    int off = engine::PlayerPrefs::GetInt(keys::MUSIC, 0) == 1 ? 0 : 1;
    engine::PlayerPrefs::SetInt(keys::MUSIC, off);
}

} // namespace game
