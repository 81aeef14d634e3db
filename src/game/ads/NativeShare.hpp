#pragma once
// A share button: the invitation with the store link through the share sheet, or the bare
// store link. Before a text share the ad controller learns that the coming return to the app
// is a return from the share sheet, so no interstitial greets the player.

#include "engine/Component.hpp"

#include <string>

namespace game {

// The share texts, as the start step of a share button fills them.
struct ShareTexts {
    std::string subject;
    std::string shareText;
    std::string Sharelink;
    std::string gameLink;

    // From the product name, the package identifier and the store's page prefix setting.
    static ShareTexts FromApplication();
};

class NativeShare : public engine::Component {
public:
    static constexpr const char* INTENT_CLASS = "android.content.Intent";

    std::string subject;
    std::string shareText;
    std::string Sharelink;
    std::string gameLink;

    void Start() override;
    // The invitation (shareText + gameLink) through a chooser titled "Share Via".
    void onShareTouched();
    // The store link only, with an empty subject.
    void ShareScreenshotWithText();
    // The store link with `subject`, straight to the activity: no chooser, no ad flag.
    void Generalshare(const std::string& subject);

    // The text share both share buttons and the play controller use.
    static void ShareTextViaChooser(const std::string& text, const std::string& subject);
};

} // namespace game
