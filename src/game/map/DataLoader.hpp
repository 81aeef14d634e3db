#pragma once
// The level map's loader: when the map opens it loads the progress list of all 720 levels
// (ProgressList, kept across scenes), builds one button per level, and after a won level moves
// the star marker on to the next one and opens its popup.

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Sprite.hpp"
#include "game/progress/Player.hpp"
#include "game/progress/ProgressList.hpp"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace game {

class MapCulling;

// The progress list and its loading come from ProgressList: DataLoader::MyData is that list.
class DataLoader : public engine::Component, public ProgressList {
public:
    static inline constinit DataLoader* Data = nullptr;
    // Level buttons accept taps.
    static inline constinit bool enableclick = false;
    static constexpr const char* KEY_DATA = "DATA";
    static constexpr const char* KEY_FRISTTIME = "one";
    static constexpr int LEVELS = 720;
    // Seconds the star marker takes to reach the next level.
    static constexpr float STARMOVE_TIME = 1.0f;

    // ---- Scene wiring.
    // The level button: child 0 the face, 1 the number label, 2..4 the star slots; a collider
    // and a Map component.
    engine::Template map;
    engine::Ref<engine::GameObject> mapParent;
    engine::Ref<engine::GameObject> tmp;                  // the button built last
    std::vector<engine::Ref<engine::GameObject>> listmap; // index = level - 1
    std::vector<engine::Vec2> mappos = std::vector<engine::Vec2>(size_t(LEVELS));
    engine::Ref<engine::Image> processbar;
    engine::Ref<engine::GameObject> LoadingParent;
    engine::Ref<engine::GameObject> fade;
    // 0 locked face, 1 open face (never won), 2 won face, 3 earned star, 4 empty star slot.
    std::array<engine::Sprite, 5> MapSprite;
    // The star marker the move after a win takes (the camera's own, set by the scene).
    engine::Ref<engine::GameObject> StarPoint;
    // Switches off the buttons far from the view.
    engine::Ref<MapCulling> culling;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Level i + 1 at (-2 + i mod 5, 3 - 1.5 floor(i / 5)): rows of five, 1.5 apart.
    static engine::Vec2 MapPos(int index);
    void MapPosD();
    // Loads the progress, builds all buttons in one go, then opens the first popup or moves
    // the star marker on to the level a win unlocked.
    engine::Routine MapButtonDrawer();
    // The button of level index k at p.
    void insmap(int k, engine::Vec2 p);
    // The star marker glides to level index k's button.
    void StarPointMove(int k);

private:
    engine::Routine stopanimation();
};

} // namespace game
