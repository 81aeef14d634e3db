/*
 * Requests one native ad and pours its texts and pictures into the panel. The load callback only
 * stores the ad and raises unifiedNativeAdLoaded; the next Update sees the flag, lowers it and
 * runs Fill once. OnDestroy drops the loader before it destroys the ad, so both end with the
 * panel.
 */
#include "game/ads/NativeAdUICanvas.hpp"

#include "engine/Log.hpp"
#include "game/ads/AdController.hpp"

namespace game {

using engine::Log;

namespace {

// Takes null, so Fill can hide a part that was never assigned to the panel.
void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

} // namespace

void NativeAdUICanvas::Start() {
    RequestNativeAd();
}

void NativeAdUICanvas::OnDestroy() {
    // A panel closed before its ad arrived never fills: the loader dies with it.
    loader.reset();
    if (nativeAd) nativeAd->Destroy();
    nativeAd.reset();
}

void NativeAdUICanvas::RequestNativeAd() {
    engine::Ref<NativeAdUICanvas> self(this);
    loader = AdController::LoadNativeAd([self](std::shared_ptr<NativeAd> ad) {
        // The callback may come after the panel is gone; the ad is then dropped without touching
        // any member.
        if (!self) return;
        self->nativeAd = std::move(ad);
        self->unifiedNativeAdLoaded = true;
    });
}

void NativeAdUICanvas::Update() {
    if (!unifiedNativeAdLoaded) return;
    Log("admob - unified native ad loaded");
    // Lowered before filling, so each arrival fills the panel once and not on every frame.
    unifiedNativeAdLoaded = false;
    if (nativeAd) Fill(*nativeAd);
}

// Each part is given its content and shown before its object is registered with the ad. A failed
// registration is only logged: the part stays visible and the remaining parts are still filled.
void NativeAdUICanvas::Fill(NativeAd& ad) {
    if (background) background->SetActive(true);

    std::vector<engine::Sprite> images = ad.GetImageTextures();
    // Only the first picture is used; an empty list or an invalid first sprite hides the large
    // image.
    if (images.empty() || !images.front()) {
        Show(largeImage, false);
    } else if (largeImage) {
        largeImage->sprite = images.front();
        Show(largeImage, true);
        ad.RegisterImageGameObjects({&largeImage->gameObject()});
    }

    engine::Sprite icon = ad.GetIconTexture();
    if (icon && iconImage) {
        iconImage->sprite = icon;
        Show(iconImage, true);
        if (!ad.RegisterIconImageGameObject(&iconImage->gameObject()))
            Log("register failed icon game object ");
    } else {
        Show(iconImage, false);
    }

    std::string headline = ad.GetHeadlineText();
    if (headline.empty()) {
        Show(headlineText, false);
    } else if (headlineText) {
        headlineText->text = headline;
        Show(headlineText, true);
        if (!ad.RegisterHeadlineTextGameObject(&headlineText->gameObject()))
            Log("register failed headline game object ");
    }

    std::string body = ad.GetBodyText();
    if (body.empty()) {
        Show(bodyText, false);
    } else if (bodyText) {
        bodyText->text = body;
        Show(bodyText, true);
        if (!ad.RegisterBodyTextGameObject(&bodyText->gameObject()))
            Log("register failed body text game object ");
    }

    engine::Sprite logo = ad.GetAdChoicesLogoTexture();
    if (logo && adChoiceLogo) {
        adChoiceLogo->sprite = logo;
        Show(adChoiceLogo, true);
        if (!ad.RegisterAdChoicesLogoGameObject(&adChoiceLogo->gameObject()))
            Log("register failed ad choice game object ");
    } else {
        Show(adChoiceLogo, false);
    }

    std::string action = ad.GetCallToActionText();
    if (action.empty()) {
        Show(callToAction, false);
    } else if (callToAction) {
        // The label is looked up on each fill and may be missing; the button is then still shown
        // and registered.
        if (auto* label = callToAction->gameObject().GetComponentInChildren<engine::Text>(true))
            label->text = action;
        Show(callToAction, true);
        if (!ad.RegisterCallToActionGameObject(&callToAction->gameObject()))
            Log("register failed call to action game object ");
    }
}

} // namespace game
