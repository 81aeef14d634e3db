/*
 * Turns the text of an input script into a time-ordered list of events, then hands them to
 * engine::Input as game time passes. Load reads the file and gives its text to Parse, which checks
 * one line at a time and gives up at the first bad one. FeedUntil then walks the list with next_,
 * a cursor that only moves forward, so an event is handled at most once. Board squares stay
 * unconverted until their event is due, because the jewel parent and the camera that place them
 * exist only while a board is shown.
 */
#include "app/InputScript.hpp"

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Renderer.hpp"
#include "engine/TextFile.hpp"
#include "engine/Time.hpp"
#include "game/board/JewelSpawner.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace app {

namespace {

// Board squares a script may name: the board and a margin around it for presses beside it.
constexpr double COORDINATE_LIMIT = 1000;
// Window pixels a script may name, and wheel notches in one event.
constexpr double PIXEL_LIMIT = 16384;
constexpr double WHEEL_LIMIT = 1000;
// Events are due at their time up to the rounding of summed frame steps.
constexpr double DUE_EPSILON = 1e-9;

// A plain decimal number: an optional sign, digits with an optional point (at least one digit),
// and an optional exponent. Not hexadecimal, "inf" or "nan", nor anything strtod would skip.
bool IsDecimal(const std::string& text) {
    // One index moves through the text and the result is true only if it reaches the end, so
    // "1.5x" fails. The lambda advances the index past a run of digits and returns how many there
    // were.
    size_t i = 0;
    auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits on both sides of the point are added up, so "5." and ".5" pass while "." and "+" have
    // none and fail.
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent needs a digit of its own: "2e1" passes, "2e" and "2e+" do not.
        if (digits() == 0) return false;
    }
    return i == text.size();
}

bool ParseNumber(const std::string& text, double& out) {
    // The shape is checked first because strtod alone would also accept leading blanks,
    // hexadecimal, "inf" and "nan".
    if (!IsDecimal(text)) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // A well-formed number can still overflow: "1e999" becomes infinity and is refused here. The
    // end check also refuses text that strtod read only in part, as it may under a locale with
    // another decimal point.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// A script saved by an editor that marks UTF-8 may start with a byte-order mark.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Splits on runs of blanks and never yields an empty token, which lets Parse look at tokens[0][0]
// of any line that has tokens. Counting '\r' as a blank makes files with CRLF line ends work.
std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> out;
    std::string current;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!current.empty()) out.push_back(std::move(current));
            // A string that has been moved from holds an unspecified value, so it must be cleared
            // before the next token is built up.
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

std::string Quoted(const std::string& text) {
    return "\"" + engine::Echo(text) + "\"";
}

const char* KindName(InputScript::Event::Kind kind) {
    switch (kind) {
    case InputScript::Event::Kind::Press:
        return "press";
    case InputScript::Event::Kind::Release:
        return "release";
    case InputScript::Event::Kind::Key:
        return "key";
    case InputScript::Event::Kind::Wheel:
        return "wheel";
    case InputScript::Event::Kind::Move:
        break;
    }
    return "move";
}

// The key names a script may use.
std::optional<engine::KeyCode> KeyNamed(const std::string& name) {
    using engine::KeyCode;
    // Names match exactly, in lower case. Parse spells out the same list in its "unknown key"
    // message, so a key added here has to be added there too.
    static constexpr struct {
        const char* name;
        KeyCode key;
    } KEYS[] = {
        {"escape", KeyCode::Escape}, {"return", KeyCode::Return}, {"space", KeyCode::Space},
        {"left", KeyCode::Left},     {"right", KeyCode::Right},   {"up", KeyCode::Up},
        {"down", KeyCode::Down},     {"pageup", KeyCode::PageUp}, {"pagedown", KeyCode::PageDown},
        {"home", KeyCode::Home},     {"end", KeyCode::End},       {"tab", KeyCode::Tab}};
    for (const auto& k : KEYS)
        if (name == k.name) return k.key;
    return std::nullopt;
}

} // namespace

// Each line is split into tokens and its second word picks the form: key, wheel, or else a pointer
// event. An event is appended only after all its fields pass, and lastTime moves on at the same
// moment. Checks run from left to right, so the message is about the first bad field.
InputScript InputScript::Parse(const std::string& name, std::string_view text) {
    InputScript script;
    double lastTime = 0;
    int pressLine = 0; // the line of the press holding the pointer, 0 while it is up
    int lineNumber = 0;
    // Events already accepted are dropped, so a refused script cannot be half played. The lambda
    // sees lineNumber by reference and therefore reports the line being read at the time of the
    // call.
    auto refuse = [&](const std::string& reason) {
        script.events_.clear();
        script.error_ = engine::Echo(name) + ":" + std::to_string(lineNumber) + ": " + reason;
        return script;
    };
    // An event's time: a number of seconds, never before the previous event's. "" when good.
    auto ReadTime = [&lastTime](const std::string& token, double& time) -> std::string {
        if (!ParseNumber(token, time) || time < 0)
            return "time " + Quoted(token) + " is not a number of seconds";
        // Equal times are allowed, and such events keep their order in the file. FeedUntil stops
        // at the first event that is not yet due, so it depends on times never going down.
        if (time < lastTime)
            return "time " + engine::Echo(token) + " goes back before the previous event";
        return "";
    };
    // A text shorter than the mark gives a shorter substr, which cannot match, so reading then
    // starts at 0.
    size_t start =
        text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK ? BYTE_ORDER_MARK.size() : 0;
    // The condition is <= so that the last line is read even without a line break at its end. That
    // line sets start to size + 1, which ends the loop. A text ending in '\n' gives one more,
    // empty line, which is skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++lineNumber;
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;

        std::vector<std::string> tokens = Tokens(line);
        if (tokens.empty() || tokens[0][0] == '#') continue;
        if (tokens.size() >= 2 && tokens[1] == "key") {
            Event e;
            e.line = lineNumber;
            e.kind = Event::Kind::Key;
            if (tokens.size() < 3)
                return refuse("expected \"<seconds> key <name>\", got " +
                              std::to_string(tokens.size()) + " fields");
            if (tokens.size() > 3)
                return refuse("extra word " + Quoted(tokens[3]) +
                              " after \"<seconds> key <name>\"");
            if (std::string why = ReadTime(tokens[0], e.time); !why.empty()) return refuse(why);
            auto key = KeyNamed(tokens[2]);
            if (!key)
                return refuse("unknown key " + Quoted(tokens[2]) +
                              " (escape, return, space, left, right, up, down, pageup, "
                              "pagedown, home, end or tab)");
            e.key = *key;
            lastTime = e.time;
            script.events_.push_back(e);
            continue;
        }
        if (tokens.size() >= 2 && tokens[1] == "wheel") {
            Event e;
            e.line = lineNumber;
            e.kind = Event::Kind::Wheel;
            if (tokens.size() != 3)
                return refuse("expected \"<seconds> wheel <dy>\", got " +
                              std::to_string(tokens.size()) + " fields");
            if (std::string why = ReadTime(tokens[0], e.time); !why.empty()) return refuse(why);
            double dy = 0;
            if (!ParseNumber(tokens[2], dy) || std::fabs(dy) > WHEEL_LIMIT)
                return refuse("wheel " + Quoted(tokens[2]) + " is not a number of notches");
            // A wheel event has no position, so its x carries the notches, and FeedUntil passes
            // that x to FeedWheel.
            e.x = float(dy);
            lastTime = e.time;
            script.events_.push_back(e);
            continue;
        }
        Event e;
        e.line = lineNumber;
        // The "px" word makes five tokens and moves the coordinates one place to the right: in
        // "1.5 press px 240 400" they are tokens 3 and 4, in "1.5 press 2 3" tokens 2 and 3.
        e.pixels = tokens.size() == 5 && tokens[2] == "px";
        if (tokens.size() != 4 && !e.pixels)
            return refuse("expected \"<seconds> press|move|release <x> <y>\", got " +
                          std::to_string(tokens.size()) + " fields");
        if (std::string why = ReadTime(tokens[0], e.time); !why.empty()) return refuse(why);
        if (tokens[1] == "press")
            e.kind = Event::Kind::Press;
        else if (tokens[1] == "move")
            e.kind = Event::Kind::Move;
        else if (tokens[1] == "release")
            e.kind = Event::Kind::Release;
        else
            return refuse("unknown event " + Quoted(tokens[1]) + " (press, move or release)");
        double x = 0, y = 0;
        if (e.pixels) {
            if (!ParseNumber(tokens[3], x) || x < 0 || x > PIXEL_LIMIT)
                return refuse("x " + Quoted(tokens[3]) + " is not a window pixel");
            if (!ParseNumber(tokens[4], y) || y < 0 || y > PIXEL_LIMIT)
                return refuse("y " + Quoted(tokens[4]) + " is not a window pixel");
        } else {
            // The sign is free here, unlike for pixels, since a press beside the board may have a
            // negative column or row.
            if (!ParseNumber(tokens[2], x) || std::fabs(x) > COORDINATE_LIMIT)
                return refuse("column " + Quoted(tokens[2]) + " is not a board position");
            if (!ParseNumber(tokens[3], y) || std::fabs(y) > COORDINATE_LIMIT)
                return refuse("row " + Quoted(tokens[3]) + " is not a board position");
        }
        e.x = float(x);
        e.y = float(y);
        // Presses and releases must alternate, starting with a press. Line numbers start at 1, so
        // pressLine can serve both as the "pointer is down" flag and as the line to name in the
        // message. Moves are accepted in either state.
        if (e.kind == Event::Kind::Press && pressLine)
            return refuse("press while the pointer is down since line " +
                          std::to_string(pressLine));
        if (e.kind == Event::Kind::Release && !pressLine)
            return refuse("release while the pointer is up");
        if (e.kind == Event::Kind::Press) pressLine = lineNumber;
        if (e.kind == Event::Kind::Release) pressLine = 0;
        lastTime = e.time;
        script.events_.push_back(e);
    }
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    engine::TextFile::Result read = engine::TextFile::Read(path, MAX_BYTES);
    if (read.status != engine::TextFile::Status::OK) {
        InputScript script;
        script.error_ = engine::Echo(path) + ": " + engine::TextFile::Why(read, MAX_BYTES);
        return script;
    }
    // The path doubles as the script's name, so a bad line is reported as "<path>:<line>:
    // <reason>". The events hold no views into the text, so the result may outlive the read
    // buffer.
    return Parse(path, read.text);
}

void InputScript::FeedUntil(double time) {
    // With the tolerance, an event at 1.0 is fed when the summed steps have only reached
    // 0.9999999999, instead of one frame late.
    while (next_ < events_.size() && events_[next_].time <= time + DUE_EPSILON) {
        // The cursor moves before the event is handled, so one dropped below is not tried again on
        // the next frame.
        const Event& e = events_[next_++];
        if (e.kind == Event::Kind::Key) {
            engine::Input::FeedKey(e.key);
            continue;
        }
        if (e.kind == Event::Kind::Wheel) {
            engine::Input::FeedWheel(e.x);
            continue;
        }
        engine::Vec2 topLeft{e.x, e.y};
        if (!e.pixels) {
            game::JewelSpawner* sp = game::JewelSpawner::spawn;
            engine::Camera* cam = engine::Camera::main;
            if (!sp || !sp->JewelParent || !cam) {
                engine::Log("Input script line " + std::to_string(e.line) +
                            ": no board on screen; " + KindName(e.kind) + " dropped");
                continue;
            }
            // The jewel parent's local coordinates are board squares. The mapping uses the parent
            // and camera as they stand now, so it follows any move or resize since the script was
            // loaded. In a window 800 pixels high, a camera y of 600 becomes 200 from the top.
            engine::Vec2 world = sp->JewelParent->transform().TransformPoint({e.x, e.y});
            engine::Vec2 screen = cam->WorldToScreenPoint({world, 0});
            // The engine takes pixels from the top-left corner; the camera gives them from the
            // bottom-left.
            topLeft = {screen.x, float(engine::Screen::height) - screen.y};
        }
        switch (e.kind) {
        case Event::Kind::Press:
            engine::Input::FeedPointerDown(topLeft);
            break;
        case Event::Kind::Move:
            engine::Input::FeedPointerMove(topLeft);
            break;
        case Event::Kind::Release:
            engine::Input::FeedPointerUp(topLeft);
            break;
        // Both were handled above and never get this far; they are listed so that the switch names
        // every Kind.
        case Event::Kind::Key:
        case Event::Kind::Wheel:
            break;
        }
    }
}

} // namespace app
