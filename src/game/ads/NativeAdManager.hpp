#pragma once
// The native ad panel of one dialog: made when the dialog opens, in the place of a
// placeholder rectangle, and destroyed when it closes.

#include "engine/GameObject.hpp"
#include "engine/UI.hpp"

namespace game {

class NativeAdManager : public engine::Component {
public:
    // The panel is made under this object...
    engine::Ref<engine::GameObject> m_ParentTransformUI;
    engine::Template panelTemplate;
    // ...with this placeholder's anchors, position and size.
    engine::Ref<engine::RectTransform> bluePrint;
    engine::Ref<engine::GameObject> nativeAdObject;

    // A panel already there is destroyed first, so panels never pile up. Nothing is made
    // while ads are switched off.
    void CreateNativeAd();
    // The panel fills itself when its ad arrives.
    void NativeAdShow() {}
    void DestroyingNativeAd();
};

} // namespace game
