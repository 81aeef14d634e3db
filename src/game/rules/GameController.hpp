#pragma once
// The play screen's controller: starts the level when the scene opens, runs the touch input
// every frame, answers the back key, and hosts the match-resolution operations.

#include "engine/GameObject.hpp"
#include "engine/Routine.hpp"
#include "engine/UI.hpp"
#include "game/board/JewelObj.hpp"

#include <cstdint>
#include <string>

namespace game {

class SpawnController;
class BoosterInstruction;

class GameController : public engine::Component {
public:
    static inline constinit GameController* action = nullptr;
    static inline constinit float DROP_SPEED = 8.0f;
    static inline constinit float DROP_DELAY = 0.5f;

    enum Power { BOOM = 1, ROW_LIGHTING = 2, COLLUMN_LIGHTING = 3, MAGIC = 8, TIME = 4 };
    enum class BoosterType { None = 0, MultiColor = 1, Raw = 2, ExtraTime = 3 };

    int32_t GameState = 0; // a Timer::GameState value
    int32_t CellNotEmpty = 0;
    engine::Ref<engine::GameObject> Selector;
    engine::Ref<SpawnController> drop;
    engine::Ref<JewelObj> JewelStar;
    bool isStar = false;
    bool isShowStar = false;
    bool isAddPower = false;
    engine::Ref<engine::GameObject> FirstLevelPopup;
    bool isBossLevel = false;
    bool isWin = false;
    engine::Ref<engine::Slider> healthSlider;
    int32_t healthOnText = 0;
    int32_t bossHealth = 100;
    int32_t reduceHealth = 1;
    engine::Ref<engine::Text> healthBarText;
    BoosterType currentBooster = BoosterType::None;
    bool isMultiColorAvailable = false;
    bool isRawAvailable = false;
    engine::Ref<BoosterInstruction> boosterInstruction;
    std::string Sharelink = "https://play.google.com/store/apps/details?id=";
    std::string shareText = "Play with me with new free game ";
    std::string gameLink = "Download the game on play store at ";
    std::string subject = "Glimmerfizz!";
    engine::Ref<engine::GameObject> Pointer;
    engine::Ref<engine::GameObject> Selected;
    bool ishold = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void backpress();
    // Bound to the close button of the first-level popup.
    void HideFirstLevelPopup();
    // Called by the level reader for a boss-branch level.
    void SetLevelParams(int bNumber, int bossPower, int timer);

    // ---- Touch input (the jewel selector).
    void JewelSelecter();

    // ---- Match processing.
    // A group found by a landing check; obj1 is the landing jewel's object.
    void JewelProcess(const JewelList& list1, engine::GameObject* obj1);
    // A made swap: the lines of each jewel on its new square.
    void JewelProcess(const JewelList& list1, const JewelList& list2, engine::GameObject* obj1,
                      engine::GameObject* obj2);

    // ---- The star goal.
    void WinChecker();

    // ---- Bonus strike: breaks a random obstacle, or once the star is out a jewel below it.
    void DestroyRandom();

private:
    engine::Routine StartSequence();
};

} // namespace game
