/*
 * Lets Android-style share code run on other platforms by keeping intents as entries of intents_,
 * with JavaObject ids as handles. The caller makes one with New, fills it through Call, may wrap
 * it with createChooser, and passes it to startActivity on the activity handle. Unknown classes,
 * methods and ids are ignored instead of reported. A share that goes through empties the map, so
 * its handles serve once.
 */
#include "game/ads/DesktopIntentBridge.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"

namespace game {

namespace {

constexpr const char* INTENT = "android.content.Intent";

const std::string* TextArg(const std::vector<JavaArg>& args, size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

JavaObject ObjectArg(const std::vector<JavaArg>& args, size_t i) {
    const JavaObject* o = i < args.size() ? std::get_if<JavaObject>(&args[i]) : nullptr;
    return o ? *o : JavaObject{};
}

} // namespace

DesktopIntentBridge::DesktopIntentBridge(std::function<void(const std::string&)> showNotice)
    : showNotice_(std::move(showNotice)) {}

DesktopIntentBridge::~DesktopIntentBridge() {
    if (IntentBridge::current == this) IntentBridge::Install(nullptr);
}

std::string DesktopIntentBridge::GetStatic(const std::string& className, const std::string& field) {
    if (className != INTENT) return "";
    if (field == "ACTION_SEND") return "android.intent.action.SEND";
    if (field == "EXTRA_TEXT") return "android.intent.extra.TEXT";
    if (field == "EXTRA_SUBJECT") return "android.intent.extra.SUBJECT";
    return "";
}

JavaObject DesktopIntentBridge::New(const std::string& className) {
    if (className != INTENT) return {};
    // Ids start at 2 because 1 is the activity handle, and nextId_ keeps growing when the map is
    // cleared, so an old handle does not come to name a new intent.
    JavaObject o{nextId_++};
    intents_[o.id] = {};
    return o;
}

DesktopIntentBridge::Intent* DesktopIntentBridge::Find(JavaObject o) {
    auto it = intents_.find(o.id);
    return it == intents_.end() ? nullptr : &it->second;
}

JavaObject DesktopIntentBridge::Call(JavaObject target, const std::string& method,
                                     const std::vector<JavaArg>& args) {
    if (target == ACTIVITY) {
        if (method == "startActivity") StartActivity(ObjectArg(args, 0));
        return {};
    }
    Intent* intent = Find(target);
    if (!intent) return {};
    const std::string* a = TextArg(args, 0);
    const std::string* b = TextArg(args, 1);
    if (method == "setAction" && a)
        intent->action = *a;
    else if (method == "setType" && a)
        intent->type = *a;
    else if (method == "putExtra" && a && b)
        intent->extras.emplace_back(*a, *b);
    // The same handle comes back even for an unknown method, so calls can be chained.
    return target;
}

JavaObject DesktopIntentBridge::CallStatic(const std::string& className, const std::string& method,
                                           const std::vector<JavaArg>& args) {
    if (className != INTENT || method != "createChooser") return {};
    JavaObject offered = ObjectArg(args, 0);
    if (!Find(offered)) return {};
    JavaObject chooser = New(INTENT);
    intents_[chooser.id].chooserOf = offered;
    return chooser;
}

void DesktopIntentBridge::StartActivity(JavaObject o) {
    Intent* intent = Find(o);
    // One wrapper is opened: for a chooser with id 3 over intent 2, the action and extras are
    // taken from 2.
    if (intent && intent->chooserOf) intent = Find(intent->chooserOf);
    if (!intent || intent->action != GetStatic(INTENT, "ACTION_SEND")) {
        engine::Log("Share: nothing to send");
        return;
    }
    std::string text;
    std::string subject;
    // Extras are kept in the order they were added, so the last one wins when a name was put
    // twice.
    for (const auto& [name, value] : intent->extras) {
        if (name == GetStatic(INTENT, "EXTRA_TEXT")) text = value;
        if (name == GetStatic(INTENT, "EXTRA_SUBJECT")) subject = value;
    }
    // intent dangles from here on; text and subject were copied out first.
    intents_.clear();
    // A browser on a phone has a share sheet of its own: the text goes there, as on Android.
    if (engine::Application::OpenShareSheet(subject, text)) {
        engine::Log("Share: handed to the share sheet");
        return;
    }
    bool copied = engine::Application::SetClipboardText(text);
    // A failed copy shows no notice, since the notice says the text was copied.
    if (!copied) return;
    engine::Log(std::string("Share: ") + NOTICE);
    if (showNotice_) showNotice_(NOTICE);
}

} // namespace game
