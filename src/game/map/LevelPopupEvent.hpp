#pragma once
// Sits on the map's level popup; the native ad panel hooks in here.

#include "engine/Component.hpp"

namespace game {

class LevelPopupEvent : public engine::Component {
public:
    void Start() override;
    void ShowNativeAd() {}
};

} // namespace game
