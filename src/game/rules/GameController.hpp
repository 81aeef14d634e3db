#pragma once
// The play screen's controller: starts the level when the scene opens, runs the touch input
// every frame, answers the back key, and hosts the match-resolution operations.

#include "engine/GameObject.hpp"
#include "engine/Routine.hpp"
#include "engine/UI.hpp"
#include "game/board/CellObj.hpp"
#include "game/board/JewelObj.hpp"
#include "game/flow/Timer.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class SpawnController;
class BoosterInstruction;

class GameController : public engine::Component {
public:
    static inline constinit GameController* action = nullptr;
    static inline constinit float DROP_SPEED = 8.0f;
    static inline constinit float DROP_DELAY = 0.5f;
    // How long a swap move, and the glide of a gathered jewel, take.
    static constexpr float SWAP_TIME = 0.2f;
    // A gathered jewel waits this long before it glides to the special jewel's square.
    static constexpr float GATHER_DELAY = 0.185f;
    // The special jewel appears this long after its group was gathered...
    static constexpr float SPECIAL_DELAY = 0.4f;
    // ...and can be touched this long after that; the type clear blocks input as long.
    static constexpr float UNTOUCHABLE_TIME = 0.2f;

    // The power codes live with the board's other codes, so plain-data rules read them too.
    using Power = game::Power;
    using enum game::Power;
    enum class BoosterType { None = 0, MultiColor = 1, Raw = 2, ExtraTime = 3 };

    // The level state; the state dump writes its number.
    Timer::GameState GameState = Timer::PLAYING;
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
    // The share texts, filled by the start sequence once the board is ready.
    std::string Sharelink;
    std::string shareText;
    std::string gameLink;
    std::string subject;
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

    // ---- Touch input and swapping.
    // The per-frame input step: select by press, swap by a press or drag onto a neighbour,
    // and hand a press to an armed booster.
    void JewelSelecter();
    // The object whose collider lies under a screen position in pixels (bottom-left origin).
    engine::GameObject* JewelTouchChecker(engine::Vec3 mouseposition);
    // Shows the selection marker at a world position.
    void EnableSelector(engine::Vec3 pos);
    // Same square or orthogonal neighbours; diagonal squares are not adjacent.
    bool DistanceChecker(engine::GameObject* obj1, engine::GameObject* obj2);
    // A swap request of two adjacent jewels, obj1 the selected one: refused with a nudge, or
    // made and handed to match processing.
    void RuleChecker(engine::GameObject* obj1, engine::GameObject* obj2);
    // Exchanges the two jewels in their records and in both jewel grids.
    void SwapJewelPosition(engine::GameObject* jewel1, engine::GameObject* jewel2);

    // ---- Match processing.
    // A group found by a landing check; obj1 is the landing jewel's object.
    void JewelProcess(const JewelList& list1, engine::GameObject* obj1);
    // A made swap: the lines of each jewel on its new square.
    void JewelProcess(const JewelList& list1, const JewelList& list2, engine::GameObject* obj1,
                      engine::GameObject* obj2);
    // One group: 3 clears, 4 gathers into a bomb, 5 or more into a multi-colour jewel, placed
    // on obj1's square when obj1 is given, else on obj's.
    void ListProcess(const JewelList& list, engine::GameObject* obj, engine::GameObject* obj1,
                     int type);

    // ---- Clearing and special jewels.
    // Clears a group of three.
    void DestroyJewel(const JewelList& list);
    // Gathers a group on square pos and schedules the special jewel there.
    void ReGroup(const JewelList& list, int type, int power, engine::Vec2 pos);
    // Creates the special jewel 0.4 s after the gathering; touchable 0.2 s later.
    engine::Routine SpawnJewelPower(int type, int power, engine::Vec2 pos);
    // Starts the type clear as a routine of this controller, so that it outlives the
    // multi-colour jewel that fired it.
    void PDestroyType(int type, engine::Vec3 pos);
    // The multi-colour jewel's effect: clears every jewel of `type`, the bolts flying from the
    // world position pos; input is blocked for 0.2 s.
    engine::Routine DestroyType(int type, engine::Vec3 pos);
    // Gives one random jewel without power or obstacle a row or column power.
    void AddBonusPower();

    // ---- Hand-off to gravity.
    // Arms the gravity driver: its pass runs DROP_DELAY seconds after the last arming.
    void dropjewel();

    // ---- Cell obstacles.
    // Breaks the obstacles of the four orthogonal neighbours of (x, y).
    void CellRemoveEffect(int x, int y);

    // Every cell that still carries an obstacle, row by row from the bottom.
    std::vector<CellObj*> getListCellEffect();

    // ---- Power effects. The firing jewel's own square is never included; the star is never
    // cleared.
    // Row y but column _x: obstacles break, the jewels on them stay; the rest are cleared.
    void PDestroyRow(int _x, int y);
    void PDestroyCollumn(int x, int _y);
    // The 3 x 3 block around (x, y), obstacles or not.
    void PBoom(int x, int y);
    // Up to 22 seconds, one a frame, never past 270.
    void PBonusTime();
    engine::Routine TimeInc();
    // Layered cells that hold a jewel, row by row from the bottom.
    std::vector<CellObj*> getListNotEmpty();
    // Clears the jewel of one random layered cell.
    void destroynotempty();

    // ---- The star goal.
    // Puts the star on a random square of the highest row of cells.
    void ShowStar();
    // Wins when the star stands on the lowest cell of its column.
    void WinChecker();
    // A random jewel square below the star in its column, or the star's own square.
    engine::Vec2 posUnderStar();

    // ---- Bonus strike and boss hits.
    void DestroyRandom();
    void ReduceHealth(int health);

    // ---- Boosters and rewarded extras.
    // The extra-time button: the offer popup for five more seconds, unless a booster is armed.
    void EnableExtraTimeBooster();
    // The booster buttons: arm an available booster, else offer a video for one. Nothing
    // while a booster is armed.
    void EnableMultiColor();
    void EnableRawBooster();
    // The multi-colour booster spent on `item`: it is gathered where it stands and a jewel of
    // `type` with `power` (MULTI_COLOUR, MAGIC) appears on square pos.
    void MultiColorBoosterReGroup(JewelObj* item, int type, int power, engine::Vec2 pos);

    // ---- Sharing: the invitation with the store link, through the share sheet.
    void onShareTouched();

private:
    engine::Routine StartSequence();
    // The two booster presses of the input step; false ends the input step at once.
    bool RawBoosterPress();
    bool MultiColorBoosterPress();
    // The selected jewel, or null when there is none or it has started clearing.
    JewelObj* PointerJewel();
    void HideSelector();
};

} // namespace game
