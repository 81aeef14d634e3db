/*
 * Keeps the chosen level in static fields that outlast a scene, to be set before the play scene's
 * instance reads them. Level mode points MapPlayer into the progress list, so changes made through
 * it reach the list; classic mode uses a separate copy.
 */
#include "game/progress/PLayerInfo.hpp"

#include "engine/PlayerPrefs.hpp"
#include "engine/Time.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/progress/ProgressList.hpp"

#include <algorithm>
#include <cmath>

namespace game {

bool PLayerInfo::IsTallScreen(int width, int height) {
    if (width <= 0) return false;
    // Rounding comes before the comparison: 1080 by 2155 gives 1.995, which becomes 2.0 and counts
    // as tall.
    double ratio = std::round(double(height) / double(width) * 100.0) / 100.0;
    return ratio >= 2.0;
}

void PLayerInfo::Awake() {
    Info = this;
    if (MapPlayer) BACKGROUND = MapPlayer->Background;
    if (IsTallScreen(engine::Screen::width, engine::Screen::height) && engine::Camera::main)
        engine::Camera::main->SetAspect(TALL_ASPECT);
}

void PLayerInfo::Start() {
    Score = 0;
    if (EffectSpawner* fx = EffectSpawner::effect; fx && MapPlayer) {
        fx->SetLevel(MapPlayer->Level);
        fx->SetBest(MapPlayer->HightScore);
        fx->SetScore(0);
    }
    if (textlv && MapPlayer) textlv->text = std::to_string(MapPlayer->Level);
}

void PLayerInfo::OnDestroy() {
    // A newer instance may have taken Info in its Awake; an older one must not clear it.
    if (Info == this) Info = nullptr;
}

void PLayerInfo::PlayLevel(int level) {
    std::vector<Player>& list = ProgressList::Progress();
    if (list.empty()) {
        ProgressList::FirstRun();
        ProgressList::LoadProgress();
    }
    MODE = 1;
    // Level 0 gives index 0, and 900 in a list of 720 gives 719. The pointer holds only while the
    // vector keeps its storage.
    MapPlayer = &list[size_t(std::clamp(level, 1, int(list.size())) - 1)];
    BACKGROUND = MapPlayer->Background;
}

void PLayerInfo::ResetLevel() {
    MODE = 1;
    // Cleared before the delete, since it may point at the loose record.
    MapPlayer = nullptr;
    BACKGROUND = 0;
    delete loose_;
    loose_ = nullptr;
}

void PLayerInfo::PlayClassic(int stage) {
    Player record;
    record.Level = stage;
    record.Name = std::to_string(stage);
    record.HightScore = engine::PlayerPrefs::GetInt(KEY_CLASSIC_HISCORE, 0);
    Play(0, record);
}

void PLayerInfo::Play(uint8_t mode, const Player& record) {
    // One loose record lives for the whole process: scenes keep pointing at it across loads.
    if (!loose_) loose_ = new Player();
    *loose_ = record;
    MODE = mode;
    MapPlayer = loose_;
    BACKGROUND = record.Background;
}

} // namespace game
