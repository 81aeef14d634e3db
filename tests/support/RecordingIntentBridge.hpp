#pragma once
// An intent bridge that writes down every call, as "New Intent", "Call 2 setAction ACTION",
// "CallStatic createChooser 2 Share Via", "Call activity startActivity 3", and answers with
// fresh object ids. The static fields read as their own names.

#include "game/ads/IntentBridge.hpp"

#include <string>
#include <vector>

namespace test {

class RecordingIntentBridge : public game::IntentBridge {
public:
    // Installs itself; uninstalls when destroyed.
    RecordingIntentBridge() { Install(this); }
    ~RecordingIntentBridge() override {
        if (current == this) Install(nullptr);
    }

    std::vector<std::string> calls;

    std::string GetStatic(const std::string&, const std::string& field) override { return field; }
    game::JavaObject New(const std::string& className) override {
        calls.push_back("New " + className);
        return {next_++};
    }
    game::JavaObject Call(game::JavaObject target, const std::string& method,
                          const std::vector<game::JavaArg>& args) override {
        std::string who = target == ACTIVITY ? "activity" : std::to_string(target.id);
        calls.push_back("Call " + who + " " + method + Args(args));
        return target;
    }
    game::JavaObject CallStatic(const std::string&, const std::string& method,
                                const std::vector<game::JavaArg>& args) override {
        calls.push_back("CallStatic " + method + Args(args));
        return {next_++};
    }
    game::JavaObject CurrentActivity() override { return ACTIVITY; }

private:
    static constexpr game::JavaObject ACTIVITY{1};
    static std::string Args(const std::vector<game::JavaArg>& args) {
        std::string s;
        for (const auto& a : args) {
            s += " ";
            if (const auto* text = std::get_if<std::string>(&a))
                s += "\"" + *text + "\"";
            else
                s += std::to_string(std::get<game::JavaObject>(a).id);
        }
        return s;
    }
    int next_ = 2;
};

} // namespace test
