#pragma once
// The level map's camera: the scroll view drives its height, it places the star marker, opens
// and closes the level popup, answers the back key and asks for a rating now and then.

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Sprite.hpp"
#include "game/ads/NativeAdManager.hpp"
#include "game/progress/Player.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class Image;
class RectTransform;
class ScrollView;
class Text;
} // namespace engine

namespace game {

class CameraMovement : public engine::Component {
public:
    static inline constinit CameraMovement* mcamera = nullptr;
    // Level index (level - 1) the star marker moves to on the next map entry, or -1 for none.
    static inline constinit int32_t StarPointMoveIndex = 0;
    // The map scrolled while a level button was held.
    static inline constinit bool movement = false;
    // A level button is held down.
    static inline constinit bool setstate = false;
    // The anchored y of the scroll content at camera height 0, and the map's top.
    static constexpr float CONTENT_ORIGIN = -10365.0f;
    static constexpr float TOP_Y = 0.8839402f;

    // ---- Scene wiring.
    engine::Ref<engine::ScrollView> scroll; // the scroll view whose content is `container`
    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::GameObject> PopUp;
    // The popup's native ad panel.
    engine::Ref<NativeAdManager> nativeAdManager;
    // Child 0 carries the "StarPoint" clip.
    engine::Ref<engine::GameObject> StarPoint;
    std::array<engine::Sprite, 2> star; // popup stars: 0 earned, 1 not
    engine::Ref<engine::GameObject> fade;
    float distance = 0.01046083f; // world units per scroll unit
    bool isPopup = false;
    engine::Ref<engine::GameObject> soundObject, MusicObject;
    Player* map = nullptr; // the record in the popup
    // The rate-us prompt; may be absent.
    engine::Ref<engine::GameObject> RateUsMenu;
    int32_t rateEvery = 2;
    int32_t CompletedLevel = 0;
    std::string RateUrl;
    // Shown in the popup when the chosen level's file is missing or refused.
    engine::Ref<engine::GameObject> LevelNotice;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Scrolls to the stored "LASTPOS" (the first rows keep the map at its top).
    void setLastpos();
    // The star marker to ("LASTPOSX", "LASTPOS").
    void SetPoint();
    // Camera height from the scroll content; also the scroll view's change callback.
    void CameraPosUpdate();
    // The camera height the scroll content's y stands for, and back.
    float CameraYFor(float contentY) const;
    float ContentYFor(float cameraY) const;

    // ---- Popup.
    void PopUpShow(Player* _map);
    void PopupDone();
    void FreezeMap();
    // The popup's close action, also the back key.
    void UnfreezeMap();
    // The popup's play action: opens the level, or shows the notice when its file is unusable.
    void ArcadeScene();

    // ---- Rate-us prompt.
    // One dialog at a time: due while a level popup is open, the prompt waits until the popup
    // closes (a popup that opens over it sends it back to wait).
    void ShowRateUsMenu();
    void BRatee();
    void HideRateUsMenu();
    bool rateUsWaiting = false;

private:
    // Keeps the view wide enough for the five columns and the scroll range matched to it.
    void FitView();
};

} // namespace game
