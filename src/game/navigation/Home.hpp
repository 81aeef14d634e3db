#pragma once
// The home screen: its menu slides in, the back key asks before quitting, and a link opens the
// privacy policy.

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"

#include <string>

namespace engine {
class Text;
}

namespace game {

class Home : public engine::Component {
public:
    // Seconds the menu panel takes to slide in.
    static constexpr float MENU_SLIDE_TIME = 1.5f;

    engine::Ref<engine::GameObject> PopupAlert; // the quit dialog
    std::string PolicyUrl;
    engine::Ref<engine::Text> Titletext, MessageText;
    std::string DialogTitle;
    std::string DialogMsg = "Are you sure, you want to quit?";
    engine::Ref<engine::GameObject> menuPanel;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowPopup();
    // The dialog's yes: hides it and quits the app.
    void ExitOK();
    void ClosePopup();
    void OpenPolicy();
};

} // namespace game
