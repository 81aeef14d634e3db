/*
 * Drives the level map: it fits the camera to the screen, converts between scroll position and
 * camera height, and handles the level popup and the rate-us prompt. The scroll container is the
 * source of the vertical position, and the camera and sound objects follow it through
 * CameraPosUpdate. PopUpShow remembers the chosen level and freezes the map; from there
 * ArcadeScene starts that level or UnfreezeMap returns to the map. The prompt gives way to the
 * popup and comes back once it closes.
 */
#include "game/map/CameraMovement.hpp"
#include "game/ads/NativeAdManager.hpp"

#include "engine/Application.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Renderer.hpp"
#include "engine/Resources.hpp"
#include "engine/Time.hpp"
#include "engine/Tween.hpp"
#include "engine/UI.hpp"
#include "game/ads/AdController.hpp"
#include "game/board/LevelFile.hpp"
#include "game/map/DataLoader.hpp"
#include "game/map/LastPos.hpp"
#include "game/navigation/ButtonActionController.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/sound/MusicController.hpp"
#include "game/sound/SoundController.hpp"

#include <algorithm>
#include <cstdio>

namespace game {

namespace {

// The five columns span x -2.4..2.4; the view keeps a little margin beside them.
constexpr float MIN_VIEW_WIDTH = 5.4f;
// The lowest row (level 720) sits at -211.5; the view stops a little below it.
constexpr float MAP_BOTTOM = -212.6f;

void ClickSound() {
    if (SoundController::Sound) SoundController::Sound->Click();
}

std::string Num(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

engine::Canvas* CanvasOf(engine::GameObject& obj) {
    // Starts at the object itself and climbs, so the nearest enclosing canvas is returned, or null
    // if there is none.
    for (engine::Transform* t = &obj.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<engine::Canvas>()) return c;
    return nullptr;
}

} // namespace

void CameraMovement::Awake() {
    mcamera = this;
    engine::Camera* cam = engine::Camera::main;
    if (cam && PLayerInfo::IsTallScreen(engine::Screen::width, engine::Screen::height))
        cam->SetAspect(PLayerInfo::TALL_ASPECT);
}

void CameraMovement::OnDestroy() {
    // Leaves the pointer alone if another instance has already claimed it.
    if (mcamera == this) mcamera = nullptr;
    setstate = false;
    movement = false;
}

void CameraMovement::Start() {
    soundObject = engine::GameObject::Find("Sound");
    MusicObject = engine::GameObject::Find("Music");
    // FitView sets the scroll limits, so it must run before setLastpos places the map within them.
    FitView();
    setLastpos();
    SetPoint();
    if (AdController* ads = AdController::controller; ads && ads->admobOn) ads->HideAdmobBanner();
    if (MusicObject)
        if (auto* music = MusicObject->GetComponent<MusicController>()) music->PlayHomeMusic();
    CompletedLevel = engine::PlayerPrefs::GetInt(keys::LEVEL_COMPLETE, 0);
    // The prompt waits 2 seconds, by which time CompletedLevel, read just above, is what it
    // decides on.
    Invoke([this] { ShowRateUsMenu(); }, 2.0f);
    RateUrl = "market://details?id=" + std::string(engine::Application::Identity().identifier);
}

void CameraMovement::Update() {
    // Repeated per frame so that a changed aspect or window size is picked up while the map is
    // open.
    FitView();
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        // The back key closes an open popup first and leaves for the home scene only when there is
        // none.
        if (isPopup)
            UnfreezeMap();
        else
            ButtonActionController::HomeScene();
    }
}

void CameraMovement::FitView() {
    engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam || !scroll) return;
    // Tall enough to show the five columns whole on a narrow screen; the scroll canvas is
    // scaled so that a drag moves the map exactly as far as the finger.
    float aspect = std::max(cam->aspect(), 0.1f);
    // The size is half the view height. At aspect 0.5 the second term is 5.4 / 0.5 / 2 = 5.4, a
    // view 10.8 high and 5.4 wide, just enough for the columns; on wider screens the first term
    // takes over.
    cam->orthographicSize = std::max(400.0f * distance, MIN_VIEW_WIDTH / aspect / 2);
    // A screen taller than the tall-screen aspect shows more than that height.
    float half = cam->ViewHalfSize().y;
    // One canvas unit covers distance world units, so the view is 2 * half / distance units high.
    // The canvas is written only when that value changes, not on each frame.
    if (engine::Canvas* canvas = CanvasOf(scroll->gameObject());
        canvas && canvas->referenceResolution.y != 2 * half / distance) {
        canvas->matchWidthOrHeight = 1;
        canvas->referenceResolution.y = 2 * half / distance;
    }
    // Content and camera move in opposite directions, so the top of the map gives the smallest
    // content position and the bottom the largest.
    scroll->minY = ContentYFor(TOP_Y);
    // Adding half keeps the view's lower edge, not its centre, at the bottom: with half at 5 the
    // camera stops at -207.6 and sees down to -212.6.
    scroll->maxY = ContentYFor(MAP_BOTTOM + half);
}

float CameraMovement::CameraYFor(float contentY) const {
    // The exact inverse of ContentYFor: content at CONTENT_ORIGIN puts the camera at 0, and higher
    // content puts it lower. Change both together, or the limits set in FitView no longer match
    // the camera.
    return -(contentY - CONTENT_ORIGIN) * distance;
}

float CameraMovement::ContentYFor(float cameraY) const {
    return CONTENT_ORIGIN - cameraY / distance;
}

void CameraMovement::setLastpos() {
    float y = LastPos::Y();
    // These four exact heights stand for the top of the map; any other value, 2.5 for instance, is
    // used as it is.
    if (y == 0.5f || y == 2.0f || y == 3.0f || y == 3.5f) y = TOP_Y;
    if (container) {
        float contentY = CONTENT_ORIGIN - y / distance;
        // The view's range bounds how far the map scrolls; without one the place stands as is.
        if (scroll)
            scroll->SetContentY(contentY);
        else
            container->SetAnchoredPosition({container->anchoredPosition().x, contentY});
    }
    CameraPosUpdate();
}

void CameraMovement::SetPoint() {
    float x = LastPos::X();
    float y = LastPos::Y();
    engine::Log("x - " + Num(x));
    if (StarPoint) {
        engine::Vec3& p = StarPoint->transform().localPosition;
        // Only x and y come from the stored position; z is kept so the marker's depth does not
        // change.
        p = {x, y, p.z};
    }
}

void CameraMovement::CameraPosUpdate() {
    engine::Vec3& p = transform().localPosition;
    // The height is derived from the container, so whatever moves the map has to call this
    // afterwards for the camera and the two sound objects to follow.
    if (container) p.y = CameraYFor(container->anchoredPosition().y);
    if (setstate) movement = true;
    if (soundObject) soundObject->transform().localPosition = p;
    if (MusicObject) MusicObject->transform().localPosition = p;
}

// ---------------------------------------------------------------- popup

void CameraMovement::PopUpShow(Player* _map) {
    isPopup = true;
    // Two dialogs must not lie over each other. An open prompt is hidden and remembered, and
    // UnfreezeMap shows it again.
    if (RateUsMenu && RateUsMenu->activeSelf()) {
        RateUsMenu->SetActive(false);
        rateUsWaiting = true;
    }
    if (mcamera) mcamera->FreezeMap();
    map = _map;
    if (!PopUp || !map) return;
    // Children 1 to 3 are the star slots; sprite 0 marks an earned star and sprite 1 a missing
    // one, so a record with 2 stars gets 0, 0, 1.
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* slot = PopUp->Child(i + 1))
            if (auto* img = slot->GetComponent<engine::Image>())
                img->sprite = star[i < map->Stars ? 0 : 1];
    if (engine::GameObject* best = PopUp->Child(5))
        if (auto* t = best->GetComponent<engine::Text>()) t->text = std::to_string(map->HightScore);
    if (engine::GameObject* level = PopUp->Child(7))
        if (auto* t = level->GetComponent<engine::Text>()) t->text = TwoDigits(map->Level);
    // Clears a notice left from an earlier level that could not be loaded.
    if (LevelNotice) LevelNotice->SetActive(false);
    PopUp->SetActive(true);
    if (nativeAdManager) nativeAdManager->CreateNativeAd();
    PopUp->transform().localScale = {0, 0, 1};
    // A tween still running from an earlier opening would compete with the new one over the scale.
    engine::Tween::Cancel(PopUp.get());
    engine::Ref<CameraMovement> self = this;
    engine::Tween::Scale(PopUp.get(), {1, 1, 1}, 1.0f).OnComplete([self] {
        if (self) self->PopupDone();
    });
}

void CameraMovement::PopupDone() {
    engine::Log("OnComplete Popup Show Ad");
    // The ad is created when the popup opens but shown only now, after the popup has finished its
    // one-second growth.
    if (nativeAdManager) nativeAdManager->NativeAdShow();
}

void CameraMovement::FreezeMap() {
    // Input is blocked in two places, the level buttons' click flag and the fade's raycast
    // blocking; UnfreezeMap has to release both.
    DataLoader::enableclick = false;
    if (fade)
        if (auto* group = fade->GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = true;
}

void CameraMovement::UnfreezeMap() {
    ClickSound();
    if (nativeAdManager) nativeAdManager->DestroyingNativeAd();
    if (PopUp) {
        // Cancelled before hiding, so the growth does not carry on with a closed popup; the zero
        // scale readies it for the next opening.
        engine::Tween::Cancel(PopUp.get());
        PopUp->SetActive(false);
        PopUp->transform().localScale = {0, 0, 1};
    }
    isPopup = false;
    DataLoader::enableclick = true;
    if (fade)
        if (auto* group = fade->GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = false;
    if (rateUsWaiting && RateUsMenu) RateUsMenu->SetActive(true);
    rateUsWaiting = false;
}

void CameraMovement::ArcadeScene() {
    // The level is the one PopUpShow stored last; without one there is nothing to start.
    if (!map) return;
    // A level that cannot be played stays on the map with a word to the player, not a broken
    // play screen.
    LevelFile file = LevelFile::Parse(map->Name, engine::Resources::LoadText("Maps/" + map->Name));
    if (!file.error.empty()) {
        engine::Log("Level " + std::to_string(map->Level) + ": file Maps/" + map->Name +
                    " could not be loaded: " + file.error);
        ClickSound();
        if (LevelNotice) LevelNotice->SetActive(true);
        return;
    }
    ButtonActionController::ArcadeScene(map);
}

// ---------------------------------------------------------------- rate-us prompt

void CameraMovement::ShowRateUsMenu() {
    if (!RateUsMenu) return;
    // With rateEvery at 5, level 10 prompts and level 12 does not. The test for a positive
    // rateEvery comes before the remainder, which would otherwise divide by zero.
    if (CompletedLevel > 0 && rateEvery > 0 && CompletedLevel % rateEvery == 0 &&
        engine::PlayerPrefs::GetInt(keys::RATED, 0) == 0) {
        engine::Log("Not Rated ");
        if (isPopup)
            rateUsWaiting = true;
        else
            RateUsMenu->SetActive(true);
    } else {
        engine::Log("Rated ");
    }
}

void CameraMovement::BRatee() {
    engine::Log("Rateurl - " + RateUrl);
    ClickSound();
    engine::Application::OpenURL(RateUrl);
    // Stored as soon as the store page is requested, whether or not a rating follows, so the
    // prompt does not return.
    engine::PlayerPrefs::SetInt(keys::RATED, 1);
    if (RateUsMenu) RateUsMenu->SetActive(false);
}

void CameraMovement::HideRateUsMenu() {
    // Dropping the pending flag too keeps UnfreezeMap from reopening a prompt the player has
    // dismissed.
    rateUsWaiting = false;
    if (RateUsMenu) RateUsMenu->SetActive(false);
}

} // namespace game
