/*
 * Builds Android send intents call by call over the installed IntentBridge and hands them to the
 * current activity. Start copies the texts into the component, and the instance shares read them
 * from there; the chooser share is static and takes its texts from the caller. Where no bridge is
 * installed, a share logs a line and ends.
 */
#include "game/ads/NativeShare.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "game/ads/AdController.hpp"
#include "game/ads/IntentBridge.hpp"
#include "game/product/Product.hpp"

namespace game {

ShareTexts ShareTexts::FromApplication() {
    ShareTexts t;
    std::string product(engine::Application::Identity().productName);
    t.subject = product;
    t.shareText = "Play with me with new free game " + product;
    t.Sharelink = Product::StoreAppPage();
    // The link is embedded in this sentence, so t.Sharelink must be filled first.
    t.gameLink = "Download the game on play store at  " + t.Sharelink;
    return t;
}

namespace {

// A new intent whose action is to send.
JavaObject NewTextIntent(IntentBridge& bridge) {
    JavaObject intent = bridge.New(NativeShare::INTENT_CLASS);
    bridge.Call(intent, "setAction", {bridge.GetStatic(NativeShare::INTENT_CLASS, "ACTION_SEND")});
    return intent;
}

// `name` is the Intent class's field name, such as "EXTRA_TEXT"; the key that putExtra needs is
// that field's value, read over the bridge.
std::string Extra(IntentBridge& bridge, const char* name) {
    return bridge.GetStatic(NativeShare::INTENT_CLASS, name);
}

} // namespace

void NativeShare::Start() {
    ShareTexts t = ShareTexts::FromApplication();
    subject = t.subject;
    shareText = t.shareText;
    Sharelink = t.Sharelink;
    gameLink = t.gameLink;
}

void NativeShare::onShareTouched() {
    ShareTextViaChooser(shareText + gameLink, subject);
}

void NativeShare::ShareTextViaChooser(const std::string& text, const std::string& subject) {
    // Set before the activity starts, so the flag is already up when the player returns; without a
    // controller the share still goes on.
    if (AdController::controller) AdController::controller->onShareTouch = true;
    IntentBridge* bridge = IntentBridge::current;
    if (!bridge) {
        engine::Log("Share: no share sheet on this platform");
        return;
    }
    JavaObject intent = NewTextIntent(*bridge);
    bridge->Call(intent, "putExtra", {Extra(*bridge, "EXTRA_TEXT"), text});
    bridge->Call(intent, "putExtra", {Extra(*bridge, "EXTRA_SUBJECT"), subject});
    bridge->Call(intent, "setType", {std::string("text/plain")});
    // createChooser wraps the send intent in a second one, and the wrapper is what gets started.
    JavaObject chooser =
        bridge->CallStatic(INTENT_CLASS, "createChooser", {intent, std::string("Share Via")});
    bridge->Call(bridge->CurrentActivity(), "startActivity", {chooser});
}

void NativeShare::ShareScreenshotWithText() {
    engine::Log("ShareScreenshotWithText");
    Generalshare("");
}

void NativeShare::Generalshare(const std::string& shareSubject) {
    IntentBridge* bridge = IntentBridge::current;
    if (!bridge) {
        engine::Log("Share: no share sheet on this platform");
        return;
    }
    JavaObject intent = NewTextIntent(*bridge);
    bridge->Call(intent, "setType", {std::string("text/plain")});
    bridge->Call(intent, "putExtra", {Extra(*bridge, "EXTRA_SUBJECT"), shareSubject});
    // Sharelink is empty until Start has run.
    bridge->Call(intent, "putExtra", {Extra(*bridge, "EXTRA_TEXT"), Sharelink});
    bridge->Call(bridge->CurrentActivity(), "startActivity", {intent});
}

} // namespace game
