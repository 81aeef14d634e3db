#pragma once
// A script of timed pointer events on board squares, which makes a game reproducible from the
// command line (--input FILE).
//
// One event a line: "<seconds> press <x> <y>", "<seconds> move <x> <y>" or
// "<seconds> release <x> <y>", with x and y in board squares (column, row; fractions allowed)
// and times that never go back. The pointer is held from a press to its release. A key press
// is "<seconds> key <name>" with name escape, return, space, left, right, up, down, pageup,
// pagedown, home, end or tab. Beside board squares any screen can be scripted: press, move and
// release also take window pixels, "<seconds> press|move|release px <x> <y>" (top-left
// origin), and "<seconds> wheel <dy>" turns the mouse wheel (notches, positive away from the
// player). Blank lines and lines starting with '#' are skipped, and so is a UTF-8 byte-order
// mark at the very start. Numbers are plain decimals ("1.5", "-2", "2e1"; not "0x10" or "inf").

#include "engine/Input.hpp"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class InputScript {
public:
    struct Event {
        enum class Kind { Press, Move, Release, Key, Wheel };
        double time = 0; // seconds since the game started
        Kind kind = Kind::Move;
        float x = 0, y = 0; // board squares, or window pixels when `pixels`; Wheel: x = notches
        bool pixels = false;
        int line = 0;                                  // where it stands in the script
        engine::KeyCode key = engine::KeyCode::Escape; // for Kind::Key
    };

    // Parses a script's text; `name` names it in the refusal. A refused script holds no event
    // and says why in error(): "<name>:<line>: <reason>".
    static InputScript Parse(const std::string& name, std::string_view text);
    // A script of a million events is far beyond any game; a file larger than this is refused.
    static constexpr size_t MAX_BYTES = 32 * 1024 * 1024;
    // Reads and parses a file. Only a regular file is read: one that cannot be read is refused
    // as "<path>: not found", "<path>: cannot be read (...)", "<path>: is not a regular file"
    // (a folder, a FIFO, a device) or "<path>: is larger than ... bytes".
    static InputScript Load(const std::string& path);

    const std::string& error() const { return error_; }
    const std::vector<Event>& events() const { return events_; }

    // Hands the engine every event due at `time` or earlier that has not been fed yet, mapped
    // from board squares through the play screen's jewel parent and the main camera to screen
    // pixels. A board-square event that comes while no board is on screen is dropped with a
    // log line; pixel, key and wheel events always reach the engine.
    void FeedUntil(double time);
    bool Done() const { return next_ >= events_.size(); }
    // When the next event not yet fed is due; infinity once every event has been fed.
    double NextTime() const {
        return Done() ? std::numeric_limits<double>::infinity() : events_[next_].time;
    }

private:
    std::vector<Event> events_;
    std::string error_;
    size_t next_ = 0;
};

} // namespace app
