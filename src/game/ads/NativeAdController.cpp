/*
 * Fills a scene panel with a native ad in two steps. RequestNativeAd starts a load whose callback
 * only stores the ad and raises unifiedNativeAdLoaded; the next Update sees the flag, puts the
 * ad's sprites on the renderers and registers their objects with the ad. Start must have found the
 * main image before that, or the picture is skipped.
 */
#include "game/ads/NativeAdController.hpp"

#include "engine/Log.hpp"
#include "game/ads/AdController.hpp"

namespace game {

using engine::Log;

void NativeAdController::Start() {
    // Without a panel, the component's own object is searched instead.
    engine::GameObject* source = panel ? panel.get() : &gameObject();
    engine::GameObject* child = source->Child(1);
    LargeImage = child ? child->GetComponent<engine::SpriteRenderer>() : nullptr;
    LargeImages.clear();
    if (LargeImage) LargeImages.emplace_back(&LargeImage->gameObject());
}

void NativeAdController::OnDestroy() {
    loader.reset();
    if (nativeAd) nativeAd->Destroy();
    nativeAd.reset();
}

void NativeAdController::RequestNativeAd() {
    AdController* ads = AdController::controller;
    // Returns before touching the current ad, so a refused request leaves the panel as it was.
    if (!ads || !ads->admobOn || !AdSdk::current) return;
    componentLoaded = false;
    if (nativeAd) nativeAd->Destroy();
    nativeAd.reset();
    // The load ends later, when this component may be gone; the callback tests this reference
    // before writing to any field.
    engine::Ref<NativeAdController> self(this);
    loader = AdController::LoadNativeAd([self](std::shared_ptr<NativeAd> ad) {
        if (!self) return;
        self->nativeAd = std::move(ad);
        self->unifiedNativeAdLoaded = true;
        self->componentLoaded = true;
    });
}

void NativeAdController::Update() {
    if (!unifiedNativeAdLoaded) return;
    Log("admob - unified native ad loaded " + (panel ? panel->name : gameObject().name));
    // Lowered before the early returns below, so each arrival is handled once.
    unifiedNativeAdLoaded = false;
    // The ad may have been hidden or requested anew between the callback and this update, with the
    // flag still raised.
    if (!nativeAd) return;
    NativeAd& ad = *nativeAd;

    std::vector<engine::Sprite> images = ad.GetImageTextures();
    engine::GameObject* imageObject = LargeImages.empty() ? nullptr : LargeImages.front().get();
    if (!images.empty() && images.front() && imageObject) {
        if (LargeImage) LargeImage->sprite = images.front();
        imageObject->SetActive(true);
        std::vector<engine::GameObject*> objects;
        // Lost references are left out, because one null object can make the ad refuse the whole
        // list.
        for (const auto& ref : LargeImages)
            if (ref) objects.push_back(ref.get());
        ad.RegisterImageGameObjects(objects);
    } else if (imageObject) {
        imageObject->SetActive(false);
    }

    engine::Sprite icon = ad.GetIconTexture();
    if (icon && IconImage) {
        IconImage->sprite = icon;
        IconImage->gameObject().SetActive(true);
        if (ad.RegisterIconImageGameObject(&IconImage->gameObject()))
            Log("native ad - registered a icon game object ");
        else
            Log("native ad - Not registered a icon game object ");
    } else if (IconImage) {
        IconImage->gameObject().SetActive(false);
    }

    engine::Sprite logo = ad.GetAdChoicesLogoTexture();
    // The logo comes last, so returning here skips no other part of the ad.
    if (!logo) {
        if (AdTagImage) AdTagImage->gameObject().SetActive(false);
        return;
    }
    if (!AdTagImage) return;
    AdTagImage->sprite = logo;
    AdTagImage->gameObject().SetActive(true);
    if (ad.RegisterAdChoicesLogoGameObject(&AdTagImage->gameObject()))
        Log("native ad - registered a ad tag image game object ");
    else
        Log("native ad - not registered a ad tag image game object ");
}

void NativeAdController::HideNativeAd() {
    // Deactivated first because the destruction below is delayed.
    if (panel) panel->SetActive(false);
    if (nativeAd) nativeAd->Destroy();
    nativeAd.reset();
    if (panel) engine::Destroy(panel.get(), 0.1f);
}

} // namespace game
