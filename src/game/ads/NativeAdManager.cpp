/*
 * Swaps one dialog's native ad panel in and out: creation clones the template under the parent and
 * lays it over the placeholder's rectangle, and nativeAdObject keeps the result so it can be
 * destroyed later.
 */
#include "game/ads/NativeAdManager.hpp"

#include "game/ads/AdController.hpp"

namespace game {

void NativeAdManager::CreateNativeAd() {
    if (AdController::controller && !AdController::controller->admobOn) return;
    engine::GameObject* parent = m_ParentTransformUI.get();
    if (!parent || !panelTemplate) return;
    // Runs after the early returns above, so a call that stops there leaves the existing panel in
    // place.
    DestroyingNativeAd();
    engine::GameObject* panel = engine::Instantiate(panelTemplate, parent->transform().position());
    if (!panel) return;
    panel->transform().SetParent(&parent->transform(), true);
    panel->transform().localScale = {1, 1, 1};
    auto* rect = panel->GetComponent<engine::RectTransform>();
    if (rect && bluePrint) {
        rect->anchorMin = bluePrint->anchorMin;
        rect->anchorMax = bluePrint->anchorMax;
        rect->SetAnchoredPosition(bluePrint->anchoredPosition());
        rect->sizeDelta = bluePrint->sizeDelta;
    }
    nativeAdObject = panel;
}

void NativeAdManager::DestroyingNativeAd() {
    if (nativeAdObject) engine::Destroy(nativeAdObject.get());
    nativeAdObject = nullptr;
}

} // namespace game
