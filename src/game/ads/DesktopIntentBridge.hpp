#pragma once
// The intent bridge of desktop and browser builds: a small model of android.content.Intent
// whose startActivity hands the shared text to the platform's share sheet where there is one
// (a browser's), and otherwise puts it on the clipboard and shows a short notice.

#include "game/ads/IntentBridge.hpp"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace game {

class DesktopIntentBridge : public IntentBridge {
public:
    static constexpr const char* NOTICE = "Copied \u2014 paste it to a friend";

    // showNotice puts a short text on screen (may be empty: then the notice is only logged).
    explicit DesktopIntentBridge(std::function<void(const std::string&)> showNotice);
    ~DesktopIntentBridge() override;

    std::string GetStatic(const std::string& className, const std::string& field) override;
    JavaObject New(const std::string& className) override;
    JavaObject Call(JavaObject target, const std::string& method,
                    const std::vector<JavaArg>& args) override;
    JavaObject CallStatic(const std::string& className, const std::string& method,
                          const std::vector<JavaArg>& args) override;
    JavaObject CurrentActivity() override { return ACTIVITY; }

private:
    struct Intent {
        std::string action;
        std::string type;
        std::vector<std::pair<std::string, std::string>> extras;
        JavaObject chooserOf; // a chooser wraps the intent it offers
    };
    static constexpr JavaObject ACTIVITY{1};

    Intent* Find(JavaObject o);
    void StartActivity(JavaObject intent);

    std::function<void(const std::string&)> showNotice_;
    std::map<int, Intent> intents_;
    int nextId_ = 2;
};

} // namespace game
