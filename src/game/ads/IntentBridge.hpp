#pragma once
// The bridge to the platform's Android classes, as far as sharing needs it: classes and
// objects made by name, static fields read, instance and static methods called, and the
// engine's current activity. Android builds talk to the real classes; the desktop build has
// DesktopIntentBridge; tests record the calls.

#include <string>
#include <variant>
#include <vector>

namespace game {

// An object on the far side of the bridge; id 0 is null.
struct JavaObject {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaObject&) const = default;
};

using JavaArg = std::variant<std::string, JavaObject>;

class IntentBridge {
public:
    virtual ~IntentBridge() = default;

    // The installed bridge (not owned), or null: then nothing can be shared.
    static inline constinit IntentBridge* current = nullptr;
    static void Install(IntentBridge* bridge) { current = bridge; }

    // A static text field of a class ("android.content.Intent", "ACTION_SEND").
    virtual std::string GetStatic(const std::string& className, const std::string& field) = 0;
    // A new instance of the class.
    virtual JavaObject New(const std::string& className) = 0;
    // An instance method; returns the object it answers, or null.
    virtual JavaObject Call(JavaObject target, const std::string& method,
                            const std::vector<JavaArg>& args) = 0;
    virtual JavaObject CallStatic(const std::string& className, const std::string& method,
                                  const std::vector<JavaArg>& args) = 0;
    // The engine's current Android activity.
    virtual JavaObject CurrentActivity() = 0;
};

} // namespace game
